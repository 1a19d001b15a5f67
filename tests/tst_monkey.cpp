#include "Fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// A long seeded random sequence of everything a child can do to the window, checking after every
// step that the window is still in a designed state. KWIRLO_MONKEY_SEED replays a run,
// KWIRLO_MONKEY_STEPS sets its length.
class TestMonkey : public QObject
{
    Q_OBJECT

    struct Field
    {
        TEdit *edit;
        int limit;
        bool pasted = false;
    };

    // Fails the run when one step takes longer than a minute: a hang.
    class Watchdog
    {
    public:
        explicit Watchdog(quint64 seed)
            : thread_([this, seed] {
                using namespace std::chrono;
                auto last = steady_clock::now();
                qint64 seen = -1;
                while (!done_) {
                    std::this_thread::sleep_for(milliseconds(100));
                    if (steps_ != seen) {
                        seen = steps_;
                        last = steady_clock::now();
                    } else if (steady_clock::now() - last > seconds(60)) {
                        std::fprintf(stderr, "monkey: hang at step %lld, seed %llu\n",
                            static_cast<long long>(seen), static_cast<unsigned long long>(seed));
                        std::abort();
                    }
                }
            })
        { }
        ~Watchdog()
        {
            done_ = true;
            thread_.join();
        }
        void step() { ++steps_; }

    private:
        std::atomic<bool> done_ {false};
        std::atomic<qint64> steps_ {0};
        std::thread thread_;
    };

    QRandomGenerator random_;

    int pick(int n) { return int(random_.bounded(n)); }

    QString randomPaste()
    {
        if (pick(2))
            return QString::number(pick(5000));
        switch (pick(8)) {
        case 0:
            return QString::number(random_.generate64());
        case 1:
            return QStringLiteral("2147483648");
        case 2:
            return QStringLiteral("-%1").arg(pick(100000));
        case 3:
            return QStringLiteral(" %1").arg(pick(100));
        case 4:
            return QString(10000, QChar(u'0' + pick(10)));
        case 5: {
            QString text;
            // Latin, Greek and Cyrillic letters, signs and blanks
            for (int i = 0, n = pick(20); i < n; ++i)
                text += QChar(char16_t(0x20 + pick(0x4E0)));
            return text;
        }
        case 6:
            return QStringLiteral("abc");
        default:
            return QString::number(pick(3000));
        }
    }

