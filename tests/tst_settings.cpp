/*
 * Builds the form over a settings file in a working folder of its own and checks the file's bytes,
 * the window's place and the error messages. The file is read while the form is constructed: its
 * first line is the mark that hides the notice, the second the top, the third the left. From then
 * on the lines live in MemOK, where the timer handler updates the position, and clicks on PanOK
 * and PanExit write them back. Many tests call the timer handler directly instead of waiting for a
 * tick, so the order of move, handler and click matters in them. ShowOnScreen is the later step
 * that moves a window whose title bar cannot be reached.
 */
#include "Fixture.h"
#include "controls/Screens.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>

// The notice, the settings file "Quobel.ok" and the handlers that frame a run.
// The sizes a widget is given from now on, one per resize.
struct ResizeCount : QObject
{
    // The widget is watched, not owned. Qt removes the filter by itself when this object is
    // destroyed before the widget.
    explicit ResizeCount(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            sizes.append(static_cast<QResizeEvent *>(event)->size());
        // False passes the event on. True would swallow it, and the widget under test would no
        // longer react to its own resizing.
        return false;
    }
    QList<QSize> sizes;
};

class TestSettings : public QObject
{
    Q_OBJECT

    // Makes the settings file a directory, which cannot be read or replaced even by root.
    static void blockSettingsFile(const WorkDir &dir)
    {
        // A failing QVERIFY leaves this helper, not the test that called it. Called before the
        // form is built, the helper blocks reading as well; called afterwards, just the later
        // writes.
        QVERIFY(QDir().mkdir(dir.settingsPath()));
        QFile file(dir.settingsPath());
        QVERIFY(!file.open(QIODevice::ReadOnly));
        QSaveFile save(dir.settingsPath());
        // The save may fail on opening, or not until the commit, which would have to replace the
        // directory; either counts as blocked.
        QVERIFY(!save.open(QIODevice::WriteOnly) || !save.commit());
    }

private slots:
    void firstRunShowsTheNoticeAndOkRecordsIt()
    {
        Window w;
        verifyNoticeShown(w.form, true);
        // Without a file the window starts at (1, 1). An existing but empty file leaves it at the
        // design position (218, 159) instead.
        QCOMPARE(w.form.Top(), 1);
        QCOMPARE(w.form.Left(), 1);
        QCOMPARE(w.form.MemOK->Lines()->Count(), 0);
        QVERIFY(!QFile::exists(w.dir.settingsPath()));

        click(w.form.PanOK);
        verifyNoticeShown(w.form, false);
        QCOMPARE(w.dir.settings(), acknowledgedSettings);
        // The mark takes 10 + 2 bytes and the two position lines, both "1", take 1 + 2 each: 18
        // with CR LF line ends.
        QCOMPARE(w.dir.settings().size(), 18);
        QVERIFY(w.errors.messages.isEmpty());
    }

    void noticeText()
    {
        Window w;
        const QStringList expected {"                       ACHTUNG! ERST LESEN!", " ", " ", " ",
            " ", "FREEWARE WIRD VON EINEM ZUM ANDEREN WEITER ",
            "GEGEBEN UND KANN DESHALB COMPUTERVIREN ",
            "ENTHALTEN. UNTERSUCHT DAS PROGRAMM ALSO AUF ",
            "JEDEN FALL ZUERST MIT EINEM ANTIVIRENPROGRAMM!",
            "MIT OK KLICKT IHR DIESES FELD WEG. IHR KÖNNT ",
            "DANN MIT \"... UND TSCHÜSS!\" AUS DEM PROGRAMM ",
            "AUSSTEIGEN UND EINEN VIRENCHECK MACHEN ODER ",
            "NICHT AUSSTEIGEN UND DAS PROGRAMM BENUTZEN.", "",
            "SO WIRD'S GEMACHT:", "MIT DEN KNÖPFEN OBEN LINKS AUSWÄHLEN, OB +, -, ",
            "x, : ODER ALLES DURCHEINANDER.", "UM EINE AUFGABE GESTELLT ZU BEKOMMEN, EINFACH ",
            "AUF \"NEUE AUFGABE\" KLICKEN. DANN DAHINTER DAS ", "ERGEBNIS EINGEBEN.",
            "UM ZU SEHEN OB DAS ANGESAGTE ERGEBNIS RICHTIG ", "IST, AUF \"RICHTIG ?\" KLICKEN.",
            "UM AUCH GRÖSSERE AUFGABEN BEKOMMEN ZU KÖNNEN, ",
            "KANN MAN GRÖSSERE ZAHLEN IN DIE FELDER UNTER ",
            "DER AUFGABE EINGEBEN.  FÜR + - AUFGABEN KANN MAN ",
            "ANDERE HÖCHSTZAHLEN EINGEBEN ALS FÜR x : ",
            "AUFGABEN, WEIL x : AUFGABEN MIT HÖHEREN ZAHLEN ",
            "MEIST SCHWIERIGER SIND ALS + - AUFGABEN.", "VIEL SPASS BEIM RECHNEN!",
            "UND JA NICHT SCHUMMELN!"};
        QCOMPARE(w.form.MemInfo->Lines()->List(), expected);
        // the text is laid out once the notice is on screen
        w.form.show();
        // One block per line, blank and empty ones included, so the layout neither joins nor drops
        // lines.
        QCOMPARE(w.form.MemInfo->document()->blockCount(), 30);
        QCOMPARE(w.form.MemInfo->toPlainText().split(u'\n'), expected);
    }

