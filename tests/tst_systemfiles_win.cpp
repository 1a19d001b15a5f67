#include "Fixture.h"
#include "runtime/RegularFile_win.h"
#include "runtime/ReplaceRefusal_win.h"

#include <QtGui/private/qguiapplication_p.h>

#include <windows.h>

Q_DECLARE_METATYPE(Replaced)

// The settings file among what Windows has: read-only files, and files that another program (an
// editor, a virus scanner) holds open.
class TestSystemFiles : public QObject
{
    Q_OBJECT

    // how long a save that tries again for about two seconds is waited for, at most
    static constexpr int patience = 30000;

    static std::wstring native(const QString &path)
    {
        return QDir::toNativeSeparators(path).toStdWString();
    }
    // The files in the working folder: a save leaves no file of its own beside the settings file.
    static QStringList files(const WorkDir &dir)
    {
        return QDir(dir.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // The new file a save has made beside the settings file; empty where there is none.
    static QString newFile(const WorkDir &dir)
    {
        const QStringList found = QDir(dir.folder)
                                      .entryList({QStringLiteral("Quobel.ok.neu-*")},
                                          QDir::Files | QDir::Hidden | QDir::System);
        return found.size() == 1 ? dir.path(found.first()) : QString();
    }
    // The user's session ends: Qt asks the program to commit its data, as Windows' message that
    // the session is about to end makes it.
    static void endSession() { QGuiApplicationPrivate::instance()->commitData(); }
    // Programs that hold the settings file open without letting it be replaced.
    static void holders()
    {
        QTest::addColumn<DWORD>("access");
        QTest::addColumn<DWORD>("sharing");
        QTest::addColumn<bool>("readable");
        QTest::newRow("a virus scanner reading, letting others read and write")
            << DWORD(GENERIC_READ) << DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE) << true;
        QTest::newRow("an editor writing, letting others read")
            << DWORD(GENERIC_READ | GENERIC_WRITE) << DWORD(FILE_SHARE_READ) << false;
        QTest::newRow("a program letting nobody in") << DWORD(GENERIC_READ) << DWORD(0) << false;
        QTest::newRow("a program letting others read, write and remove it")
            << DWORD(GENERIC_READ) << DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)
            << true;
        // Explorer's property and thumbnail handlers, some scanners: invisible to sharing
        QTest::newRow("a program reading only its attributes")
            << DWORD(FILE_READ_ATTRIBUTES) << DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE) << true;
    }
    // Shows the window with its outer corner at (left, top), as the timer then records it.
    static void showAt(TForm1 &form, int left, int top)
    {
        form.show();
        form.move(left, top);
        form.Timer1Timer(&form);
    }
    // Opens the settings file as another program does; closed by letGo, or when it goes.
    // Any file, where a path is given.
    struct Holder
    {
        Holder(const WorkDir &dir, DWORD access, DWORD sharing)
            : Holder(dir.settingsPath(), access, sharing)
        { }
        Holder(const QString &path, DWORD access, DWORD sharing)
            : handle(CreateFileW(native(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                FILE_ATTRIBUTE_NORMAL, nullptr))
        { }
        ~Holder() { letGo(); }
        void letGo()
        {
            if (handle != INVALID_HANDLE_VALUE)
                CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE));
        }
        HANDLE handle;
    };
    // The ways a window is closed while its save waits: its X (or Alt+F4, the task bar), and the
    // end of the user's session, which does not wait.
    static void closes()
    {
        QTest::addColumn<bool>("sessionEnds");
        QTest::addColumn<bool>("letGo");
        QTest::newRow("closed, the file let go of") << false << true;
        QTest::newRow("closed, the file held throughout") << false << false;
        QTest::newRow("the session ends, the file let go of") << true << true;
        QTest::newRow("the session ends, the file held throughout") << true << false;
    }

