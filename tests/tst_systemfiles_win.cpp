#include "Fixture.h"

#include <windows.h>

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
        return QDir(dir.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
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

    // A read-only file is read, but not replaced: after the save has tried again for a moment, the
    // error box says so, the window stays open and the file is whole.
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

        w.form.show();
        click(w.form.PanExit);
        QTRY_VERIFY_WITH_TIMEOUT(!w.form.MemOK->Lines()->Saving(), patience);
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
        form.show();
        form.move(60, 20);
        form.Timer1Timer(&form);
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
};

KWIRLO_TEST_MAIN(TestSystemFiles)
#include "tst_systemfiles_win.moc"