    void startFromSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("noticeShown");
        QTest::addColumn<QPoint>("position");
        // Where a coordinate's line is missing or empty, that coordinate alone keeps its design
        // value. In the row with reversed line ends the second line is empty, so the top stays
        // 159, and the third is 300, which becomes the left.
        const QPoint design(218, 159);
        // The file gives the top first and QPoint takes the left first, so 300 followed by 40 is
        // expected as QPoint(40, 300).
        QTest::newRow("mark and position")
            << QByteArray("GELESEN OK\r\n300\r\n40\r\n") << false << QPoint(40, 300);
        QTest::newRow("mark with more after it")
            << QByteArray("GELESEN OK!!!\r\n300\r\n40\r\n") << false << QPoint(40, 300);
        // Mark and position are judged apart: the notice comes back, but the stored position is
        // still used.
        QTest::newRow("small letters are no mark")
            << QByteArray("gelesen ok\r\n300\r\n40\r\n") << true << QPoint(40, 300);
        QTest::newRow("a blank before is no mark")
            << QByteArray(" GELESEN OK\r\n") << true << design;
        QTest::newRow("LF only") << QByteArray("GELESEN OK\n300\n40\n") << false << QPoint(40, 300);
        QTest::newRow("CR only") << QByteArray("GELESEN OK\r300\r40\r") << false << QPoint(40, 300);
        // LF then CR are two line ends, so every other line is empty
        QTest::newRow("LF CR, reversed line ends")
            << QByteArray("GELESEN OK\n\r300\n\r40\n\r") << false << QPoint(300, 159);
        QTest::newRow("last line without an end")
            << QByteArray("GELESEN OK\r\n300\r\n40") << false << QPoint(40, 300);
        QTest::newRow("one-character last line without an end, as edited by hand")
            << QByteArray("GELESEN OK\r\n7\r\n5") << false << QPoint(5, 7);
        QTest::newRow("empty file") << QByteArray() << true << design;
        QTest::newRow("empty position lines")
            << QByteArray("GELESEN OK\r\n\r\n\r\n") << false << design;
        QTest::newRow("only the top line")
            << QByteArray("GELESEN OK\r\n250\r\n") << false << QPoint(218, 250);
        // Leading blanks, a plus sign and zeros are accepted, and 040 is decimal 40, not octal.
        QTest::newRow("signs and blanks the conversion accepts")
            << QByteArray("GELESEN OK\r\n  +0300\r\n040\r\n") << false << QPoint(40, 300);
    }
    void startFromSettingsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, noticeShown);
        QFETCH(QPoint, position);
        Window w(bytes);
        verifyNoticeShown(w.form, noticeShown);
        QCOMPARE(QPoint(w.form.Left(), w.form.Top()), position);
        QVERIFY(w.errors.messages.isEmpty());
    }

    void failingStartStillShowsTheWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("noticeShown");
        QTest::addColumn<QPoint>("position");
        // The top fails before the left is taken over, so both coordinates stay at the design
        // position although 40 is valid.
        QTest::newRow("corrupt top line")
            << QByteArray("x\r\nabc\r\n40\r\n") << "'abc' is not a valid integer value." << true
            << QPoint(218, 159);
        // The top is already set when the left fails, so 300 stays and the left keeps its design
        // value.
        QTest::newRow("corrupt left line after the mark")
            << QByteArray("GELESEN OK\r\n300\r\nxyz\r\n") << "'xyz' is not a valid integer value."
            << false << QPoint(218, 300);
        // 99999999999 is above 2147483647, the largest 32-bit value. It is reported like letters,
        // not wrapped to some other number.
        QTest::newRow("top beyond 32 bits")
            << QByteArray("GELESEN OK\r\n99999999999\r\n1\r\n")
            << "'99999999999' is not a valid integer value." << false << QPoint(218, 159);
    }
    // Started in the root of a drive (a USB stick, E:\) or of the file system, the program names
    // its file there with one separator, in the error box as anywhere.
    void settingsFileInARoot()
    {
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        // The working directory belongs to the whole process. The guard sets it back even when a
        // check below returns early; otherwise the tests that follow would run in the root.
        const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });
        // Stands before the form, because errors of the start are raised during the form's
        // construction.
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        // rootPath() already ends in a separator, so the name is joined straight onto it.
        QCOMPARE(form.SettingsFileName(), QDir::rootPath() + QStringLiteral("Quobel.ok"));
    }

    void failingStartStillShowsTheWindow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(bool, noticeShown);
        QFETCH(QPoint, position);
        Window w(bytes);
        QCOMPARE(w.errors.messages, QStringList {message});
        verifyNoticeShown(w.form, noticeShown);
        QCOMPARE(QPoint(w.form.Left(), w.form.Top()), position);
        w.form.ShowOnScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    }

    void unreadableSettingsFile()
    {
        WorkDir dir;
        // The directory must be in the file's place before the form is built, since the
        // constructor does the reading.
        blockSettingsFile(dir);
        ErrorRecorder errors;
        TForm1 form;
        QCOMPARE(errors.messages, cannotOpen(dir));
        verifyNoticeShown(form, true);
    }

    // A file far larger than any settings file is not read into memory: it counts as unreadable,
    // also when it is sparse and takes no room on the disk. One of ordinary size is read.
    void oversizedSettingsFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("readable");
        // 1 << 20 is 1048576 bytes, the largest size still read.
        QTest::newRow("1 MiB") << qint64(1 << 20) << true;
        QTest::newRow("1 MiB and a byte") << qint64((1 << 20) + 1) << false;
        // The cast comes before the shift because 3 << 30 does not fit a 32-bit int.
        QTest::newRow("3 GiB, sparse") << (qint64(3) << 30) << false;
    }
    void oversizedSettingsFile()
    {
        QFETCH(qint64, size);
        QFETCH(bool, readable);
        WorkDir dir;
        QFile file(dir.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GELESEN OK\r\n300\r\n40\r\n");
        // Growing the file fills it up with zero bytes behind the 21 bytes of text.
        QVERIFY(file.resize(size));
        // Closing flushes the text, so that the form reads it from the disk.
        file.close();
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        if (readable) {
            QVERIFY(errors.messages.isEmpty());
            verifyNoticeShown(form, false);
            QCOMPARE(QPoint(form.Left(), form.Top()), QPoint(40, 300));
            // Three lines of text, and as a fourth the 1048576 - 21 zero bytes after the last line
            // end.
            QCOMPARE(form.MemOK->Lines()->Count(), 4);
        } else {
            QCOMPARE(errors.messages, cannotOpen(dir));
            verifyNoticeShown(form, true);
            // Nothing of the file is taken over, not even its valid beginning.
            QCOMPARE(form.MemOK->Lines()->Count(), 0);
        }
    }

    // A window stays where it is put while at least 100 pixels of its title bar show on a screen.
    void titleBarOnScreen_data()
    {
        QTest::addColumn<int>("shownAtTheRight");
        QTest::addColumn<int>("shownAtTheLeft");
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("100 pixels shown") << 100 << 100 << true;
        QTest::newRow("99 pixels shown") << 99 << 99 << false;
        QTest::newRow("all of it shown") << designedSize.width() << designedSize.width() << true;
    }
    void titleBarOnScreen()
    {
        QFETCH(int, shownAtTheRight);
        QFETCH(int, shownAtTheLeft);
        QFETCH(bool, onScreen);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = designedSize;
        // right() is the last column inside, hence the + 1. On an area from 0 to 799 with 100
        // shown, the window starts at 700 and fills the columns up to 799.
        const QRect right(QPoint(area.right() + 1 - shownAtTheRight, area.top()), size);
        // The window hangs over the left edge: on an area starting at 0 with 100 shown, its last
        // column is 99.
        const QRect left(QPoint(area.left() + shownAtTheLeft - size.width(), area.top()), size);
        QCOMPARE(Screens::titleBarOnScreen(right), onScreen);
        QCOMPARE(Screens::titleBarOnScreen(left), onScreen);
    }

    void unwritableSettingsFile()
    {
        Window w;
        // Blocked after the start, so the file was missing when the form looked for it and the
        // writes are what fails.
        blockSettingsFile(w.dir);
        const QString message
            = QStringLiteral("Cannot create file %1.").arg(w.dir.shownSettingsPath());
        w.form.show();
        click(w.form.PanOK);
        QCOMPARE(w.errors.messages, QStringList {message});
        // OK hides the notice although its save failed, whereas Exit gives up closing.
        verifyNoticeShown(w.form, false);
        click(w.form.PanExit);
        QCOMPARE(w.errors.messages, (QStringList {message, message}));
        QVERIFY2(w.form.isVisible(), "a failed save keeps the window open");
    }

    void interruptedSaveLeavesTheOldFileWhole()
    {
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\nkept\r\n");
        Window w(old);
        SaveFault powerCut([](SaveStep step) {
            if (step == SaveStep::Written)
                throw std::runtime_error("power cut");
        });
        click(w.form.PanOK);
        w.form.MemOK->Lines()->Add(QStringLiteral("more"));
        click(w.form.PanExit);
        // The exception's text is shown with a full stop added, once for OK and once for Exit.
        QCOMPARE(w.errors.messages, (QStringList {"power cut.", "power cut."}));
        QCOMPARE(w.dir.settings(), old);
        // Hidden files are listed too, so a temporary file left behind by the broken save would be
        // noticed.
        QCOMPARE(QDir(w.dir.folder).entryInfoList(QDir::Files | QDir::Hidden),
            QFileInfoList {QFileInfo(w.dir.settingsPath())});
    }

    void unknownLinesAndBytesAreWrittenBack()
    {
        // The bytes e4 ff are not valid UTF-8, so a detour through that encoding would change
        // them. The lone CR before "last" counts as a line end.
        const QByteArray old("GELESEN OK \xe4\xff\r\n300\r\n40\r\nextra \x80\x01\rlast");
        Window w(old);
        // The window has not moved, so the handler records the same 300 and 40 again.
        w.form.Timer1Timer(&w.form);
        click(w.form.PanExit);
        // Just the line ends become uniform: the lone CR turns into CR LF, and the last line gets
        // an end.
        QCOMPARE(w.dir.settings(),
            QByteArray("GELESEN OK \xe4\xff\r\n300\r\n40\r\nextra \x80\x01\r\nlast\r\n"));
    }

    void exitBeforeTheNoticeWasReadWritesAnEmptyFile()
    {
        Window w;
        w.form.show();
        click(w.form.PanExit);
        QVERIFY(!w.form.isVisible());
        QVERIFY(QFile::exists(w.dir.settingsPath()));
        // No mark was recorded, so there are no lines to write. The file exists but is empty,
        // which the next start treats as a notice not yet read.
        QCOMPARE(w.dir.settings(), QByteArray());

        // Built while the same working folder is current, so it reads the file just written.
        TForm1 next;
        verifyNoticeShown(next, true);
        QVERIFY(w.errors.messages.isEmpty());
    }

    void infoShowsTheNoticeAgainAndOkRewritesTheSameFile()
    {
        Window w;
        // Fixes the numbers of the next task, so that the caption checked below is known to be 2.
        ScriptedRandom random({2, 3});
        click(w.form.PanOK);
        const QByteArray first = w.dir.settings();
        click(w.form.PanNew);
        w.form.show();
        w.form.move(70, 90);
        w.form.Timer1Timer(&w.form);
        // Index 1 is the file's second line, the top, so it holds the y of the move.
        QCOMPARE(w.form.MemOK->Lines()->Strings(1), QStringLiteral("90"));

        click(w.form.PanInfo);
        verifyNoticeShown(w.form, true);
        // Showing the notice again leaves the current task in place.
        QCOMPARE(w.form.PanZahl1->Caption(), QStringLiteral("2"));
        QCOMPARE(w.dir.settings(), first);
        click(w.form.PanOK);
        QCOMPARE(w.dir.settings(), first);
        // OK builds the lines anew, and the position recorded by the timer handler goes back to 1
        // and 1. That is why the file equals the first one byte for byte.
        QCOMPARE(w.form.MemOK->Lines()->List(), (QStringList {"GELESEN OK", "1", "1"}));
    }

    void timerHoldsTheSizeAndRecordsThePosition_data()
    {
        // how far the outer size is off the designed one
        QTest::addColumn<QSize>("off");
        QTest::newRow("enlarged") << QSize(211, 204);
        QTest::newRow("one pixel too short") << QSize(0, -1);
        QTest::newRow("one pixel too narrow") << QSize(-1, 0);
        QTest::newRow("one pixel too tall and wide") << QSize(1, 1);
        QTest::newRow("shrunk") << QSize(-489, -396);
    }
    void timerHoldsTheSizeAndRecordsThePosition()
    {
        QFETCH(QSize, off);
        Window w;
        click(w.form.PanOK);
        w.form.show();
        // At the designed size the handler must leave the size alone; the check after it would
        // catch a frame counted twice or not at all.
        w.form.Timer1Timer(&w.form);
        QCOMPARE(QSize(w.form.Width(), w.form.Height()), designedSize);
        // resize() takes the inner size, while Width() and Height() give the outer one. The frame
        // keeps its thickness, so the same difference applies to both.
        w.form.resize(w.form.size() + off);
        QCOMPARE(QSize(w.form.Width(), w.form.Height()), designedSize + off);
        w.form.move(120, 80);
        w.form.Timer1Timer(&w.form);
        QCOMPARE(w.form.Width(), designedSize.width());
        QCOMPARE(w.form.Height(), designedSize.height());
        QCOMPARE(QPoint(w.form.Left(), w.form.Top()), QPoint(120, 80));
        QCOMPARE(w.form.MemOK->Lines()->List(), (QStringList {"GELESEN OK", "80", "120"}));
        // The handler changes the lines in memory but not the file, which still holds 1 and 1.
        QCOMPARE(w.dir.settings(), acknowledgedSettings);
    }

    // Height and width are corrected together: one resize, never an intermediate size.
    void timerCorrectsTheSizeInOneChange_data() { timerHoldsTheSizeAndRecordsThePosition_data(); }
    void timerCorrectsTheSizeInOneChange()
    {
        QFETCH(QSize, off);
        Window w;
        click(w.form.PanOK);
        w.form.show();
        w.form.resize(w.form.size() + off);
        // Resize events still waiting are delivered before the counter is installed; otherwise
        // they would be counted as the handler's.
        QCoreApplication::processEvents();
        ResizeCount resizes(&w.form);
        w.form.Timer1Timer(&w.form);
        QCoreApplication::processEvents();
        QCOMPARE(QSize(w.form.Width(), w.form.Height()), designedSize);
        // Setting height and width one after the other would give two events, the first with a
        // size that is wrong in one direction.
        QCOMPARE(resizes.sizes.size(), 1);
    }

    void timerChangesNoLinesThatAreNotThere()
    {
        Window w;
        w.form.resize(300, 200);
        w.form.Timer1Timer(&w.form);
        QCOMPARE(w.form.Width(), designedSize.width());
        QCOMPARE(w.form.MemOK->Lines()->Count(), 0);
        const QByteArray onlyMark("GELESEN OK\r\n");
        Window marked(onlyMark);
        marked.form.Timer1Timer(&marked.form);
        // The handler replaces position lines that exist but does not add missing ones, so a file
        // with the mark alone keeps one line.
        QCOMPARE(marked.form.MemOK->Lines()->List(), QStringList {"GELESEN OK"});
    }

    void timerLeavesAWindowThatIsNotNormalAlone_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("minimised") << Qt::WindowMinimized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
    }
    void timerLeavesAWindowThatIsNotNormalAlone()
    {
        QFETCH(Qt::WindowState, state);
        Window w;
        click(w.form.PanOK);
        w.form.resize(800, 600);
        w.form.setWindowState(state);
        // Taken after the change of state, which may itself resize the window.
        const QSize size = w.form.size();
        w.form.Timer1Timer(&w.form);
        QCOMPARE(w.form.size(), size);
        // The position is not recorded either: the corner of a maximised window would overwrite
        // the place of the normal one.
        QCOMPARE(w.form.MemOK->Lines()->List(), (QStringList {"GELESEN OK", "1", "1"}));
    }

    void timerTicksEverySecondFromCreation()
    {
        WorkDir dir;
        ErrorRecorder errors;
        TForm1 form;
        QCOMPARE(form.Timer1->Interval(), 1000);
        QVERIFY(form.Timer1->Enabled());
        // Cut from a second to a millisecond. QTRY_COMPARE runs the event loop while it waits, so
        // here a real tick corrects the width, not a direct call of the handler.
        form.Timer1->setInterval(1);
        form.resize(100, 100);
        QTRY_COMPARE(form.Width(), designedSize.width());
    }

    void exitSavesTheMovedPositionAndCloses()
    {
        const QByteArray stored("GELESEN OK\r\n300\r\n40\r\n");
        Window w(stored);
        w.form.ShowOnScreen();
        QCOMPARE(QPoint(w.form.Left(), w.form.Top()), QPoint(40, 300));
        w.form.move(60, 20);
        // Puts the moved position into the lines, top first, for Exit to write.
        w.form.Timer1Timer(&w.form);
        click(w.form.PanExit);
        QVERIFY(!w.form.isVisible());
        QCOMPARE(w.dir.settings(), QByteArray("GELESEN OK\r\n20\r\n60\r\n"));

        TForm1 next;
        verifyNoticeShown(next, false);
        QCOMPARE(QPoint(next.Left(), next.Top()), QPoint(60, 20));
    }

    void closingAnyOtherWayWritesNothing()
    {
        const QByteArray stored("GELESEN OK\r\n300\r\n40\r\n");
        Window w(stored);
        w.form.show();
        w.form.move(60, 20);
        w.form.Timer1Timer(&w.form);
        // The lines in memory hold 20 and 60 by now, but close() does not write them.
        w.form.close();
        QCOMPARE(w.dir.settings(), stored);
    }

    void settingsDirectoryIsFixedAtStart()
    {
        Window w;
        QTemporaryDir elsewhere;
        // The form settled its file's path when it was built, so a later change of the working
        // directory must not redirect the save.
        QDir::setCurrent(elsewhere.path());
        click(w.form.PanOK);
        QCOMPARE(w.dir.settings(), acknowledgedSettings);
        QVERIFY(!QFile::exists(elsewhere.filePath(QFileInfo(w.dir.settingsPath()).fileName())));
    }

    // Asked to ("--user-folder", as the shortcut of an install for every user of a PC asks), the
    // program starts in the user's own settings folder, made where it is missing, whatever folder
    // it was started in; not asked, it starts where it was started.
    void startsInTheUserFolderWhereAsked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("entered");
        QTest::newRow("asked") << QStringList {"kwirlo", "--user-folder"} << true;
        QTest::newRow("not asked") << QStringList {"kwirlo"} << false;
    }
    void startsInTheUserFolderWhereAsked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, entered);
        WorkDir started;
        QTemporaryDir profile;
        // This folder does not exist yet, and its name has a blank and letters outside ASCII,
        // which must survive the way through the environment.
        const QString home = profile.filePath(QStringLiteral("Jürgen Müller"));
        const auto setFor = [](const char *name, const QString &value) {
            // An unset variable and an empty one are kept apart, so that the guard restores either
            // as it was.
            const std::optional<QByteArray> previous
                = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
            qputenv(name, value.toLocal8Bit());
            return qScopeGuard([name, previous] {
                if (previous)
                    qputenv(name, *previous);
                else
                    qunsetenv(name);
            });
        };
        // The guards need names: a discarded one would put the old value back at the end of its
        // statement. Both variables are set because Windows takes the folder from the first and
        // other systems from the second.
        const auto appData = setFor("APPDATA", QDir::toNativeSeparators(home));
        const auto config = setFor("XDG_CONFIG_HOME", home);
        Application::EnterUserFolderWhereAsked(arguments);
        const QString folder = QDir::currentPath();
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        if (entered) {
            // Kwirlo on Windows, kwirlo in a configuration folder elsewhere
            QCOMPARE(QFileInfo(folder).dir().canonicalPath(), QFileInfo(home).canonicalFilePath());
            QCOMPARE(QFileInfo(folder).fileName().toLower(), QStringLiteral("kwirlo"));
        } else {
            QCOMPARE(folder, started.folder);
            QVERIFY(!QFileInfo::exists(home));
        }
    }

    // Start-up seeds the generator from the time of day, so each start poses its own tasks; a
    // start that fails before the seeding leaves the generator as it was.
    void startUpSeedsTheGeneratorFromTheTime()
    {
        const auto tasksOfAStart = [](quint64 msecs, const QByteArray &settings) {
            RandSeed(0); // as in a new process: not seeded yet
            // The clock must stand still before the window is made, since the seeding is part of
            // its construction.
            FixedTimeOfDay clock(msecs);
            Window w(settings);
            QStringList tasks;
            // Six tasks in a row make it unlikely that two seeds match by chance.
            for (int i = 0; i < 6; ++i) {
                w.form.PanNewClick(&w.form);
                tasks << w.form.PanZahl1->Caption() + u'+' + w.form.PanZahl2->Caption();
            }
            return tasks;
        };
        // The conversion of "abc" ends the start before the seeding, so the generator keeps the
        // seed 0 and the time of day makes no difference.
        const QByteArray corrupt("GELESEN OK\r\nabc\r\n1\r\n");
        const QStringList at1000 = tasksOfAStart(1000, acknowledgedSettings);
        QCOMPARE(tasksOfAStart(1000, acknowledgedSettings), at1000);
        QVERIFY(tasksOfAStart(2000, acknowledgedSettings) != at1000);
        const QStringList failedAt1000 = tasksOfAStart(1000, corrupt);
        QCOMPARE(tasksOfAStart(2000, corrupt), failedAt1000);
        QVERIFY(failedAt1000 != at1000);
    }

    // A second window, started elsewhere, keeps its settings apart from the first one's.
    void eachWindowKeepsItsOwnSettingsDirectory()
    {
        Window first;
        // Making the second window moves the working directory on to its own folder; the first
        // must still save where it was started.
        Window second;
        click(first.form.PanOK);
        QCOMPARE(first.dir.settings(), acknowledgedSettings);
        QVERIFY(!QFile::exists(second.dir.settingsPath()));
    }

    void storedPositionOffScreenComesBack_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("on screen") << QPoint(40, 30) << true;
        // 300 columns are off the screen, but at least 100 of the title bar remain on it.
        QTest::newRow("partly left of the screen") << QPoint(-300, 30) << true;
        QTest::newRow("far left and up") << QPoint(-5000, -5000) << false;
        QTest::newRow("far right") << QPoint(100000, 20) << false;
        QTest::newRow("far below") << QPoint(20, 100000) << false;
        QTest::newRow("title bar above the screen") << QPoint(20, -10) << false;
        // On a screen 800 pixels wide 10 columns would show, well under the 100 required.
        QTest::newRow("only a sliver on the right") << QPoint(790, 20) << false;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The title strip is 24 pixels high and must fit whole. Starting at bottom() + 1 - 24, its
        // last row is bottom() itself; with 23 it ends one row below the screen.
        QTest::newRow("title strip touching the top edge") << QPoint(20, screen.top()) << true;
        QTest::newRow("title strip just above the bottom edge")
            << QPoint(20, screen.bottom() + 1 - 24) << true;
        QTest::newRow("title strip partly below the bottom edge")
            << QPoint(20, screen.bottom() + 1 - 23) << false;
    }
    void storedPositionOffScreenComesBack()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, kept);
        const QByteArray bytes = QStringLiteral("GELESEN OK\r\n%1\r\n%2\r\n")
                                     .arg(stored.y())
                                     .arg(stored.x())
                                     .toLatin1();
        Window w(bytes);
        // The start takes the stored position as it is; the correction waits for ShowOnScreen.
        QCOMPARE(QPoint(w.form.Left(), w.form.Top()), stored);
        QRect centred(0, 0, w.form.Width(), w.form.Height());
        w.form.ShowOnScreen();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On a screen smaller than the window, centring gives a corner above or left of the
        // screen. The qMax calls below then hold the expected corner at the screen's edge.
        centred.moveCenter(screen.center());
        const QPoint expected = kept
            ? stored
            : QPoint(qMax(centred.left(), screen.left()), qMax(centred.top(), screen.top()));
        QCOMPARE(QPoint(w.form.Left(), w.form.Top()), expected);
        QVERIFY(
            screen.contains(w.form.frameGeometry().topLeft() + QPoint(qMax(0, -w.form.Left()), 0)));
    }

    // A window taller or wider than the screen, placed off the screens, is centred with its
    // title strip's start on the screen: never above its top, never left of its left edge.
    void largeWindowKeepsItsTitleStripOnTheScreen_data()
    {
        QTest::addColumn<QSize>("larger");
        QTest::newRow("taller") << QSize(0, 300);
        QTest::newRow("wider") << QSize(300, 0);
        QTest::newRow("taller and wider") << QSize(300, 300);
    }
    void largeWindowKeepsItsTitleStripOnTheScreen()
    {
        QFETCH(QSize, larger);
        Window w(QByteArray("GELESEN OK\r\n-5000\r\n-5000\r\n"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Zero in a direction keeps the window's size there; otherwise it exceeds the screen by
        // that amount.
        w.form.resize(larger.width() ? screen.width() + larger.width() : w.form.width(),
            larger.height() ? screen.height() + larger.height() : w.form.height());
        QRect centred(QPoint(), w.form.size());
        centred.moveCenter(screen.center());
        w.form.ShowOnScreen();
        // Centred, a window 300 wider than the screen would start about 150 columns left of it, so
        // the screen's edge is expected instead.
        QCOMPARE(w.form.Left(), larger.width() ? screen.left() : centred.left());
        QCOMPARE(w.form.Top(), larger.height() ? screen.top() : centred.top());
    }

    // Every value the conversion accepts gives a sound window: one that cannot be placed is
    // centred like any other off the screens, with no overflow on the way (sanitizer suite).
    void extremeStoredPositionIsCentred_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QByteArray>("left");
        // Adding a width or height to 2147483647 no longer fits an int, so these rows would expose
        // a title bar check done in plain 32-bit sums.
        QTest::newRow("largest in both") << QByteArray("2147483647") << QByteArray("2147483647");
        QTest::newRow("smallest in both") << QByteArray("-2147483648") << QByteArray("-2147483648");
        QTest::newRow("largest top, smallest left")
            << QByteArray("2147483647") << QByteArray("-2147483648");
        QTest::newRow("smallest top, largest left")
            << QByteArray("-2147483648") << QByteArray("2147483647");
    }
    void extremeStoredPositionIsCentred()
    {
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, left);
        const QByteArray bytes = "GELESEN OK\r\n" + top + "\r\n" + left + "\r\n";
        Window w(bytes);
        QVERIFY(w.errors.messages.isEmpty());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect centred(0, 0, TForm1::DesignWidth, TForm1::DesignHeight);
        centred.moveCenter(screen.center());
        w.form.ShowOnScreen();
        QCOMPARE(w.form.frameGeometry().topLeft(), centred.topLeft());
        // The centred position replaces the extreme one in the lines, so a later Exit would store
        // a place that can be shown.
        w.form.Timer1Timer(&w.form);
        QCOMPARE(w.form.MemOK->Lines()->Strings(1), QString::number(centred.top()));
        QCOMPARE(w.form.MemOK->Lines()->Strings(2), QString::number(centred.left()));
    }
};

KWIRLO_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
