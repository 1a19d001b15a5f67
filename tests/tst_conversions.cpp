/*
 * Tests parsing and printing of integers, the seeded random source, and the way from a thrown
 * exception to the text in the error box. Functions ending in _data fill the rows that the test of
 * the same name fetches, one run per row. The random sequence is shared state, so tests seed it
 * before they rely on its values. The error box handler is shared too: an ErrorRecorder collects
 * messages during a test, and the one test that swaps the handler itself puts it back.
 */
#include "Fixture.h"
#include "runtime/Convert.h"
#include "runtime/Exceptions.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// The conversions, the random source and the error report the window relies on.
class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    void strToIntAccepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("all zeros") << "00" << 0;
        QTest::newRow("leading blanks") << "   5" << 5;
        QTest::newRow("plus sign") << "+12" << 12;
        QTest::newRow("minus sign") << "-12" << -12;
        QTest::newRow("blanks before the sign") << "  -3" << -3;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // Written as a subtraction because 2147483648 does not fit in an int, so the plain literal
        // would take a wider type before the minus applied.
        QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
        // Thirteen characters, yet accepted: the limit goes by the value, not by the number of
        // digits.
        QTest::newRow("largest with leading zeros") << "0002147483647" << 2147483647;
    }
    void strToIntAccepts()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(StrToInt(text), value);
    }

    void strToIntRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("sign only") << "-";
        // Blanks are allowed only in front: "   5" parses, "12 " does not.
        QTest::newRow("trailing blank") << "12 ";
        QTest::newRow("blank after sign") << "- 1";
        QTest::newRow("two signs") << "+-1";
        QTest::newRow("letter") << "12a";
        QTest::newRow("tab before") << "\t1";
        QTest::newRow("hex") << "0x10";
        QTest::newRow("one above the range") << "2147483648";
        QTest::newRow("one below the range") << "-2147483649";
        QTest::newRow("far beyond the range") << "99999999999999999999999";
        // Unicode classes both this and the fullwidth form as decimal digits, so a parser built on
        // QChar::isDigit would let them through. Only ASCII digits may count.
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0663));
        QTest::newRow("fullwidth digit") << QString(QChar(0xFF11));
    }
    void strToIntRejects()
    {
        QFETCH(QString, text);
        try {
            StrToInt(text);
            // Reached only when StrToInt returns normally. An exception of another type would not
            // match the handler below and would leave the test.
            QFAIL("accepted");
        } catch (const EConvertError &e) {
            // The message quotes the input unchanged, blanks included, and has no full stop yet;
            // that is added when the message is shown.
            QCOMPARE(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    void intToStr()
    {
        QCOMPARE(IntToStr(0), QStringLiteral("0"));
        QCOMPARE(IntToStr(-17), QStringLiteral("-17"));
        // This is 2^32 - 2, so cutting the argument to 32 bits would print -2.
        QCOMPARE(IntToStr(4294967294LL), QStringLiteral("4294967294"));
    }

    void drawStaysInRangeAndCoversIt()
    {
        // The fixed seed makes the counts below the same on each run, so the tolerance cannot fail
        // by chance.
        RandSeed(7);
        QList<int> seen(6, 0);
        for (int i = 0; i < 6000; ++i) {
            const qint64 value = draw(6);
            // Must come before the count, because a value outside 0 to 5 would index past the
            // list.
            QVERIFY(value >= 0 && value < 6);
            ++seen[int(value)];
        }
        // 6000 draws over six values give about 1000 each, and a count passes from 801 to 1199.
        for (int count : seen)
            QVERIFY2(count > 800 && count < 1200, "draw(6) is far from uniform");
        // 2^31 is one more than an int can hold, so the range has to travel as 64 bits. Widening
        // the 1 first keeps the shift from overflowing.
        const qint64 huge = qint64(1) << 31;
        for (int i = 0; i < 1000; ++i) {
            const qint64 value = draw(huge);
            QVERIFY(value >= 0 && value < huge);
        }
    }

    void drawOfNothingGivesZeroAndAdvances()
    {
        RandSeed(1);
        draw(0);
        const qint64 afterZero = draw(1000000);
        // Replays the sequence with an ordinary first draw in place of draw(0). Equal second
        // values show that draw(0) uses up as much of the sequence as a normal draw.
        RandSeed(1);
        draw(1000000);
        QCOMPARE(draw(1000000), afterZero);

        for (const qint64 n : {qint64(0), qint64(-1), qint64(-2147483648LL)})
            QCOMPARE(draw(n), qint64(0));
    }

    void sameSequenceForTheSameSeed()
    {
        RandSeed(99);
        QList<qint64> first;
        for (int i = 0; i < 20; ++i)
            first << draw(1000);
        RandSeed(99);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(draw(1000), first[i]);
    }

    void errorBoxMessage_data()
    {
        // A full stop is appended only when the last character sorts after it. The full stop is
        // 46, so "!" (33) and "," (44) stay as they are, while "/" (47), digits and letters get
        // one.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter at the end gets a full stop")
            << "'abc' is not a valid integer value"
            << "'abc' is not a valid integer value.";
        QTest::newRow("full stop stays single") << "Done."
                                                << "Done.";
        QTest::newRow("exclamation mark sorts before the full stop") << "Oops!"
                                                                     << "Oops!";
        QTest::newRow("comma sorts before the full stop") << "a,"
                                                          << "a,";
        QTest::newRow("slash sorts after the full stop") << "a/"
                                                         << "a/.";
        QTest::newRow("digit sorts after the full stop") << "file 1"
                                                         << "file 1.";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }
    void errorBoxMessage()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Has to exist before dispatch runs, so that the message lands in its lists.
        ErrorRecorder errors;
        const bool finished = Application::dispatch([&] { throw EConvertError(message); });
        QVERIFY(!finished);
        QCOMPARE(errors.messages, QStringList {shown});
        QCOMPARE(errors.titles, QStringList {QCoreApplication::applicationName()});
    }

    void longMessagesAreCutInTheMiddle_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString start = QStringLiteral("'");
        const QString end = QStringLiteral("' is not a valid integer value.");
        // The quote takes 1 character and the ending 31, which leaves 968 sevens to reach exactly
        // 1000.
        const QString exact = start + QString(1000 - start.size() - end.size(), u'7') + end;
        QTest::newRow("1,000 characters are shown whole") << exact << exact;
        const QString value(5000, u'7');
        // Kept are 499 characters from the start (1 + 498) and 500 from the end (469 + 31). With
        // the ellipsis between them that is 1000 again.
        const QString cut = start + QString(498, u'7') + QChar(0x2026) + QString(469, u'7') + end;
        QTest::newRow("a longer value loses its middle, the full stop stays")
            << start + value + end << cut;
        // Each of these characters takes two QChars, 1200 in all. A start of 499 would end in half
        // a pair, so it shrinks to 498, while the last 500 already begin on a whole pair.
        const QString pairs = QString::fromUtf8("\U0001F600").repeated(600);
        QTest::newRow("no character split in two at the start's cut")
            << pairs << pairs.left(498) + QChar(0x2026) + pairs.right(500);
        // The added full stop makes the length odd, so the last 500 would begin with half a pair
        // and the end shrinks to 499 as well.
        const QString oddEnd = pairs + u'.';
        QTest::newRow("no character split in two at either cut")
            << oddEnd << oddEnd.left(498) + QChar(0x2026) + oddEnd.right(499);
        // The leading quote shifts the pairs by one: 499 from the start is now the quote and 249
        // whole pairs, and only the end has to shrink.
        const QString oddBoth = u'\'' + pairs + u'.';
        QTest::newRow("no character split in two at the end's cut")
            << oddBoth << oddBoth.left(499) + QChar(0x2026) + oddBoth.right(499);
    }
    void longMessagesAreCutInTheMiddle()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(Application::ShownMessage(message), shown);
        QVERIFY(Application::ShownMessage(message).size() <= 1000);
    }

    // The real box, not a recorder: it shows markup from a paste or a file as the text it is.
    void errorBoxShowsPlainText()
    {
        const Application::ErrorBox previous = Application::setErrorBox({});
        const QString markup = QStringLiteral("<b>fett</b><a href=\"https://x.invalid\">Link</a>");
        QString title;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QTimer closer;
        // ShowException blocks while the box is open, so the box is read and closed from a timer
        // started beforehand. The timer repeats, so a tick that finds no message box simply leaves
        // the work to the next one.
        QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                format = box->textFormat();
                box->done(QMessageBox::Ok);
            }
        });
        closer.start(10);
        Application::ShowException(QStringLiteral("'%1' is not a valid integer value").arg(markup));
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the real box in place for later tests.
        Application::setErrorBox(previous);
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(text, QStringLiteral("'%1' is not a valid integer value.").arg(markup));
        QCOMPARE(format, Qt::PlainText);
    }

    void dispatchContainsEveryFailure()
    {
        ErrorRecorder errors;
        QVERIFY(Application::dispatch([] {}));
        QVERIFY(!Application::dispatch([] { throw std::runtime_error("bad thing"); }));
        // A thrown int carries no text, so a fixed message is reported. The successful call above
        // adds none, hence two messages in total.
        QVERIFY(!Application::dispatch([] { throw 42; }));
        QCOMPARE(errors.messages.size(), 2);
        QCOMPARE(errors.messages[0], QStringLiteral("bad thing."));
        QCOMPARE(errors.messages[1], QStringLiteral("Unknown failure."));
    }
};

KWIRLO_TEST_MAIN(TestConversions)
#include "tst_conversions.moc"
