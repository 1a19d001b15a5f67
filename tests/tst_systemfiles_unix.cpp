#include "Fixture.h"
#include "runtime/Exceptions.h"

#include <QDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(SaveStep)

// The settings file among what only Linux has: named pipes, devices, kernel files, links, other
// users' rights, and saves killed midway by a signal.
class TestSystemFiles : public QObject
{
    Q_OBJECT

private slots:
    // A settings file that is not a plain file is neither waited on (a named pipe without a
    // writer) nor read without end (a device): it counts as unreadable, and the exit's save
    // leaves it as it is. The save is tried only against the test's own stand-ins: a save that
    // followed a link to a device would replace the device itself when run as root.
    void settingsFileThatIsNotAPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saved");
        QTest::newRow("named pipe") << QStringLiteral("pipe") << true;
        QTest::newRow("link to a named pipe") << QStringLiteral("link to pipe") << true;
        QTest::newRow("link to an endless device, loaded only")
            << QStringLiteral("device") << false;
    }

    void settingsFileThatIsNotAPlainFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, saved);
        WorkDir dir;
        const QString pipe = dir.path(kind == QLatin1String("pipe") ? "Quobel.ok" : "pipe");
        if (kind != QLatin1String("device"))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (kind != QLatin1String("pipe")) {
            const QString target = kind == QLatin1String("device") ? "/dev/zero" : pipe;
            QVERIFY(QFile::link(target, dir.settingsPath()));
        }
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        QCOMPARE(errors.messages, cannotOpen(dir));
        verifyNoticeShown(form, true);
        if (!saved)
            return;

        form.show();
        click(form.PanExit);
        QCOMPARE(errors.messages.size(), 2);
        QCOMPARE(errors.messages.last(),
            QStringLiteral("Cannot create file %1.").arg(dir.shownSettingsPath()));
        QVERIFY2(form.isVisible(), "a failed save keeps the window open");
        QVERIFY2(!QFileInfo(pipe).isFile() && !QFileInfo(pipe).isSymLink(), "the pipe is kept");
        QCOMPARE(QFileInfo(dir.settingsPath()).isSymLink(), kind != QLatin1String("pipe"));
    }

    // A file that holds more than it said when it was looked at, as a file that grows meanwhile
    // does, is read no further than the bound and counts as unreadable: a kernel file that says it
    // is empty and holds megabytes stands in for it.
    void settingsFileLargerThanItSays()
    {
        const QString kernelFile = QStringLiteral("/proc/kallsyms");
        QFile probe(kernelFile);
        if (!probe.open(QIODevice::ReadOnly) || probe.size() != 0
            || probe.read((1 << 20) + 1).size() <= (1 << 20))
            QSKIP("no kernel file here that says it is empty and holds more than 1 MiB");
        WorkDir dir;
        QVERIFY(QFile::link(kernelFile, dir.settingsPath()));
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        QCOMPARE(errors.messages, cannotOpen(dir));
        verifyNoticeShown(form, true);
        QCOMPARE(form.MemOK->Lines()->Count(), 0);
    }

    // A settings file that links to a regular file is read through the link, and the save writes
    // the file it links to and keeps the link.
    void settingsFileLinkedToARegularFile()
    {
        WorkDir dir;
        const QString target = dir.path("kept/settings");
        QVERIFY(QDir().mkpath(dir.path("kept")));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GELESEN OK\r\n300\r\n40\r\n");
        file.close();
        QVERIFY(QFile::link(target, dir.settingsPath()));
        ErrorRecorder errors;
        TForm1 form;
        form.Timer1->setEnabled(false);
        verifyNoticeShown(form, false);
        QCOMPARE(QPoint(form.Left(), form.Top()), QPoint(40, 300));
        form.MemOK->Lines()->setStrings(1, QStringLiteral("120"));
        form.show();
        click(form.PanExit);
        QVERIFY(errors.messages.isEmpty());
        QVERIFY2(QFileInfo(dir.settingsPath()).isSymLink(), "the link is kept");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("GELESEN OK\r\n120\r\n40\r\n"));
    }

    // In a folder where no new file may be made but the settings file itself may be written
    // (prepared by a teacher), the save writes the file in place instead of failing.
    void saveWritesInPlaceWhereNoNewFileMayBeMade()
    {
        WorkDir dir(acknowledgedSettings);
        const QString path = dir.settingsPath();
        const auto everyone = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(
            path, everyone | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        const QString folder = dir.folder;
        // the child reaches the folder through the temporary one, which only its owner may enter
        QVERIFY(QFile::setPermissions(dir.dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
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
        QTest::addColumn<SaveStep>("killedAfter");
        QTest::addColumn<bool>("newFile");
        QTest::newRow("after opening") << SaveStep::Opened << false;
        QTest::newRow("after writing, before replacing") << SaveStep::Written << false;
        QTest::newRow("after replacing") << SaveStep::Committed << true;
    }
    void killedSaveLeavesOldOrNew()
    {
        QFETCH(SaveStep, killedAfter);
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
            RetryingSave::setFault([killedAfter](SaveStep step) {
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
};

KWIRLO_TEST_MAIN(TestSystemFiles)
#include "tst_systemfiles_unix.moc"
