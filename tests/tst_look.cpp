/*
 * Compares the built form with written-down values for positions, texts, fonts, colours, painted
 * pixels, stacking and the Tab path. The table-driven tests find a control by its object name and
 * build a new Window for each row. Pixel checks render the form into an image and read it at
 * offsets within a control, which needs no shown window; the tests of focus and of real clicks
 * show and activate the form first. The notice covers the form at the start, so tests concerned
 * with what lies below put it away before they look or click.
 */
#include "Fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>

// How the window looks: geometry, texts, fonts, painted pixels, stacking and keyboard order.
class TestLook : public QObject
{
    Q_OBJECT

    static QWidget *control(TForm1 &form, const QString &name)
    {
        // Gives null when no child has that name; geometry() tests for it before using the result.
        return form.findChild<QWidget *>(name);
    }

    static QColor pixel(const QImage &image, const QWidget *widget, QPoint offset)
    {
        // The image shows the whole window, so an offset within the widget is first mapped to
        // window coordinates. They match image pixels as long as the image has one pixel per
        // logical pixel.
        return image.pixelColor(widget->mapTo(widget->window(), offset));
    }

    static void showAndActivate(TForm1 &form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        // Activation may arrive only through the event loop. Until then setFocus() does not move
        // the application's focus, and the key events that follow would have no proper target.
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    // The fields that Tab visits from Edit1 until it comes back, in order.
    static QStringList tabWalk(TForm1 &form)
    {
        form.Edit1->setFocus(Qt::OtherFocusReason);
        QStringList visited {QApplication::focusWidget()->objectName()};
        // The limit ends the walk if the focus never returns to Edit1. A control that kept Tab for
        // itself would be listed again and again, and the comparison with the expected walk would
        // fail.
        for (int i = 0; i < 10; ++i) {
            // The key goes to whichever widget has the focus now, because Tab moves on from there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            // Back at the start: the first name is not listed a second time.
            if (name == visited.first())
                break;
            visited << name;
        }
        return visited;
    }

private slots:
    void window()
    {
        Window w;
        QCOMPARE(w.form.Caption(), designedTitle);
        QCOMPARE(w.form.Color(), clSkyBlue);
        QCOMPARE(w.form.Width(), designedSize.width());
        QCOMPARE(w.form.Height(), designedSize.height());
        QVERIFY(!w.form.windowIcon().isNull());
        QCOMPARE(w.form.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
        const QFont font = w.form.font();
        QVERIFY(font.bold());
        QCOMPARE(font.pixelSize(), 21);
        QCOMPARE(font.families(), (QStringList {"Comic Sans MS", "Comic Neue"}));
        // families() only repeats what was asked for. QFontInfo tells which font is really used,
        // so a silent fallback to another one is noticed; one of the two must be available where
        // the test runs.
        const QString resolved = QFontInfo(font).family();
        QVERIFY2(resolved == "Comic Sans MS" || resolved == "Comic Neue", qPrintable(resolved));
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        // Takes left, top, width and height. A width or height of 0 is a marker, not a size:
        // geometry() then expects the widget's own size hint.
        const auto row = [](const char *name, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h);
        };
        row("PanExit", 424, 360, 241, 49);
        row("PanNew", 16, 360, 201, 49);
        row("PanTry", 224, 360, 193, 49);
        row("PanPlus", 16, 64, 41, 41);
        row("PanMinus", 64, 64, 41, 41);
        row("PanMult", 112, 64, 41, 41);
        row("PanDiv", 160, 64, 41, 41);
        row("PanAll", 208, 64, 97, 41);
        row("PanZahl1", 16, 120, 97, 49);
        row("PanRechArt", 128, 120, 49, 49);
        row("PanZahl2", 192, 120, 105, 49);
        row("Edit1", 328, 120, 113, 49);
        row("Edit2", 536, 120, 113, 49);
        row("PanOut", 16, 280, 649, 73);
        // The memo spans 8 to 672 across and 8 to 448 down, so the other rows with a fixed size
        // lie within it. What is seen at the start therefore depends on stacking, which
        // noticeCoversTheWindow() checks.
        row("MemInfo", 8, 8, 665, 441);
        row("PanOK", 552, 384, 89, 41);
        row("PanInfo", 16, 416, 649, 33);
        row("MemOK", 408, 296, 249, 57);
        row("Label4", 16, 8, 633, 45);
        // bound fields: the height follows the font
        row("EdiMax1AddSub", 16, 184, 73, 0);
        row("EdiMax1MulDiv", 16, 232, 73, 0);
        row("EdiMax2AddSub", 224, 184, 73, 0);
        row("EdiMax2MulDiv", 224, 232, 73, 0);
        // labels sized to their text
        row("Label1", 104, 192, 0, 0);
        row("Label2", 304, 120, 0, 0);
        row("Label3", 448, 120, 0, 0);
        row("Label5", 104, 240, 0, 0);
        row("Label6", 312, 200, 0, 0);
        row("Label7", 352, 232, 0, 0);
        row("Label8", 312, 72, 0, 0);
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        Window w;
        const QWidget *widget = control(w.form, name);
        QVERIFY(widget);
        // pos() counts from the parent widget, so the table holds form coordinates only for direct
        // children of the form.
        QCOMPARE(widget->pos(), rect.topLeft());
        // EdiMax1AddSub, for example, must be exactly 73 wide but as high as its size hint, while
        // Label1 follows its hint in both directions.
        QCOMPARE(widget->width(), rect.width() ? rect.width() : widget->sizeHint().width());
        QCOMPARE(widget->height(), rect.height() ? rect.height() : widget->sizeHint().height());
    }

    void fixedTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<TColor>("fontColor");
        // Blanks at the ends are part of the expected text: Label1 ends with one and Label7 begins
        // with four.
        QTest::newRow("Label1") << "Label1"
                                << "(+ UND -) " << 21 << clWindowText;
        QTest::newRow("Label2") << "Label2"
                                << "=" << 29 << clWindowText;
        QTest::newRow("Label3") << "Label3"
                                << "REST" << 29 << clWindowText;
        QTest::newRow("Label4") << "Label4"
                                << "RECHNEN LERNEN DURCH AUSPROBIEREN" << 27 << clBlue;
        QTest::newRow("Label5") << "Label5"
                                << "(x UND :)" << 21 << clWindowText;
        QTest::newRow("Label6") << "Label6"
                                << "<<-- HÖCHSTE ZAHLEN, DIE" << 21 << clWindowText;
        QTest::newRow("Label7") << "Label7"
                                << "    VORKOMMEN SOLLEN" << 21 << clWindowText;
        QTest::newRow("Label8") << "Label8"
                                << "<<-----  WELCHE AUFGABEN ?" << 21 << clWindowText;
        QTest::newRow("PanExit") << "PanExit"
                                 << "... UND TSCHÜSS!" << 21 << clWhite;
        QTest::newRow("PanNew") << "PanNew"
                                << "NEUE AUFGABE" << 21 << clWindowText;
        QTest::newRow("PanOK") << "PanOK"
                               << "OK" << 21 << clYellow;
        QTest::newRow("PanInfo") << "PanInfo"
                                 << "INFO-FELD ANZEIGEN" << 21 << clSilver;
        QTest::newRow("PanAll") << "PanAll"
                                << "+ - x :" << 21 << clWindowText;
        // A new form has no task and no verdict yet, so these captions start out empty; only their
        // fonts and colours are fixed.
        QTest::newRow("PanZahl1") << "PanZahl1"
                                  << "" << 29 << clWindowText;
        QTest::newRow("PanRechArt") << "PanRechArt"
                                    << "" << 29 << clWindowText;
        QTest::newRow("PanZahl2") << "PanZahl2"
                                  << "" << 29 << clWindowText;
        QTest::newRow("PanOut") << "PanOut"
                                << "" << 35 << clWindowText;
    }
    void fixedTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, fontHeight);
        QFETCH(TColor, fontColor);
        Window w;
        QWidget *widget = control(w.form, name);
        // Labels and panels give their text through different calls. The cast is unchecked, so a
        // row that names anything but a label or a TPanel needs a branch of its own.
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(static_cast<TPanel *>(widget)->Caption(), text);
        QCOMPARE(widget->font().pixelSize(), fontHeight);
        QVERIFY(widget->font().bold());
        // rgb() returns the colour with full alpha, so the TColor constants must hold opaque
        // values in the same form to compare equal.
        QCOMPARE(widget->palette().color(QPalette::WindowText).rgb(), fontColor);
    }

    void answerFieldsUseTheLargeFont()
    {
        Window w;
        QCOMPARE(w.form.Edit1->font().pixelSize(), 29);
        QCOMPARE(w.form.Edit2->font().pixelSize(), 29);
        // The counterpart: a bound field stays at 21 pixels, the size of the form's own font,
        // while the two answer fields use 29.
        QCOMPARE(w.form.EdiMax1AddSub->font().pixelSize(), 21);
        QCOMPARE(w.form.Edit1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(w.form.Edit1->hasFrame());
        QCOMPARE(w.form.Label4->alignment(), Qt::AlignCenter);
        QCOMPARE(w.form.MemInfo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(w.form.MemInfo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void panelPixels()
    {
        Window w;
        // One image serves all the checks below, so the state must be complete before it is taken:
        // the notice gone, and Meldung(0) called, after which PanOut is expected in green.
        dismissNotice(w.form);
        w.form.Meldung(0);
        const QImage image = w.form.grab().toImage();
        const QColor light = QColor::fromRgb(clBtnHighlight);
        const QColor shadow = QColor::fromRgb(clBtnShadow);

        // fill colour in a caption-free corner of each panel
        const QList<QPair<TPanel *, TColor>> fills {{w.form.PanPlus, clFuchsia},
            {w.form.PanMinus, clSilver}, {w.form.PanNew, clLime}, {w.form.PanTry, clYellow},
            {w.form.PanExit, clPurple}, {w.form.PanInfo, clBlack}, {w.form.PanZahl1, clAqua},
            {w.form.PanOut, clGreen}};
        // Offset 12 lies inside every border here: even the two bevels of PanOut, 5 pixels each,
        // end at offset 9.
        for (const auto &[panel, color] : fills)
            QCOMPARE(pixel(image, panel, {12, 12}), QColor::fromRgb(color));

        // Raised means light at the left and top, shadow at the right and bottom. Offset 4 is
        // still bevel and offset 5 is already fill, so the bevel is 5 wide; the far point is one
        // pixel in from the corner.
        const TPanel *raised = w.form.PanNew;
        const QPoint far(raised->width() - 2, raised->height() - 2);
        QCOMPARE(pixel(image, raised, {1, 1}), light);
        QCOMPARE(pixel(image, raised, {4, 20}), light);
        QCOMPARE(pixel(image, raised, far), shadow);
        QCOMPARE(pixel(image, raised, {5, 5}), QColor::fromRgb(clLime));

        // A lowered panel swaps the two colours at the same places.
        const TPanel *lowered = w.form.PanPlus;
        QCOMPARE(pixel(image, lowered, {1, 1}), shadow);
        QCOMPARE(pixel(image, lowered, {lowered->width() - 2, lowered->height() - 2}), light);

        // Column 0 is bevel and column 1 is fill, so this bevel is a single pixel wide.
        const TPanel *task = w.form.PanZahl1;
        QCOMPARE(pixel(image, task, {0, 10}), light);
        QCOMPARE(pixel(image, task, {1, 10}), QColor::fromRgb(clAqua));

        // the verdict panel: raised outer bevel, then a lowered inner one, both 5 wide
        const TPanel *out = w.form.PanOut;
        // These are the last column and row, 648 and 72 for a panel of 649 by 73. Counted inwards
        // from them, 2 falls in the outer bevel and 7 in the inner one.
        const int right = out->width() - 1;
        const int bottom = out->height() - 1;
        // From the left, 2 is in the outer bevel (0 to 4), 7 in the inner one (5 to 9), and 10,
        // checked last, is the first fill pixel. On the right and bottom the light and shadow
        // change places.
        QCOMPARE(pixel(image, out, {2, 30}), light);
        QCOMPARE(pixel(image, out, {7, 30}), shadow);
        QCOMPARE(pixel(image, out, {right - 2, 30}), shadow);
        QCOMPARE(pixel(image, out, {right - 7, 30}), light);
        QCOMPARE(pixel(image, out, {300, bottom - 2}), shadow);
        QCOMPARE(pixel(image, out, {300, bottom - 7}), light);
        QCOMPARE(pixel(image, out, {10, 30}), QColor::fromRgb(clGreen));
    }

    void disabledPanelLooksEnabled()
    {
        Window w;
        QVERIFY(!w.form.PanTry->Enabled());
        // The same panel is painted twice with nothing but its enabled state changed. The images
        // must match in each pixel, so a caption greyed out by the style would fail.
        const QImage disabled = w.form.PanTry->grab().toImage();
        w.form.PanTry->setEnabled(true);
        QCOMPARE(w.form.PanTry->grab().toImage(), disabled);
    }

    void remainderPlaceShowsTheWindowColour()
    {
        Window w;
        dismissNotice(w.form);
        ScriptedRandom random({7, 0, 2});
        // The kind of task is chosen first, since the click on PanNew is what puts it into effect
        // and brings up the remainder field.
        click(w.form.PanDiv);
        click(w.form.PanNew);
        QImage image = w.form.grab().toImage();
        // The point lies inside Edit2, which spans 536 to 648 across and 120 to 168 down.
        QCOMPARE(image.pixelColor(600, 145), QColor::fromRgb(clCream));
        click(w.form.PanPlus);
        click(w.form.PanNew);
        // An image does not follow later changes, so the form is painted again. The second point
        // lies at Label3: with an addition both field and label must be gone, not just empty.
        image = w.form.grab().toImage();
        for (const QPoint p : {QPoint(600, 145), QPoint(470, 145)})
            QCOMPARE(image.pixelColor(p), QColor::fromRgb(clSkyBlue));
    }

    void noticeCoversTheWindow_data()
    {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("shownNotice");
        QTest::addColumn<QString>("hiddenNotice");
        // An empty name means that no child was found at that point. childAt() passes over widgets
        // that are transparent for mouse events.
        QTest::newRow("title") << "Label4"
                               << "MemInfo"
                               << "";
        QTest::newRow("selector") << "PanPlus"
                                  << "MemInfo"
                                  << "PanPlus";
        QTest::newRow("task row") << "PanZahl1"
                                  << "MemInfo"
                                  << "PanZahl1";
        QTest::newRow("verdict") << "PanOut"
                                 << "MemInfo"
                                 << "PanOut";
        QTest::newRow("new task") << "PanNew"
                                  << "MemInfo"
                                  << "PanNew";
        QTest::newRow("exit") << "PanExit"
                              << "MemInfo"
                              << "PanExit";
        QTest::newRow("first bound lies under the memo") << "EdiMax1AddSub"
                                                         << "MemInfo"
                                                         << "EdiMax1AddSub";
        // The centre of PanOK is (596, 404), which is also inside PanExit (424 to 664 across, 360
        // to 408 down). Putting the notice away removes the OK panel too, so PanExit comes to
        // light there.
        QTest::newRow("OK lies above the memo") << "PanOK"
                                                << "PanOK"
                                                << "PanExit";
    }
    void noticeCoversTheWindow()
    {
        QFETCH(QString, under);
        QFETCH(QString, shownNotice);
        QFETCH(QString, hiddenNotice);
        Window w;
        const QWidget *target = control(w.form, under);
        const QPoint centre = target->geometry().center();
        const auto topmost = [&]() -> QString {
            // childAt() returns the innermost widget, which for a memo may be its viewport.
            // Climbing to the direct child of the form gives the name the table uses.
            for (QWidget *at = w.form.childAt(centre); at; at = at->parentWidget()) {
                if (at->parentWidget() == &w.form)
                    return at->objectName();
            }
            return QString();
        };
        QCOMPARE(topmost(), shownNotice);
        w.form.MemInfoWeg();
        QCOMPARE(topmost(), hiddenNotice);
    }

    void clicksReachOnlyTheTopmostControl()
    {
        Window w;
        showAndActivate(w.form);
        // Clicks go to the native window, so Qt itself picks the widget under the point. A click
        // sent straight to PanNew would reach it even while it is covered. The handle is taken
        // after the form is shown, when it is sure to exist.
        QWindow *handle = w.form.windowHandle();
        const QPoint newTask = w.form.PanNew->geometry().center();
        QTest::mouseClick(handle, Qt::LeftButton, {}, newTask);
        // The memo took the click, so no task was made.
        QCOMPARE(w.form.PanZahl1->Caption(), QString());
        QTest::mouseClick(handle, Qt::LeftButton, {}, w.form.PanOK->geometry().center());
        QVERIFY(!w.form.MemInfo->Visible());
        QTest::mouseClick(handle, Qt::LeftButton, {}, newTask);
        QVERIFY(!w.form.PanZahl1->Caption().isEmpty());
    }

    void panelsTakeNoFocus()
    {
        Window w;
        // Clicking a panel therefore leaves the focus in the field being edited, and Tab does not
        // stop at panels.
        for (TPanel *panel : w.form.findChildren<TPanel *>())
            QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("division");
        QTest::addColumn<QStringList>("walk");
        // Edit2 is missing here because it is hidden without a division task; the next row has one
        // and lists it after Edit1.
        QTest::newRow("notice hidden") << false << false
                                       << QStringList {"Edit1", "EdiMax1AddSub", "EdiMax2AddSub",
                                              "EdiMax1MulDiv", "EdiMax2MulDiv"};
        QTest::newRow("notice hidden, division")
            << false << true
            << QStringList {"Edit1", "Edit2", "EdiMax1AddSub", "EdiMax2AddSub", "EdiMax1MulDiv",
                   "EdiMax2MulDiv"};
        // With the notice up, the walk still visits EdiMax1AddSub beneath the memo and then
        // MemInfo itself, while the other three bounds drop out.
        QTest::newRow("notice shown")
            << true << false << QStringList {"Edit1", "EdiMax1AddSub", "MemInfo"};
    }
    void tabOrder()
    {
        QFETCH(bool, notice);
        QFETCH(bool, division);
        QFETCH(QStringList, walk);
        Window w;
        if (!notice)
            w.form.MemInfoWeg();
        if (division) {
            // Edit2 joins the walk only once a division task is shown, so both clicks must come
            // before the walk starts.
            click(w.form.PanDiv);
            click(w.form.PanNew);
        }
        showAndActivate(w.form);
        QCOMPARE(tabWalk(w.form), walk);
    }

    void keyboardFocusSelectsAll()
    {
        Window w;
        w.form.MemInfoWeg();
        showAndActivate(w.form);
        w.form.Edit1->setFocus(Qt::OtherFocusReason);
        // No division task is set, so Edit2 is hidden and Tab goes from Edit1 directly to the
        // first bound.
        QTest::keyClick(w.form.Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.form.EdiMax1AddSub);
        // The bound starts with 10, and arriving by keyboard selects both digits; the mouse click
        // below must leave its field without a selection.
        QCOMPARE(w.form.EdiMax1AddSub->selectedText(), QStringLiteral("10"));
        QTest::mouseClick(w.form.EdiMax2AddSub, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.form.EdiMax2AddSub);
        QVERIFY(!w.form.EdiMax2AddSub->hasSelectedText());
    }
};

KWIRLO_TEST_MAIN(TestLook)
#include "tst_look.moc"
