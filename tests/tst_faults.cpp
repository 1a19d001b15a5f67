#include "Fixture.h"
#include "runtime/Exceptions.h"

#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TSaveStep)

// The settings file under faults: saves killed midway, and broken, binary or huge files.
class TestFaults : public QObject
{
    Q_OBJECT

    static long peakResidentKiB()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

private slots:
    // In a folder where no new file may be made but the settings file itself may be written
    // (prepared by a teacher), the save writes the file in place instead of failing.
    void saveWritesInPlaceWhereNoNewFileMayBeMade()
    {
        WorkDir dir(acknowledgedSettings);
        const QString path = dir.settingsPath();
        const auto everyone = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(
            path, everyone | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        const QString folder = dir.dir.path();
        QVERIFY(QFile::setPermissions(
            folder, everyone | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        const pid_t child = fork();
        if (child == 0) {
            // root may make files anywhere: the child saves as nobody
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            TStrings lines;
            lines.Add(QStringLiteral("GELESEN OK"));
            lines.Add(QStringLiteral("300"));
            lines.Add(QStringLiteral("40"));
            try {
                lines.SaveToFile(path);
            } catch (const Exception &) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(dir.settings(), QByteArray("GELESEN OK\r\n300\r\n40\r\n"));
        QCOMPARE(QDir(folder).entryInfoList(QDir::Files | QDir::Hidden),
            QFileInfoList {QFileInfo(path)});
    }

    // A child process saves and is killed from inside the save, after each of its steps: the
    // file is the old one until the new one has replaced it, and then the new one, whole.
    void killedSaveLeavesOldOrNew_data()
    {
        QTest::addColumn<TSaveStep>("killedAfter");
        QTest::addColumn<bool>("newFile");
        QTest::newRow("after opening") << TSaveStep::Opened << false;
        QTest::newRow("after writing, before replacing") << TSaveStep::Written << false;
        QTest::newRow("after replacing") << TSaveStep::Committed << true;
    }
    void killedSaveLeavesOldOrNew()
    {
        QFETCH(TSaveStep, killedAfter);
        QFETCH(bool, newFile);
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        WorkDir dir(old);
        const QString path = dir.settingsPath();
        TStrings next;
        for (int i = 0; i < 20000; ++i)
            next.Add(QStringLiteral("line %1 of the new settings").arg(i));
        QByteArray fresh;
        for (const QString &line : next.List())
            fresh += line.toLatin1() + "\r\n";

        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            TStrings::setSaveFault([killedAfter](TSaveStep step) {
                if (step == killedAfter)
                    raise(SIGKILL);
            });
            try {
                next.SaveToFile(path);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the save was killed");
        const QByteArray now = dir.settings();
        QCOMPARE(now.size(), (newFile ? fresh : old).size());
        QVERIFY(now == (newFile ? fresh : old));
    }

    void interruptedBetweenWriteAndReplace()
    {
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        WorkDir dir(old);
        TStrings lines;
        lines.Add(QStringLiteral("new"));
        {
            SaveFault diskFull([](TSaveStep step) {
                if (step == TSaveStep::Written)
                    throw EFCreateError(QStringLiteral("disk full"));
            });
            QVERIFY_THROWS_EXCEPTION(EFCreateError, lines.SaveToFile(dir.settingsPath()));
        }
        QCOMPARE(dir.settings(), old);
    }

    // The last step, putting the new file in place of the old one, fails: reported, not hidden.
    void failedReplaceIsReported()
    {
        WorkDir dir("GELESEN OK\r\n300\r\n40\r\n");
        const QString path = dir.settingsPath();
        TStrings lines;
        lines.Add(QStringLiteral("new"));
        // once the new content is written, a folder takes the old file's place: no file can
        // replace a folder that holds something
        SaveFault blocked([&](TSaveStep step) {
            if (step != TSaveStep::Written)
                return;
            QFile::remove(path);
            QDir().mkdir(path);
            QFile inside(path + QStringLiteral("/inside"));
            QVERIFY(inside.open(QIODevice::WriteOnly));
        });
        try {
            lines.SaveToFile(path);
            QFAIL("a save whose replace failed reported success");
        } catch (const EFCreateError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Cannot create file %1").arg(path));
        }
    }

    void brokenFilesStartWithTheDesignedMessages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cut in the middle of a line")
            << QByteArray("GELESEN OK\r\n30") << QStringList();
        QTest::newRow("cut after a CR") << QByteArray("GELESEN OK\r\n300\r") << QStringList();
        QTest::newRow("NUL byte in the top line")
            << QByteArray("GELESEN OK\r\n3\0000\r\n40\r\n", 21)
            << QStringList {QStringLiteral("'3%1' is not a valid integer value.")
                                .arg(QStringLiteral("\u00000"))};
        QTest::newRow("NUL bytes only") << QByteArray(64, '\0') << QStringList();
        // the longest lines a readable file (up to 1 MiB) can hold
        const int longest = (1 << 20) - 32;
        QTest::newRow("1 MiB top line")
            << "GELESEN OK\r\n" + QByteArray(longest, '7') + "\r\n1\r\n"
            << QStringList {"'" + QString(longest, u'7') + "' is not a valid integer value."};
        QTest::newRow("1 MiB line after the position")
            << acknowledgedSettings + QByteArray(longest, 'x') << QStringList();
    }
    void brokenFilesStartWithTheDesignedMessages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, messages);
        Window w(bytes);
        QCOMPARE(w.errors.messages, messages);
        w.form.Timer1Timer(&w.form);
        click(w.form.PanNew);
        QCOMPARE(w.errors.messages, messages);
    }

    void binaryFilesNeverCrash()
    {
        QRandomGenerator random(42);
        for (int round = 0; round < 50; ++round) {
            QByteArray bytes(int(random.bounded(4096)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            if (round % 2)
                bytes.prepend("GELESEN OK\r\n");
            Window w(bytes);
            for (const QString &message : w.errors.messages)
                QVERIFY(message.endsWith(QStringLiteral(" is not a valid integer value.")));
            click(w.form.PanExit);
            TStrings saved;
            saved.LoadFromFile(w.dir.settingsPath());
            QCOMPARE(saved.List(), w.form.MemOK->Lines()->List());
        }
    }

    // A file far larger than any settings file is refused unread: memory stays bounded.
    void hundredMegabyteFile()
    {
        QByteArray bytes("GELESEN OK\r\n300\r\n40\r\n");
        const QByteArray line = QByteArray(98, 'z') + "\r\n";
        while (bytes.size() < 100 * 1024 * 1024)
            bytes += line;
        WorkDir dir(bytes);
        bytes.clear();
        bytes.squeeze();
        const long before = peakResidentKiB();
        ErrorRecorder errors;
        TForm1 form;
        QCOMPARE(errors.messages,
            QStringList {QStringLiteral("Cannot open file %1.").arg(dir.settingsPath())});
        QVERIFY(form.MemInfo->Visible());
        const long grownMiB = (peakResidentKiB() - before) / 1024;
        QVERIFY2(grownMiB < 50, qPrintable(QStringLiteral("%1 MiB").arg(grownMiB)));
    }
};

KWIRLO_TEST_MAIN(TestFaults)
#include "tst_faults.moc"