private slots:
    // A settings file deeper than 260 characters is saved and read back: Windows opens such paths
    // in their extended form (\\?\), whether or not it lets programs use long paths otherwise.
    void settingsFileDeeperThan260Characters()
    {
        QTemporaryDir dir;
        QString deep = dir.path();
        while (deep.size() < 300)
            deep += QStringLiteral("/ein-ziemlich-langer-ordnername");
        QVERIFY(QDir().mkpath(deep));
        const QString file = deep + QStringLiteral("/Quobel.ok");
        TStrings saved;
        for (const char *line : {"GELESEN OK", "300", "40"})
            saved.Add(QString::fromLatin1(line));
        saved.SaveToFile(file);
        TStrings read;
        read.LoadFromFile(file);
        QCOMPARE(read.List(), saved.List());
    }

    // A read-only file is read, but not replaced: no try can pass, so the error box says so at
    // once, the window stays open and the file is whole.
    void readOnlySettingsFileIsReadButNotReplaced()
    {
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        Window w(old);
        const std::wstring path = native(w.dir.settingsPath());
        QVERIFY(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        const auto writable
            = qScopeGuard([&path] { SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); });
        QVERIFY(w.errors.messages.isEmpty());
        verifyNoticeShown(w.form, false);
        QCOMPARE(QPoint(w.form.Left(), w.form.Top()), QPoint(40, 300));

        int tries = 0;
        const SaveFault counted([&tries](SaveStep step) { tries += step == SaveStep::Begun; });
        w.form.show();
        click(w.form.PanExit);
        QVERIFY(!w.form.MemOK->Lines()->Saving());
        QCOMPARE(tries, 1);
        QCOMPARE(w.errors.messages,
            QStringList {QStringLiteral("Cannot create file %1.").arg(w.dir.shownSettingsPath())});
        QVERIFY2(w.form.isVisible(), "a failed save keeps the window open");
        QCOMPARE(w.dir.settings(), old);
        QCOMPARE(files(w.dir), QStringList {QStringLiteral("Quobel.ok")});
    }

    // Another program holds the file open without letting it be replaced, for longer than the
    // save tries again (about two seconds): the save fails whole, with the error box, and leaves
    // nothing beside the file; once the file is let go, the next save succeeds.
    void settingsFileHeldOpen_data() { holders(); }
    void settingsFileHeldOpen()
    {
        QFETCH(DWORD, access);
        QFETCH(DWORD, sharing);
        QFETCH(bool, readable);
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        WorkDir dir(old);
        const HANDLE held = CreateFileW(native(dir.settingsPath()).c_str(), access, sharing,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        auto letGo = qScopeGuard([held] { CloseHandle(held); });
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        QCOMPARE(errors.messages, readable ? QStringList() : cannotOpen(dir));
        verifyNoticeShown(form, !readable);
        int tries = 0;
        const SaveFault counted([&tries](SaveStep step) { tries += step == SaveStep::Begun; });

        form.show();
        click(form.PanExit);
        QVERIFY2(form.isVisible(), "the window waits for the save");
        QTRY_VERIFY_WITH_TIMEOUT(!form.MemOK->Lines()->Saving(), patience);
        QCOMPARE(tries, 20);
        QCOMPARE(errors.messages.last(),
            QStringLiteral("Cannot create file %1.").arg(dir.shownSettingsPath()));
        QVERIFY2(form.isVisible(), "a failed save keeps the window open");
        CloseHandle(held);
        letGo.dismiss();
        QCOMPARE(dir.settings(), old);
        QCOMPARE(files(dir), QStringList {QStringLiteral("Quobel.ok")});

        errors.messages.clear();
        click(form.PanExit);
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(!form.isVisible());
        // what was read is written back; nothing, where nothing could be read
        QCOMPARE(dir.settings(), readable ? old : QByteArray());
    }

    // A program that lets go of the file a moment later, as a virus scanner does after about
    // 300 ms, is waited for while the window goes on answering: the file is saved, no box shows,
    // the window closes, and nothing is left beside the file.
    void settingsFileHeldForAMoment_data() { holders(); }
    void settingsFileHeldForAMoment()
    {
        QFETCH(DWORD, access);
        QFETCH(DWORD, sharing);
        QFETCH(bool, readable);
        WorkDir dir(QByteArray("GELESEN OK\r\n300\r\n40\r\n"));
        HANDLE held = CreateFileW(native(dir.settingsPath()).c_str(), access, sharing, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const auto letGo = [&held] {
            if (held != INVALID_HANDLE_VALUE)
                CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
        };
        const auto atEnd = qScopeGuard(letGo);
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        showAt(form, 60, 20);
        // let go of after the third refused try, 300 ms into the save
        int tries = 0;
        const SaveFault scanner([&tries, &letGo](SaveStep step) {
            if (step == SaveStep::Begun && ++tries == 4)
                letGo();
        });

        click(form.PanExit);
        QVERIFY2(form.isVisible(), "the window waits for the save");
        QVERIFY(form.MemOK->Lines()->Saving());
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), patience);
        QCOMPARE(tries, 4);
        QCOMPARE(errors.messages, readable ? QStringList() : cannotOpen(dir));
        QCOMPARE(
            dir.settings(), readable ? QByteArray("GELESEN OK\r\n20\r\n60\r\n") : QByteArray());
        QCOMPARE(files(dir), QStringList {QStringLiteral("Quobel.ok")});
    }

    // Closed while its save waits for a held file, the window waits for the save and then closes:
    // with the file saved where it is let go of in time, else with the error box. The end of the
    // session makes the last try at once. The wait cursor shows while the save waits.
    void closedWhileTheSaveWaits_data() { closes(); }
    void closedWhileTheSaveWaits()
    {
        QFETCH(bool, sessionEnds);
        QFETCH(bool, letGo);
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        Window w(old);
        showAt(w.form, 60, 20);
        Holder scanner(w.dir, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        int tries = 0;
        const SaveFault counted([&](SaveStep step) {
            if (step == SaveStep::Begun && ++tries == 4 && letGo && !sessionEnds)
                scanner.letGo();
        });

        click(w.form.PanExit);
        QVERIFY(w.form.MemOK->Lines()->Saving());
        QCOMPARE(w.form.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(w.form.SessionEndReason(), QStringLiteral("Kwirlo speichert noch."));
        if (sessionEnds) {
            if (letGo)
                scanner.letGo();
            endSession();
            QVERIFY2(!w.form.MemOK->Lines()->Saving(), "the last try was made at once");
        } else {
            QVERIFY(!w.form.close());
            QVERIFY2(w.form.isVisible(), "the window waits for the save");
            QTRY_VERIFY_WITH_TIMEOUT(!w.form.MemOK->Lines()->Saving(), patience);
            QVERIFY(!w.form.isVisible());
        }
        QCOMPARE(w.form.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(w.form.SessionEndReason(), QString());
        if (letGo) {
            QVERIFY(w.errors.messages.isEmpty());
            QVERIFY(!w.form.isVisible());
            QCOMPARE(w.dir.settings(), QByteArray("GELESEN OK\r\n20\r\n60\r\n"));
        } else {
            QCOMPARE(w.errors.messages,
                QStringList {
                    QStringLiteral("Cannot create file %1.").arg(w.dir.shownSettingsPath())});
            // the session takes no input as it ends: the box shown then waits for nobody
            QCOMPARE(w.errors.shownWithoutWaiting, QList<bool> {sessionEnds});
            scanner.letGo();
            QCOMPARE(w.dir.settings(), old);
        }
        QCOMPARE(files(w.dir), QStringList {QStringLiteral("Quobel.ok")});
    }

    // A newer save while the one of "... UND TSCHÜSS!" waits keeps what that one was to do: the
    // window closes once the file is saved.
    void aNewerSaveKeepsTheCloseOfTheOneWaiting()
    {
        Window w(QByteArray("GELESEN OK\r\n300\r\n40\r\n"));
        w.form.show();
        Holder scanner(w.dir, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        click(w.form.PanExit);
        QVERIFY(w.form.MemOK->Lines()->Saving());
        w.form.MemOK->Lines()->SaveToFile(w.dir.settingsPath());
        QVERIFY(w.form.MemOK->Lines()->Saving());
        scanner.letGo();
        QTRY_VERIFY_WITH_TIMEOUT(!w.form.isVisible(), patience);
        QVERIFY(w.errors.messages.isEmpty());
    }

    // What each of Windows' answers to a refused replace means: a refusal that passes is tried
    // again, one that lasts is reported after one try. Wine answers "access denied" to a rename
    // over any file another program holds, where NTFS answers "sharing violation" to most of them;
    // so every answer is given here as Windows gives it.
    void refusalMeaning_data()
    {
        QTest::addColumn<DWORD>("error");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<DWORD>("lookError");
        QTest::addColumn<Replaced>("meaning");
        const DWORD opened = ERROR_SUCCESS;
        QTest::newRow("held without letting it be removed: sharing violation")
            << DWORD(ERROR_SHARING_VIOLATION) << false << opened << Replaced::HeldForNow;
        QTest::newRow("a part locked by another program: lock violation")
            << DWORD(ERROR_LOCK_VIOLATION) << false << opened << Replaced::HeldForNow;
        QTest::newRow("access denied, read-only")
            << DWORD(ERROR_ACCESS_DENIED) << true << opened << Replaced::Refused;
        QTest::newRow("access denied, the user may not replace it")
            << DWORD(ERROR_ACCESS_DENIED) << false << DWORD(ERROR_ACCESS_DENIED)
            << Replaced::Refused;
        QTest::newRow("access denied, held by one that shares no removal") << DWORD(
            ERROR_ACCESS_DENIED) << false << DWORD(ERROR_SHARING_VIOLATION) << Replaced::HeldForNow;
        QTest::newRow("access denied, held sharing removal or reading only its attributes")
            << DWORD(ERROR_ACCESS_DENIED) << false << opened << Replaced::HeldForNow;
        QTest::newRow("the disk is full")
            << DWORD(ERROR_DISK_FULL) << false << opened << Replaced::Refused;
        QTest::newRow("the file is gone from a network share")
            << DWORD(ERROR_BAD_NETPATH) << false << opened << Replaced::Refused;
    }
    void refusalMeaning()
    {
        QFETCH(DWORD, error);
        QFETCH(bool, readOnly);
        QFETCH(DWORD, lookError);
        QFETCH(Replaced, meaning);
        QCOMPARE(::refusalMeaning(error, readOnly, lookError), meaning);
    }

    // The save's new file is open for nobody else until it has taken the settings file's place:
    // a scanner or sync tool that opens new files cannot get in, and one that reads only its
    // attributes may hold it across the tries. Whether it lets go in time or not, nothing is left
    // beside the settings file.
    void theNewFileHeldBeforeItTakesThePlace_data()
    {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("let go of after the third try") << true;
        QTest::newRow("held throughout") << false;
    }
    void theNewFileHeldBeforeItTakesThePlace()
    {
        QFETCH(bool, letGo);
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        Window w(old);
        showAt(w.form, 60, 20);
        std::optional<Holder> attributesReader;
        // and the settings file held throughout the first tries, so that they wait
        Holder scanner(w.dir, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        int tries = 0;
        DWORD openedForReading = ERROR_SUCCESS;
        const SaveFault scanning([&](SaveStep step) {
            if (step == SaveStep::Written) {
                const QString name = newFile(w.dir);
                const Holder reader(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
                openedForReading
                    = reader.handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
                attributesReader.emplace(name, FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
                QVERIFY(attributesReader->handle != INVALID_HANDLE_VALUE);
            }
            if (step == SaveStep::Begun && ++tries == 4 && letGo) {
                scanner.letGo();
                attributesReader.reset();
            }
        });

        click(w.form.PanExit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.form.MemOK->Lines()->Saving(), patience);
        QCOMPARE(openedForReading, DWORD(ERROR_SHARING_VIOLATION));
        if (letGo) {
            QVERIFY(w.errors.messages.isEmpty());
            QVERIFY(!w.form.isVisible());
            QCOMPARE(w.dir.settings(), QByteArray("GELESEN OK\r\n20\r\n60\r\n"));
        } else {
            QCOMPARE(tries, 20);
            QCOMPARE(w.errors.messages,
                QStringList {
                    QStringLiteral("Cannot create file %1.").arg(w.dir.shownSettingsPath())});
            attributesReader.reset();
            scanner.letGo();
            QCOMPARE(w.dir.settings(), old);
        }
        QCOMPARE(files(w.dir), QStringList {QStringLiteral("Quobel.ok")});
    }

    // New files that saves which never ended left beside the settings file (the power failed
    // between writing and replacing) are removed by the next save; other files stay.
    void leftoversOfSavesThatNeverEndedAreRemoved()
    {
        Window w(QByteArray("GELESEN OK\r\n300\r\n40\r\n"));
        showAt(w.form, 60, 20);
        for (const char *name :
            {"Quobel.ok.neu-0badf00d", "Quobel.ok.neu-1234abcd", "Notizen.txt"}) {
            QFile leftover(w.dir.path(QString::fromLatin1(name)));
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write("GELESEN OK\r\n1\r\n");
        }
        click(w.form.PanExit);
        QVERIFY(w.errors.messages.isEmpty());
        QCOMPARE(w.dir.settings(), QByteArray("GELESEN OK\r\n20\r\n60\r\n"));
        QCOMPARE(files(w.dir), (QStringList {"Notizen.txt", "Quobel.ok"}));
    }

    // A settings file another program holds at the start is waited for, as a save waits: read
    // where it is let go of in time (a sync tool bringing another PC's copy), else reported as a
    // file that cannot be opened. Each try at opening it is counted.
    void settingsFileHeldAtTheStart_data()
    {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("let go of after half a second") << true;
        QTest::newRow("held throughout") << false;
    }
    void settingsFileHeldAtTheStart()
    {
        QFETCH(bool, letGo);
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        WorkDir dir(old);
        Holder sync(dir, GENERIC_READ | GENERIC_WRITE, 0);
        QVERIFY(sync.handle != INVALID_HANDLE_VALUE);
        int tries = 0;
        const ReadTryHook previous = setReadTryHook([&](int attempt) {
            tries = attempt;
            if (letGo && attempt == 6)
                sync.letGo();
        });
        const auto unhooked = qScopeGuard([&previous] { setReadTryHook(previous); });
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        if (letGo) {
            QCOMPARE(tries, 6);
            QVERIFY(errors.messages.isEmpty());
            verifyNoticeShown(form, false);
            QCOMPARE(QPoint(form.Left(), form.Top()), QPoint(40, 300));
        } else {
            QCOMPARE(tries, 20);
            QCOMPARE(errors.messages, cannotOpen(dir));
            verifyNoticeShown(form, true);
        }
    }

    // After an exit whose save failed, a later save that succeeds (the notice's OK) leaves the
    // window open: the failed save's close is never done later.
    void aFailedExitsCloseIsNeverDoneLater()
    {
        Window w(QByteArray("GELESEN OK\r\n300\r\n40\r\n"));
        w.form.show();
        {
            Holder scanner(w.dir, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
            click(w.form.PanExit);
            QTRY_VERIFY_WITH_TIMEOUT(!w.form.MemOK->Lines()->Saving(), patience);
            QCOMPARE(w.errors.messages.size(), 1);
        }
        click(w.form.PanInfo);
        click(w.form.PanOK);
        QVERIFY(!w.form.MemOK->Lines()->Saving());
        QCOMPARE(w.errors.messages.size(), 1);
        QCOMPARE(w.dir.settings(), acknowledgedSettings);
        QCoreApplication::processEvents();
        QVERIFY2(w.form.isVisible(), "the window stays open");
    }

    // The session ends while no save waits: nothing is written, and the window is left as it is.
    void theSessionEndsWithNoSaveWaiting()
    {
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        Window w(old);
        showAt(w.form, 60, 20);
        int tries = 0;
        const SaveFault counted([&tries](SaveStep step) { tries += step == SaveStep::Begun; });
        endSession();
        QCOMPARE(tries, 0);
        QVERIFY(w.errors.messages.isEmpty());
        QCOMPARE(w.dir.settings(), old);
        QCOMPARE(w.form.SessionEndReason(), QString());
    }

    // Folders prepared from outside (locked_folder.sh), where even root may not change what it
    // likes, each holding a settings file of 20 bytes: in one no new file may be made or removed
    // (prepared by a teacher; KWIRLO_LOCKED_FOLDER), so the save writes the file in place, with
    // the 18 bytes of the window at Top 1, Left 1, unless the file is read-only; in the other the
    // file may be neither written nor replaced, and nobody holds it (KWIRLO_IMMUTABLE_FOLDER). A
    // save that cannot pass shows the error box after one try and leaves the file whole.
    void saveInAFolderPreparedFromOutside_data()
    {
        QTest::addColumn<QString>("folderVariable");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("saved");
        QTest::newRow("no new file in the folder, the file may be written")
            << QStringLiteral("KWIRLO_LOCKED_FOLDER") << false << true;
        QTest::newRow("no new file in the folder, the file is read-only")
            << QStringLiteral("KWIRLO_LOCKED_FOLDER") << true << false;
        QTest::newRow("a file nobody holds that the user may not replace")
            << QStringLiteral("KWIRLO_IMMUTABLE_FOLDER") << false << false;
    }
    void saveInAFolderPreparedFromOutside()
    {
        QFETCH(QString, folderVariable);
        QFETCH(bool, readOnly);
        QFETCH(bool, saved);
        const QString folder = qEnvironmentVariable(folderVariable.toLatin1().constData());
        if (folder.isEmpty())
            QSKIP("needs the folders prepared from outside (locked_folder.sh)");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });
        const QString path = QDir(folder).filePath(QStringLiteral("Quobel.ok"));
        const std::wstring file = native(path);
        if (readOnly)
            QVERIFY(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
        const auto writable = qScopeGuard([&file, readOnly] {
            if (readOnly)
                SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        });
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray old = before.readAll();
        before.close();
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        showAt(form, 1, 1);
        int tries = 0;
        const SaveFault counted([&tries](SaveStep step) { tries += step == SaveStep::Begun; });

        click(form.PanExit);
        QVERIFY(!form.MemOK->Lines()->Saving());
        QCOMPARE(tries, 1);
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        if (saved) {
            QVERIFY(errors.messages.isEmpty());
            QVERIFY(!form.isVisible());
            QCOMPARE(after.readAll(), QByteArray("GELESEN OK\r\n1\r\n1\r\n"));
        } else {
            QCOMPARE(errors.messages,
                QStringList {
                    QStringLiteral("Cannot create file %1.").arg(QDir::toNativeSeparators(path))});
            QVERIFY2(form.isVisible(), "a failed save keeps the window open");
            QCOMPARE(after.readAll(), old);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList {QStringLiteral("Quobel.ok")});
    }
};

KWIRLO_TEST_MAIN(TestSystemFiles)
#include "tst_systemfiles_win.moc"