    void typeRandomKey(QWidget *target)
    {
        struct Key
        {
            int key;
            Qt::KeyboardModifiers modifiers;
            QString text;
        };
        Key k {Qt::Key_unknown, Qt::NoModifier, QString()};
        const int kind = pick(12);
        if (kind < 5) {
            const int digit = pick(10);
            k = {Qt::Key_0 + digit, Qt::NoModifier, QString(QChar(u'0' + digit))};
        } else if (kind == 5) {
            const int letter = pick(26);
            k = {Qt::Key_A + letter, Qt::NoModifier, QString(QChar(u'a' + letter))};
        } else if (kind == 6) {
            const QString signs = QStringLiteral("+-*/.,:; !?\"'äöüßλ");
            k = {Qt::Key_unknown, Qt::NoModifier, QString(signs[pick(signs.size())])};
        } else if (kind == 7) {
            k = {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("😀")};
        } else if (kind == 8) {
            const int letter = pick(26);
            k = {Qt::Key_A + letter, Qt::ControlModifier, QString(QChar(u'a' + letter))};
        } else {
            const Key editing[] = {{Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")},
                {Qt::Key_Delete, Qt::NoModifier, QString()},
                {Qt::Key_Left, Qt::NoModifier, QString()},
                {Qt::Key_Right, Qt::NoModifier, QString()},
                {Qt::Key_Home, Qt::ShiftModifier, QString()},
                {Qt::Key_End, Qt::NoModifier, QString()},
                {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
                {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")},
                {Qt::Key_Insert, Qt::ShiftModifier, QString()}};
            k = editing[pick(int(std::size(editing)))];
        }
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QApplication::sendEvent(target, &release);
    }

    // Sometimes the child knows the answer, or is off by one, and checks it.
    void answerNearlyRight(TForm1 &f)
    {
        bool ok1 = false, ok2 = false;
        const qint64 a = f.PanZahl1->Caption().toLongLong(&ok1);
        const qint64 b = f.PanZahl2->Caption().toLongLong(&ok2);
        const QString sign = f.PanRechArt->Caption();
        if (!ok1 || !ok2 || !f.Edit1->isVisible())
            return;
        qint64 result = sign == QLatin1StringView("+") ? a + b
            : sign == QLatin1StringView("-")           ? a - b
            : sign == QLatin1StringView("x")           ? a * b
                                                       : a / qMax<qint64>(b, 1);
        result += pick(2);
        f.Edit1->setFocus(Qt::MouseFocusReason);
        f.Edit1->selectAll();
        QTest::keyClick(f.Edit1, Qt::Key_Backspace);
        QTest::keyClicks(f.Edit1, QString::number(result));
        if (sign == QLatin1StringView(":") && f.Edit2->isVisible()) {
            f.Edit2->selectAll();
            QTest::keyClick(f.Edit2, Qt::Key_Backspace);
            QTest::keyClicks(f.Edit2, QString::number(a % qMax<qint64>(b, 1)));
        }
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, f.PanTry->geometry().center());
    }

private slots:
    void randomUse()
    {
        const quint64 seed = qEnvironmentVariableIsSet("KWIRLO_MONKEY_SEED")
            ? qgetenv("KWIRLO_MONKEY_SEED").toULongLong()
            : 20261216;
        const int steps = qEnvironmentVariableIsSet("KWIRLO_MONKEY_STEPS")
            ? qEnvironmentVariableIntValue("KWIRLO_MONKEY_STEPS")
            : 30000;
        std::fprintf(
            stderr, "monkey: seed %llu, %d steps\n", static_cast<unsigned long long>(seed), steps);
        random_.seed(seed);
        RandSeed(seed);

        Window w;
        TForm1 &f = w.form;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QList<Field> fields {{f.Edit1, 7}, {f.Edit2, 3}, {f.EdiMax1AddSub, 4}, {f.EdiMax2AddSub, 4},
            {f.EdiMax1MulDiv, 4}, {f.EdiMax2MulDiv, 3}};
        // every panel, the two a child uses most a few times over
        QList<TPanel *> panels = f.findChildren<TPanel *>();
        panels << f.PanNew << f.PanNew << f.PanNew << f.PanTry << f.PanTry << f.PanTry;
        bool newRan = false;
        f.PanNew->setOnClick([&f, &newRan](TObject *sender) {
            newRan = true;
            f.PanNewClick(sender);
        });
        const QList<TPanel *> selectors {f.PanPlus, f.PanMinus, f.PanMult, f.PanDiv, f.PanAll};
        const QRegularExpression digitsOnly(QStringLiteral("^[0-9]*$"));
        const QRegularExpression designedError(
            QStringLiteral("^'.*' is not a valid integer value\\.$"),
            QRegularExpression::DotMatchesEverythingOption);
        bool lastNewFailed = false;
        int tasks = 0;
        int exits = 0;
        QSet<QString> verdictsSeen;

        Watchdog watchdog(seed);
        for (int step = 0; step < steps; ++step) {
            watchdog.step();
            const qsizetype errorsBefore = w.errors.messages.size();
            newRan = false;
            const int action = pick(100);
            if (action < 40) {
                TPanel *panel = panels[pick(int(panels.size()))];
                const QPoint pos = panel->geometry().center();
                if (!QRect(QPoint(), f.windowHandle()->size()).contains(pos))
                    continue;
                QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, pos);
            } else if (action < 75) {
                QList<Field *> visible;
                for (Field &field : fields) {
                    if (field.edit->isVisible())
                        visible << &field;
                }
                if (!visible.isEmpty())
                    typeRandomKey(visible[pick(int(visible.size()))]->edit);
            } else if (action < 77) {
                Field &field = fields[pick(int(fields.size()))];
                QApplication::clipboard()->setText(randomPaste());
                if (pick(4))
                    field.edit->selectAll();
                field.edit->paste();
                field.pasted = true;
            } else if (action < 80) {
                // the child clears a field it pasted into: select to the start, then backspace
                QList<Field *> pasted;
                for (Field &field : fields) {
                    if (field.pasted && field.edit->isVisible())
                        pasted << &field;
                }
                if (!pasted.isEmpty()) {
                    Field &field = *pasted[pick(int(pasted.size()))];
                    field.edit->end(false);
                    QTest::keyClick(field.edit, Qt::Key_Home, Qt::ShiftModifier);
                    QTest::keyClick(field.edit, Qt::Key_Backspace);
                    QCOMPARE(field.edit->Text(), QString());
                    field.pasted = false;
                }
            } else if (action < 83) {
                answerNearlyRight(f);
            } else if (action < 88) {
                f.Timer1Timer(&f);
            } else if (action < 92) {
                f.resize(300 + pick(700), 200 + pick(600));
            } else if (action < 96) {
                f.move(pick(400) - 100, pick(300) - 50);
            } else {
                const QSize size = f.windowHandle()->size();
                QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {},
                    QPoint(pick(size.width()), pick(size.height())));
            }
            // "... UND TSCHÜSS!" closed the window: the child starts the program again
            if (!f.isVisible()) {
                ++exits;
                f.show();
            }
            if (newRan)
                lastNewFailed = w.errors.messages.size() > errorsBefore;
            const bool posed = newRan && !lastNewFailed;
            if (posed) {
                ++tasks;
                fields[0].pasted = false;
                fields[1].pasted = false;
            }

            // exactly one selector highlighted, and Rechenart agrees
            int highlighted = 0;
            for (int i = 0; i < 5; ++i) {
                const bool on = selectors[i]->Color() == clFuchsia;
                QCOMPARE(selectors[i]->BevelOuter(), on ? bvLowered : bvRaised);
                if (on) {
                    ++highlighted;
                    QCOMPARE(f.Rechenart(), i);
                } else {
                    QCOMPARE(selectors[i]->Color(), clSilver);
                }
            }
            QCOMPARE(highlighted, 1);

            const QPair<QString, TColor> verdict {f.PanOut->Caption(), f.PanOut->Color()};
            const QList<QPair<QString, TColor>> verdicts {{"", clMedGray},
                {"Da fehlt noch eine Ansage!", clWhite}, {"RICHTIG !!!", clGreen},
                {"EIN BISSCHEN DANEBEN !", clYellow}, {"LEIDER FALSCH !", clRed}};
            QVERIFY2(verdicts.contains(verdict), qPrintable(verdict.first));
            verdictsSeen << verdict.first;

            const bool division = f.PanRechArt->Caption() == QLatin1StringView(":");
            if (!lastNewFailed) {
                QCOMPARE(f.Edit2->Visible(), division);
                QCOMPARE(f.Label3->Visible(), division);
            }

            if (posed) {
                const QString sign = f.PanRechArt->Caption();
                const bool addSub
                    = sign == QLatin1StringView("+") || sign == QLatin1StringView("-");
                const qint64 max1 = StrToInt((addSub ? f.EdiMax1AddSub : f.EdiMax1MulDiv)->Text());
                const qint64 max2 = StrToInt((addSub ? f.EdiMax2AddSub : f.EdiMax2MulDiv)->Text());
                const qint64 a = StrToInt(f.PanZahl1->Caption());
                const qint64 b = StrToInt(f.PanZahl2->Caption());
                QVERIFY(a >= 0 && a <= qMax<qint64>(max1, 0));
                if (division)
                    QVERIFY(b >= 1 && b <= qMax<qint64>(max2, 1));
                else
                    QVERIFY(b >= 0 && b <= qMax<qint64>(max2, 0));
                if (sign == QLatin1StringView("-"))
                    QVERIFY(b <= a);
            }

            for (const Field &field : fields) {
                if (field.pasted)
                    continue;
                QVERIFY2(digitsOnly.match(field.edit->Text()).hasMatch(),
                    qPrintable(
                        field.edit->objectName() + QStringLiteral(": ") + field.edit->Text()));
                QVERIFY(field.edit->Text().size() <= field.limit);
            }

            for (qsizetype i = errorsBefore; i < w.errors.messages.size(); ++i)
                QVERIFY2(designedError.match(w.errors.messages[i]).hasMatch(),
                    qPrintable(w.errors.messages[i].left(200)));

            if (QTest::currentTestFailed()) {
                std::fprintf(stderr, "monkey: failed at step %d, seed %llu\n", step,
                    static_cast<unsigned long long>(seed));
                return;
            }
        }
        std::fprintf(stderr,
            "monkey: %d tasks posed, %d verdict kinds seen, %lld errors reported, %d exits\n",
            tasks, int(verdictsSeen.size()), static_cast<long long>(w.errors.messages.size()),
            exits);
        QVERIFY(tasks > steps / 200);
        QCOMPARE(verdictsSeen.size(), 5);
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
