#include "AccessibleEvents.h"
#include "Fixture.h"
#include "NoticeText.h"
#include "ScreenReaderPath.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QTextCursor>

// What the desktop sees of the window: German texts from Qt, and what a screen reader finds.
class TestAccessibility : public QObject
{
    Q_OBJECT

    static QAccessibleInterface *accessible(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    static QStringList actions(QObject *object)
    {
        return accessible(object)->actionInterface()->actionNames();
    }

    static void press(QObject *object)
    {
        accessible(object)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    static QStringList coveredControls(TForm1 &form)
    {
        QStringList covered;
        for (QWidget *control : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isHidden() && accessible(control)->state().offscreen)
                covered << control->objectName();
        }
        return covered;
    }

private slots:
    void qtTextsAreGerman()
    {
        Application::InstallGermanTranslations();
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Einf&ügen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"),
            QStringLiteral("Alles auswählen"));
    }

    void windowIsAFrameNamedByItsTitle()
    {
        Window w;
        QCOMPARE(accessible(&w.form)->role(), QAccessible::Window);
        QCOMPARE(accessible(&w.form)->text(QAccessible::Name), designedTitle);
    }

    void rolesAndNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("new task") << "PanNew" << QAccessible::Button << "NEUE AUFGABE";
        QTest::newRow("check") << "PanTry" << QAccessible::Button << "RICHTIG ?";
        QTest::newRow("exit") << "PanExit" << QAccessible::Button << "... UND TSCHÜSS!";
        QTest::newRow("OK") << "PanOK" << QAccessible::Button << "OK";
        QTest::newRow("info") << "PanInfo" << QAccessible::Button << "INFO-FELD ANZEIGEN";
        QTest::newRow("plus") << "PanPlus" << QAccessible::RadioButton << "plus";
        QTest::newRow("minus") << "PanMinus" << QAccessible::RadioButton << "minus";
        QTest::newRow("times") << "PanMult" << QAccessible::RadioButton << "mal";
        QTest::newRow("division") << "PanDiv" << QAccessible::RadioButton << "geteilt durch";
        QTest::newRow("mixed") << "PanAll" << QAccessible::RadioButton << "alle gemischt";
        QTest::newRow("verdict") << "PanOut" << QAccessible::StaticText << "";
        QTest::newRow("title") << "Label4" << QAccessible::StaticText
                               << "RECHNEN LERNEN DURCH AUSPROBIEREN";
        QTest::newRow("equals") << "Label2" << QAccessible::StaticText << "=";
        QTest::newRow("operand") << "PanZahl1" << QAccessible::StaticText << "";
        QTest::newRow("result") << "Edit1" << QAccessible::EditableText << "Ergebnis";
        QTest::newRow("remainder") << "Edit2" << QAccessible::EditableText << "Rest";
        QTest::newRow("first bound for + and -") << "EdiMax1AddSub" << QAccessible::EditableText
                                                 << "Höchste erste Zahl für plus und minus";
        QTest::newRow("second bound for + and -") << "EdiMax2AddSub" << QAccessible::EditableText
                                                  << "Höchste zweite Zahl für plus und minus";
        QTest::newRow("first bound for x and :") << "EdiMax1MulDiv" << QAccessible::EditableText
                                                 << "Höchste erste Zahl für mal und geteilt";
        QTest::newRow("second bound for x and :") << "EdiMax2MulDiv" << QAccessible::EditableText
                                                  << "Höchste zweite Zahl für mal und geteilt";
        QTest::newRow("notice") << "MemInfo" << QAccessible::EditableText << "Hinweis";
    }
    void rolesAndNames()
    {
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, accessibleName);
        Window w;
        QAccessibleInterface *iface = accessible(w.form.findChild<QWidget *>(name));
        QVERIFY(iface);
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), accessibleName);
    }

    // The notice covers 21 controls; they are not showing, and take no press, until it goes.
    void coveredControlsAreNotShowing()
    {
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        const QStringList covered = coveredControls(w.form);
        QCOMPARE(covered.size(), 21);
        for (const char *name : {"PanPlus", "PanAll", "PanZahl1", "PanRechArt", "PanZahl2",
                 "PanNew", "PanTry", "PanExit", "PanOut", "Edit1", "EdiMax1AddSub", "Label4"})
            QVERIFY2(covered.contains(QLatin1StringView(name)), name);
        QVERIFY(!accessible(w.form.PanOK)->state().offscreen);
        QVERIFY(actions(w.form.PanNew).isEmpty());
        press(w.form.PanDiv);
        QCOMPARE(w.form.Rechenart(), 0);

        press(w.form.PanOK);
        QVERIFY(coveredControls(w.form).isEmpty());
        QCOMPARE(actions(w.form.PanNew), QStringList {QAccessibleActionInterface::pressAction()});
        press(w.form.PanInfo);
        QCOMPARE(coveredControls(w.form).size(), 21);
    }

    // What a screen reader is told as the notice comes and goes: exactly the controls it uncovers
    // appear, exactly those it covers again go out of view, besides the notice itself and the
    // controls shown or hidden with it.
    void coverAndUncoverAreAnnounced()
    {
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        const QStringList covered = coveredControls(w.form);
        QCOMPARE(covered.size(), 21);
        const QStringList withTheNotice {"MemInfo", "PanOK"};
        const QStringList withoutTheNotice {
            "PanInfo", "EdiMax2AddSub", "EdiMax1MulDiv", "EdiMax2MulDiv"};
        const auto sorted = [](QStringList names) {
            names.sort();
            return names;
        };
        AccessibleEvents events;
        // the window's controls, not the parts a control is made of
        const auto controls = [&](QAccessible::Event type) {
            QStringList names;
            for (const AccessibleEvents::Event &e : events.events) {
                if (e.type == type && e.object->parent() == &w.form)
                    names << e.object->objectName();
            }
            return sorted(names);
        };

        QApplication::setActiveWindow(&w.form);
        w.form.Edit1->setFocus();
        QVERIFY(w.form.Edit1->hasFocus());
        const QAccessible::Id panel = QAccessible::uniqueId(accessible(w.form.PanNew));
        const QAccessible::Id focused = QAccessible::uniqueId(accessible(w.form.Edit1));
        events.events.clear();
        click(w.form.PanOK);
        QCOMPARE(controls(QAccessible::ObjectShow), sorted(covered + withoutTheNotice));
        QCOMPARE(controls(QAccessible::ObjectHide), sorted(withTheNotice));
        // each comes into view as a new object, whose state a screen reader reads afresh; the
        // focused field keeps its identity and has its focus told again instead
        QStringList renewed = covered + withoutTheNotice;
        renewed.removeOne(QStringLiteral("Edit1"));
        QCOMPARE(controls(QAccessible::ObjectCreated), sorted(renewed));
        QCOMPARE(controls(QAccessible::Focus), QStringList {"Edit1"});
        QVERIFY(QAccessible::uniqueId(accessible(w.form.PanNew)) != panel);
        QCOMPARE(QAccessible::uniqueId(accessible(w.form.Edit1)), focused);

        events.events.clear();
        click(w.form.PanInfo);
        QCOMPARE(controls(QAccessible::ObjectHide), sorted(covered + withoutTheNotice));
        QCOMPARE(controls(QAccessible::ObjectShow), sorted(withTheNotice));
    }

    // A screen reader listening from the start: as the window shows, the last word on each
    // control beneath the notice is that it is out of view.
    void coveredAtStartWhileAScreenReaderListens()
    {
        AccessibleEvents events;
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QHash<QString, QAccessible::Event> last;
        for (const AccessibleEvents::Event &e : events.events) {
            if (e.type == QAccessible::ObjectShow || e.type == QAccessible::ObjectHide)
                last[e.object->objectName()] = e.type;
        }
        const QStringList covered = coveredControls(w.form);
        QCOMPARE(covered.size(), 21);
        for (const QString &name : covered)
            QVERIFY2(last.value(name) == QAccessible::ObjectHide, qPrintable(name));
        QCOMPARE(last.value(QStringLiteral("PanOK")), QAccessible::ObjectShow);
        QCOMPARE(last.value(QStringLiteral("MemInfo")), QAccessible::ObjectShow);
    }

    // A panel's caption is its name: a screen reader is told when the task or the verdict changes.
    void captionChangesAreAnnounced()
    {
        Window w(acknowledgedSettings);
        w.form.show();
        AccessibleEvents events;
        ScriptedRandom random({7, 5});
        click(w.form.PanNew);
        const QStringList task = events.of(QAccessible::NameChanged);
        for (const char *name : {"PanZahl1", "PanRechArt", "PanZahl2"})
            QVERIFY2(task.contains(QLatin1StringView(name)), name);
        w.form.Edit1->setText(QStringLiteral("12"));
        events.events.clear();
        click(w.form.PanTry);
        QVERIFY(events.of(QAccessible::NameChanged).contains(QStringLiteral("PanOut")));
        QCOMPARE(accessible(w.form.PanOut)->text(QAccessible::Name), QStringLiteral("RICHTIG !!!"));
    }

    void pressActionReachesWhatAClickReaches()
    {
        Window w(acknowledgedSettings);
        QVERIFY2(actions(w.form.PanTry).isEmpty(), "a disabled check cannot act");
        press(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QString());
        QCOMPARE(actions(w.form.PanMult), QStringList {QAccessibleActionInterface::pressAction()});
        press(w.form.PanMult);
        QCOMPARE(w.form.Rechenart(), 2);
        press(w.form.PanNew);
        QCOMPARE(w.form.PanRechArt->Caption(), QStringLiteral("x"));
        QCOMPARE(actions(w.form.PanTry), QStringList {QAccessibleActionInterface::pressAction()});
    }

    void selectorsAreRadioButtonsCheckedByTheHighlight()
    {
        Window w(acknowledgedSettings);
        const auto selectors = w.form.SelectorPanels();
        QVERIFY(accessible(w.form.PanPlus)->state().checked);
        click(w.form.PanDiv);
        for (TPanel *selector : selectors) {
            QCOMPARE(accessible(selector)->state().checkable, true);
            QCOMPARE(accessible(selector)->state().checked, selector == w.form.PanDiv);
        }
    }

    void taskReadsInWords_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QList<qint64>>("draws");
        QTest::addColumn<QString>("task");
        const QList<qint64> seven {7, 0, 1};
        QTest::newRow("plus") << "PanPlus" << seven << "7 plus 0";
        QTest::newRow("minus") << "PanMinus" << seven << "7 minus 0";
        QTest::newRow("mal") << "PanMult" << seven << "7 mal 0";
        QTest::newRow("geteilt durch") << "PanDiv" << seven << "7 geteilt durch 1";
        // mixed: the drawn kind's own word, never the selector's "alle gemischt"
        QTest::newRow("mixed, plus drawn") << "PanAll" << QList<qint64> {0, 7, 0} << "7 plus 0";
        QTest::newRow("mixed, minus drawn") << "PanAll" << QList<qint64> {1, 7, 0} << "7 minus 0";
        QTest::newRow("mixed, mal drawn") << "PanAll" << QList<qint64> {2, 7, 0} << "7 mal 0";
        QTest::newRow("mixed, geteilt durch drawn")
            << "PanAll" << QList<qint64> {3, 7, 0, 1} << "7 geteilt durch 1";
    }
    void taskReadsInWords()
    {
        QFETCH(QString, selector);
        QFETCH(QList<qint64>, draws);
        QFETCH(QString, task);
        Window w(acknowledgedSettings);
        ScriptedRandom random(draws);
        press(w.form.findChild<TPanel *>(selector));
        press(w.form.PanNew);
        QStringList read;
        for (TPanel *panel : {w.form.PanZahl1, w.form.PanRechArt, w.form.PanZahl2})
            read << accessible(panel)->text(QAccessible::Name);
        QCOMPARE(read.join(u' '), task);
    }

    // A click on a kind tells a screen reader of the two kinds whose state changed, no others.
    void kindClickTellsOnlyTheChangedKinds()
    {
        Window w(acknowledgedSettings);
        AccessibleEvents events;
        click(w.form.PanDiv);
        QStringList changed = events.of(QAccessible::StateChanged);
        changed.sort();
        QCOMPARE(changed, (QStringList {"PanDiv", "PanPlus"}));
    }

    // The announcer speaks without taking any room: nothing to find where it lies.
    void announcerTakesNoRoom()
    {
        Window w(acknowledgedSettings);
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        AccessibleEvents events;
        press(w.form.PanNew);
        QCOMPARE(events.spoken().size(), 1);
        auto *announcer = w.form.findChild<QWidget *>(QStringLiteral("announcer"));
        QVERIFY(announcer && announcer->isVisible());
        QVERIFY(announcer->geometry().isEmpty());
        QVERIFY(accessible(announcer)->rect().isEmpty());
        // nor the label with the words inside it, which Qt would give a box of its own
        auto *words = announcer->findChild<QWidget *>(QStringLiteral("announcement"));
        QVERIFY(words && words->isVisibleTo(announcer));
        QVERIFY(words->geometry().isEmpty());
        QVERIFY(accessible(words)->rect().isEmpty());
        // A hit test near the window's corner, where a box of their own would lie, finds neither on
        // its way down to the control that is there: the title.
        const QPoint onScreen = w.form.mapToGlobal(QPoint(20, 12));
        QObject *innermost = nullptr;
        for (QAccessibleInterface *there = accessible(&w.form)->childAt(onScreen.x(), onScreen.y());
             there; there = there->childAt(onScreen.x(), onScreen.y())) {
            QVERIFY(there->object() != announcer);
            QVERIFY(there->object() != words);
            innermost = there->object();
        }
        QCOMPARE(innermost, w.form.Label4);
    }

    // Orca speaks a notification as it shows: the task and each verdict show one, with the words
    // in a label inside it, which Orca also puts on the braille display; that Orca says and
    // brailles them is checked by the desktop suite. Where the system's screen readers hear a
    // notification only through a text value it changes to (Narrator and NVDA, through UI
    // Automation), each is also told so, once, with the same words.
    void taskAndVerdictsAreAnnounced_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("right") << QStringList {"12"} << QStringList {"RICHTIG !!!"};
        QTest::newRow("off by one") << QStringList {"13"} << QStringList {"EIN BISSCHEN DANEBEN !"};
        QTest::newRow("wrong") << QStringList {"30"} << QStringList {"LEIDER FALSCH !"};
        QTest::newRow("no answer")
            << QStringList {""} << QStringList {"Da fehlt noch eine Ansage!"};
        QTest::newRow("the same verdict twice")
            << QStringList {"12", "12"} << QStringList {"RICHTIG !!!", "RICHTIG !!!"};
        QTest::newRow("one verdict after another") << QStringList {
            "13", ""} << QStringList {"EIN BISSCHEN DANEBEN !", "Da fehlt noch eine Ansage!"};
    }
    void taskAndVerdictsAreAnnounced()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, spoken);
        Window w(acknowledgedSettings);
        w.form.show();
        AccessibleEvents events;
        ScriptedRandom random({7, 5});
        QTest::mouseClick(w.form.PanNew, Qt::LeftButton);
        QCOMPARE(events.spoken(), QStringList {"7 plus 5"});
        QCOMPARE(events.notified(), toldAsValues(QStringList {"7 plus 5"}));
        // The words are a label's, not the notification's name: Orca brailles only the labels,
        // and would drop a label that repeats the name.
        const QAccessibleInterface *notification
            = accessible(w.form.findChild<QWidget *>(QStringLiteral("announcer")));
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), QString());
        QCOMPARE(notification->childCount(), 1);
        QCOMPARE(notification->child(0)->role(), QAccessible::StaticText);
        QCOMPARE(notification->child(0)->text(QAccessible::Name), QStringLiteral("7 plus 5"));
        QVERIFY(!notification->child(0)->state().invisible);
        events.events.clear();
        for (const QString &answer : answers) {
            w.form.Edit1->setText(answer);
            QTest::mouseClick(w.form.PanTry, Qt::LeftButton);
        }
        QCOMPARE(events.spoken(), spoken);
        QCOMPARE(events.notified(), toldAsValues(spoken));
    }

    // Nothing is spoken without words: not as the window shows, not when a new task clears the
    // verdict, not when the notice comes and goes.
    void nothingEmptyIsAnnounced()
    {
        Window w;
        AccessibleEvents events;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QTest::mouseClick(w.form.PanOK, Qt::LeftButton);
        QTest::mouseClick(w.form.PanInfo, Qt::LeftButton);
        QTest::mouseClick(w.form.PanOK, Qt::LeftButton);
        QCOMPARE(events.spoken(), QStringList());
        QCOMPARE(events.notified(), QStringList());
        showTask(w.form, "7", "+", "5", "12");
        click(w.form.PanTry);
        events.events.clear();
        click(w.form.PanNew);
        QCOMPARE(events.spoken().size(), 1);
        QVERIFY(!events.spoken().constFirst().isEmpty());
    }

    // Where a screen reader finds each character of a field, and a magnifier highlights it: boxes
    // side by side from left to right, as wide as the digits, around the ink the field paints;
    // the character under a point of its box is that one.
    void fieldCharactersOnTheScreen()
    {
        Window w(acknowledgedSettings);
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        TEdit *field = w.form.Edit1;
        field->setText(QStringLiteral("1234567"));
        QAccessibleInterface *iface = accessible(field);
        QVERIFY(iface->state().editable);
        QAccessibleTextInterface *text = iface->textInterface();
        QCOMPARE(text->text(2, 5), QStringLiteral("345"));
        QCOMPARE(text->text(5, 99), QStringLiteral("67"));
        QCOMPARE(text->text(0, -1), QStringLiteral("1234567"));

        const QPoint origin = field->mapToGlobal(QPoint());
        const QImage image = field->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        QList<QRect> boxes;
        for (int i = 0; i < 7; ++i) {
            const QRect box = text->characterRect(i);
            QVERIFY(QRect(origin, field->size()).contains(box));
            QVERIFY(
                qAbs(box.width() - field->fontMetrics().horizontalAdvance(QChar(u'1' + i))) <= 1);
            if (i > 0)
                QVERIFY(qAbs(box.left() - origin.x() - (boxes.last().right() + 1)) <= 1);
            QCOMPARE(text->offsetAtPoint(QPoint(box.left() + 1, box.center().y())), i);
            QCOMPARE(text->offsetAtPoint(QPoint(box.right() - 1, box.center().y())), i);
            boxes << box.translated(-origin);
        }
        for (int i = 0; i < 7; ++i) {
            const QRect box = text->characterRect(i);
            QCOMPARE(text->offsetAtPoint(QPoint(box.right(), box.center().y())), i);
        }
        QVERIFY(text->characterRect(7).isNull());
        QCOMPARE(text->offsetAtPoint(origin + QPoint(field->width() - 2, field->height() / 2)), -1);
        QCOMPARE(text->offsetAtPoint(origin - QPoint(5, 5)), -1);

        // every column the digits are painted in lies in a box, and each box holds ink (the
        // field's own frame, at its edges, aside)
        const auto ink = [&](int x) {
            for (int y = int(boxes[0].top() * ratio); y < int(boxes[0].bottom() * ratio); ++y) {
                if (qGray(image.pixel(x, y)) < 96)
                    return true;
            }
            return false;
        };
        QList<bool> inked(boxes.size(), false);
        const int frame = int(3 * ratio);
        for (int x = frame; x < image.width() - frame; ++x) {
            if (!ink(x))
                continue;
            const int logical = int(x / ratio);
            bool inABox = false;
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                if (logical >= boxes[i].left() - 1 && logical <= boxes[i].right() + 1) {
                    inked[i] = inABox = true;
                }
            }
            QVERIFY2(inABox, qPrintable(QStringLiteral("ink at x %1").arg(logical)));
        }
        QVERIFY(!inked.contains(false));
    }

    // The notice as a screen reader reviews the screen: line by line, each line below the one
    // before, a line's extent (which the bridge measures up to and including its end offset)
    // within its own line, and each character where the memo paints it.
    void noticeIsReadLineByLine()
    {
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QAccessibleInterface *iface = accessible(w.form.MemInfo);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().multiLine);
        QVERIFY(iface->state().readOnly);
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        const QStringList &lines = NoticeText();
        int offset = 0;
        int previousMiddle = -1;
        for (qsizetype i = 0; i < 16; ++i) {
            int start = -1;
            int end = -1;
            QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), lines[i]);
            QCOMPARE(QPoint(start, end), QPoint(offset, offset + int(lines[i].size())));
            int breakStart = -1;
            int breakEnd = -1;
            QCOMPARE(text->textAtOffset(end, QAccessible::LineBoundary, &breakStart, &breakEnd),
                lines[i]);
            QRect extent = text->characterRect(start);
            for (int k = start + 1; k <= end; ++k)
                extent |= text->characterRect(k);
            QCOMPARE(extent.height(), text->characterRect(start).height());
            QVERIFY(extent.center().y() > previousMiddle);
            previousMiddle = extent.center().y();
            if (!lines[i].trimmed().isEmpty()) {
                const int last = end - 1;
                QCOMPARE(text->offsetAtPoint(text->characterRect(last).center()), last);
            }
            offset = end + 1;
        }
    }

    // Tab into a field selects all of it, and a screen reader is told the whole number.
    void selectionAfterTabIsTheWholeNumber()
    {
        Window w(acknowledgedSettings);
        w.form.show();
        QApplication::setActiveWindow(&w.form);
        w.form.EdiMax1AddSub->setText(QStringLiteral("1234"));
        w.form.Edit1->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(w.form.Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.form.EdiMax1AddSub);
        QAccessibleTextInterface *text = accessible(w.form.EdiMax1AddSub)->textInterface();
        QCOMPARE(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(QPoint(start, end), QPoint(0, 4));
        QCOMPARE(text->text(start, end), QStringLiteral("1234"));
        QCOMPARE(text->cursorPosition(), 4);
    }

    // The selection as the fields and the notice tell it and take it: in order, an empty one at
    // 0 where there is none, offsets clamped to the text, a start beyond the end an empty range.
    void selectionThroughTheTextInterface_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("field") << "Edit1";
        QTest::newRow("notice") << "MemInfo";
    }
    void selectionThroughTheTextInterface()
    {
        QFETCH(QString, control);
        Window w;
        w.form.show();
        w.form.Edit1->setText(QStringLiteral("1234567"));
        QAccessibleTextInterface *text
            = accessible(w.form.findChild<QWidget *>(control))->textInterface();
        const QString all = text->text(0, -1);
        const int count = text->characterCount();
        QCOMPARE(count, all.size());
        const auto selected = [text] {
            int start = -1;
            int end = -1;
            text->selection(0, &start, &end);
            return QPoint(start, end);
        };

        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(selected(), QPoint(0, 0));
        QCOMPARE(text->text(5, 2), QString());
        QCOMPARE(text->text(0, count + 1000), all);
        QCOMPARE(text->text(2, 3), all.mid(2, 1));

        text->setSelection(0, 2, 3);
        QCOMPARE(text->selectionCount(), 1);
        QCOMPARE(selected(), QPoint(2, 3));
        text->setSelection(0, 0, count + 1000);
        QCOMPARE(selected(), QPoint(0, count));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
    }

    // A selection dragged from right to left is told from its start to its end.
    void backwardSelectionIsToldInOrder()
    {
        Window w;
        w.form.show();
        QTextCursor cursor = w.form.MemInfo->textCursor();
        cursor.setPosition(40);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        w.form.MemInfo->setTextCursor(cursor);
        QAccessibleTextInterface *text = accessible(w.form.MemInfo)->textInterface();
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(QPoint(start, end), QPoint(12, 40));
    }

    // Each character of the notice where the memo paints it: within the viewport, beneath its
    // frame, found from any point of its box, a line's end included.
    void noticeCharactersWhereTheyArePainted()
    {
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        TMemo *memo = w.form.MemInfo;
        QAccessibleTextInterface *text = accessible(memo)->textInterface();
        const QString all = text->text(0, -1);
        const int line = int(all.indexOf(QStringLiteral("FREEWARE")));
        const int lineEnd = int(all.indexOf(u'\n', line));
        QVERIFY(line > 0 && lineEnd > line);
        for (int offset = line; offset <= lineEnd; ++offset) {
            const QRect box = text->characterRect(offset);
            QVERIFY2(box.width() >= 1, qPrintable(QString::number(offset)));
            QTextCursor cursor(memo->document());
            cursor.setPosition(offset);
            const QPoint painted
                = memo->viewport()->mapToGlobal(memo->cursorRect(cursor).topLeft());
            QCOMPARE(box.topLeft(), painted);
            for (int x : {box.center().x(), box.right()})
                QCOMPARE(text->offsetAtPoint(QPoint(x, box.center().y())), offset);
        }
    }

    void answerFieldsCanBeReadAndSet()
    {
        Window w(acknowledgedSettings);
        QAccessibleInterface *result = accessible(w.form.Edit1);
        QVERIFY(result->textInterface());
        QVERIFY(result->editableTextInterface());
        result->editableTextInterface()->replaceText(0, -1, QStringLiteral("42"));
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("42"));
        result->editableTextInterface()->insertText(1, QStringLiteral("0"));
        QCOMPARE(result->textInterface()->text(0, -1), QStringLiteral("402"));
        result->editableTextInterface()->deleteText(0, 1);
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("02"));
        QCOMPARE(result->textInterface()->characterCount(), 2);
    }
};

KWIRLO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
