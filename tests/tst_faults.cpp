#include "Fixture.h"
#include "PeakMemory.h"
#include "runtime/Exceptions.h"

#include <QRandomGenerator>

// The settings file under faults: saves that fail midway, and broken, binary or huge files.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void interruptedBetweenWriteAndReplace()
    {
        const QByteArray old("GELESEN OK\r\n300\r\n40\r\n");
        WorkDir dir(old);
        TStrings lines;
        lines.Add(QStringLiteral("new"));
        {
            SaveFault diskFull([](SaveStep step) {
                if (step == SaveStep::Written)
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
        SaveFault blocked([&](SaveStep step) {
            if (step != SaveStep::Written)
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
            QCOMPARE(e.Message(),
                QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path)));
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

    // A file far larger than any settings file is refused unread: memory stays bounded. The file
    // is written a mebibyte at a time, so that the test's own peak stays far below what reading
    // it whole would add.
    void hundredMegabyteFile()
    {
        WorkDir dir(QByteArray("GELESEN OK\r\n300\r\n40\r\n"));
        {
            QFile file(dir.settingsPath());
            QVERIFY(file.open(QIODevice::Append));
            QByteArray lines;
            while (lines.size() < 1024 * 1024)
                lines += QByteArray(98, 'z') + "\r\n";
            for (int mebibyte = 0; mebibyte < 100; ++mebibyte)
                QCOMPARE(file.write(lines), lines.size());
        }
        const long before = peakResidentKiB();
        ErrorRecorder errors;
        TForm1 form;
        QCOMPARE(errors.messages,
            QStringList {QStringLiteral("Cannot open file %1.").arg(dir.shownSettingsPath())});
        QVERIFY(form.MemInfo->Visible());
        const long grownMiB = (peakResidentKiB() - before) / 1024;
        QVERIFY2(grownMiB < 50, qPrintable(QStringLiteral("%1 MiB").arg(grownMiB)));
    }
};

KWIRLO_TEST_MAIN(TestFaults)
#include "tst_faults.moc"
