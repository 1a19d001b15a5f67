/*
 * Drives one TForm1 through a long pseudo-random sequence of clicks, keys, pastes, resizes and
 * moves, and judges what the window shows after the steps. The choices come from a single
 * generator that run() seeds, so the order and number of pick() calls are part of what a seed
 * replays. Each step performs one action, compares an expected verdict if there is one, adds new
 * tasks and verdicts to a hash, and hands the window to checkWindow(). The check macros leave only
 * the function they stand in, so callers ask QTest::currentTestFailed() before going on.
 */
#include "Fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

// A long seeded random sequence of everything a child can do to the window, checking after every
// step that the window is still in a designed state and that a known answer gets its verdict.
// Each run takes a new seed and prints it; KWIRLO_MONKEY_SEED replays a run (the same steps, the
// same tasks), KWIRLO_MONKEY_STEPS sets its length; a run prints a digest of its tasks and
// verdicts.
class TestMonkey : public QObject
{
    Q_OBJECT

    struct Field
    {
        // Points into the current form, so the list must be refilled by attach() whenever the form
        // is replaced.
        TEdit *edit;
        // Longest text checkWindow() accepts: a limit of 3 lets 999 pass and 1000 fail.
        int limit;
        // While set, checkWindow() leaves the field out, because pasted text may be anything.
        // Emptying the field by keys clears it, and so does a new task for the two answer fields.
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
                // Differs from the initial count of 0, so the first pass already takes a fresh
                // time.
                qint64 seen = -1;
                while (!done_) {
                    // Polling bounds the cost of the thread; the destructor may wait about this
                    // long for the loop to notice done_.
                    std::this_thread::sleep_for(milliseconds(100));
                    if (steps_ != seen) {
                        seen = steps_;
                        last = steady_clock::now();
                    } else if (steady_clock::now() - last > seconds(60)) {
                        // std::abort() runs no destructors, so FailureReport stays silent and the
                        // seed has to be printed here.
                        std::fprintf(stderr, "monkey: hang at step %lld, seed %llu\n",
                            static_cast<long long>(seen), static_cast<unsigned long long>(seed));
                        std::abort();
                    }
                }
            })
        { }
        ~Watchdog()
        {
            // Must come before the join: the thread leaves its loop only when it sees this flag.
            done_ = true;
            thread_.join();
        }
        // Called by the test thread and read by the watchdog thread, which is why the count is
        // atomic.
        void step() { ++steps_; }

    private:
        std::atomic<bool> done_ {false};
        std::atomic<qint64> steps_ {0};
        // Declared last on purpose: members are initialised in this order, and the thread reads
        // done_ and steps_ as soon as it starts.
        std::thread thread_;
    };

    QRandomGenerator random_;
    // Position of the latest click in window coordinates; answerNearlyRight() keeps its own click
    // away from it.
    QPoint lastClick_;

    // The click goes to the window and not to a chosen widget, so Qt finds the receiver by
    // position and whatever covers a panel gets the click instead.
    void clickAt(TForm1 &f, QPoint pos)
    {
        lastClick_ = pos;
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, pos);
    }

    // Gives 0 to n - 1, so n must be at least 1. An added or dropped call shifts all later
    // choices, and an old seed then no longer replays its run.
    int pick(int n) { return int(random_.bounded(n)); }

    QString randomPaste()
    {
        // Half of the pastes are plain numbers from 0 to 4999; the rest go mostly for text that is
        // hard to read as a number.
        if (pick(2))
            return QString::number(pick(5000));
        switch (pick(8)) {
        case 0:
            return QString::number(random_.generate64());
        case 1:
            // One more than the largest signed 32-bit integer, 2147483647.
            return QStringLiteral("2147483648");
        case 2:
            return QStringLiteral("-%1").arg(pick(100000));
        case 3:
            return QStringLiteral(" %1").arg(pick(100));
        case 4:
            // pick() runs once here, so the text is one digit repeated 10000 times.
            return QString(10000, QChar(u'0' + pick(10)));
        // The length is 0 to 19, so the text can be empty. The code units run from 0x20 to 0x4FF,
        // below the surrogates, so each one is a character of its own.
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

    // Sends the events straight to the target, which gets them whether or not it has the focus,
    // and sendEvent() returns only after they are handled, so the checks of the same step see
    // their effect. Out of 12 kinds, 5 are digits, 3 are editing keys, and one each is a letter, a
    // sign, an emoji and a Ctrl combination.
    void typeRandomKey(QWidget *target)
    {
        struct Key
        {
            // An int, because Qt::Key_0 + digit is an int sum and no longer a Qt::Key.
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
            // Each of these is a single UTF-16 unit, so an index picks a whole character.
            const QString signs = QStringLiteral("+-*/.,:; !?\"'äöüßλ");
            k = {Qt::Key_unknown, Qt::NoModifier, QString(signs[pick(signs.size())])};
        } else if (kind == 7) {
            // This one takes two UTF-16 units, so it could not be drawn by index from the signs
            // above.
            k = {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("😀")};
        } else if (kind == 8) {
            const int letter = pick(26);
            // Neither this nor Shift+Insert below sets Field::pasted. Whatever such keys do to a
            // field not yet marked, checkWindow() still demands digits within the limit.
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

    // Sometimes the child knows the answer, or is off by one, and checks it. Returns the verdict
    // that answer must get, or nothing where the check cannot be reached or judged.
    QString answerNearlyRight(TForm1 &f)
    {
        // A caption that is not a number leaves its flag false, and the step then ends without
        // typing or clicking.
        bool ok1 = false, ok2 = false;
        const qint64 a = f.PanZahl1->Caption().toLongLong(&ok1);
        const qint64 b = f.PanZahl2->Caption().toLongLong(&ok2);
        const QString sign = f.PanRechArt->Caption();
        if (!ok1 || !ok2 || !f.Edit1->isVisible())
            return QString();
        // Any sign but the first three counts as division. A divisor of 0 is replaced by 1 only to
        // keep the arithmetic defined; the b > 0 test below then drops the verdict.
        qint64 result = sign == QLatin1StringView("+") ? a + b
            : sign == QLatin1StringView("-")           ? a - b
            : sign == QLatin1StringView("x")           ? a * b
                                                       : a / qMax<qint64>(b, 1);
        // Either exact or one too large. For 17 : 5 the child types 3 or 4, and the remainder 2 is
        // right in both cases, so only the quotient decides the verdict.
        const int offBy = pick(2);
        result += offBy;
        const QString remainder = QString::number(a % qMax<qint64>(b, 1));
        f.Edit1->setFocus(Qt::MouseFocusReason);
        // Select and Backspace empty the field by keys, as a child would, and the new digits then
        // go through whatever the field does with typed input.
        f.Edit1->selectAll();
        QTest::keyClick(f.Edit1, Qt::Key_Backspace);
        QTest::keyClicks(f.Edit1, QString::number(result));
        const bool division = sign == QLatin1StringView(":");
        if (division && f.Edit2->isVisible()) {
            f.Edit2->selectAll();
            QTest::keyClick(f.Edit2, Qt::Key_Backspace);
            QTest::keyClicks(f.Edit2, remainder);
        }
        // away from the last click, so the check is no second click of a double-click
        const QPoint centre = f.PanTry->geometry().center();
        // With the last click at the centre the distance is 0, so this one lands 40 pixels to the
        // right; the next answer is then 40 away and may use the centre again.
        const QPoint target
            = (lastClick_ - centre).manhattanLength() > 20 ? centre : centre + QPoint(40, 0);
        // what the fields could not take, and a click that the notice, a disabled check or a
        // window made too small swallows, leave no verdict to expect
        const bool judged = f.Edit1->Text() == QString::number(result)
            && (!division || f.Edit2->Text() == remainder) && f.PanTry->isEnabled()
            && !f.MemInfo->isVisible() && b > 0
            && QRect(QPoint(), f.windowHandle()->size()).contains(target);
        // The click is made even when no verdict can be expected, so unusual states get exercised
        // too. The state was read into judged beforehand, because the click itself may change it.
        if (QRect(QPoint(), f.windowHandle()->size()).contains(target))
            clickAt(f, target);
        if (!judged)
            return QString();
        return offBy == 0 ? QStringLiteral("RICHTIG !!!")
                          : QStringLiteral("EIN BISSCHEN DANEBEN !");
    }

    // On a failed run, says where it failed and how to replay it.
    struct FailureReport
    {
        quint64 seed;
        // A reference, so the destructor prints the step reached and not the one at construction;
        // the counter must be declared before the report.
        const int &step;
        // Runs on every way out of run(), including the returns hidden in the check macros.
        ~FailureReport()
        {
            if (QTest::currentTestFailed())
                std::fprintf(stderr, "monkey: failed at step %d, seed %llu\n", step,
                    static_cast<unsigned long long>(seed));
        }
    };

    // One run of the given length; fills digest with a hash of every task posed and verdict
    // shown, in order, which two runs with one seed share.
    void run(quint64 seed, int steps, QByteArray &digest)
    {
        // Seeding and resetting lastClick_ make a second run with the same seed start alike; a
        // leftover click position could move a later one by 40 pixels.
        random_.seed(seed);
        lastClick_ = QPoint();
        // These helpers are created before the form, so they are in place while it starts and
        // outlive it at the end of the run.
        SeededRandom draws(seed);
        WorkDir dir;
        ErrorRecorder errors;
        auto form = std::make_unique<TForm1>();
        // Ticks by the real clock would fall between different steps on each run. The loop calls
        // Timer1Timer() itself instead.
        form->Timer1->setEnabled(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QString lastShown;

        QList<Field> fields;
        QList<TPanel *> panels;
        bool newRan = false;
        // the window's controls, as the child finds them after each start
        const auto attach = [&](TForm1 &f) {
            // A fresh list also clears the pasted flags. The order matters: run() takes entries 0
            // and 1 as the answer fields. The largest typed product, 9999 x 999 = 9989001, just
            // fits the 7 digits of Edit1.
            fields = {{f.Edit1, 7}, {f.Edit2, 3}, {f.EdiMax1AddSub, 4}, {f.EdiMax2AddSub, 4},
                {f.EdiMax1MulDiv, 4}, {f.EdiMax2MulDiv, 3}};
            // every panel, the two a child uses most a few times over
            panels = f.findChildren<TPanel *>();
            panels << f.PanNew << f.PanNew << f.PanNew << f.PanTry << f.PanTry << f.PanTry;
            // Wraps the normal handler so that the loop knows whether it really ran: a click can
            // be swallowed, and a random click can hit the panel by chance.
            f.PanNew->setOnClick([&f, &newRan](TObject *sender) {
                newRan = true;
                f.PanNewClick(sender);
            });
        };
        attach(*form);
        const QRegularExpression digitsOnly(QStringLiteral("^[0-9]*$"));
        // The quoted part is the rejected input and can hold any characters, so the dot must match
        // line breaks too. For example, 'abc' is not a valid integer value.
        const QRegularExpression designedError(
            QStringLiteral("^'.*' is not a valid integer value\\.$"),
            QRegularExpression::DotMatchesEverythingOption);
        // Keeps its value across steps until the next PanNew click, since the window stays as that
        // click left it.
        bool lastNewFailed = false;
        int tasks = 0;
        int exits = 0;
        int judged = 0;
        QSet<QString> verdictsSeen;

        Watchdog watchdog(seed);
        int step = 0;
        const FailureReport report {seed, step};
        for (; step < steps; ++step) {
            // Taken anew each step, because a restart replaces the form.
            TForm1 &f = *form;
            watchdog.step();
            const qsizetype errorsBefore = errors.messages.size();
            newRan = false;
            QString expected;
            // One draw shares out the actions by percent: 40 panel clicks, 35 keys, 2 pastes, 3
            // clearings, 3 answers, 5 timer ticks, 4 resizes, 4 moves and 4 clicks anywhere.
            const int action = pick(100);
            if (action < 40) {
                TPanel *panel = panels[pick(int(panels.size()))];
                const QPoint pos = panel->geometry().center();
                // A shrunken window can leave the panel's centre outside. The step then counts
                // towards the length but does nothing, and the checks are skipped.
                if (!QRect(QPoint(), f.windowHandle()->size()).contains(pos))
                    continue;
                clickAt(f, pos);
            } else if (action < 75) {
                QList<Field *> visible;
                for (Field &field : fields) {
                    if (field.edit->isVisible())
                        visible << &field;
                }
                if (!visible.isEmpty())
                    typeRandomKey(visible[pick(int(visible.size()))]->edit);
            } else if (action < 77) {
                // Drawn from all the fields, so text can also be pasted into one that is hidden at
                // the moment.
                Field &field = fields[pick(int(fields.size()))];
                QApplication::clipboard()->setText(randomPaste());
                // Three pastes in four replace the text; the others insert into what is there.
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
                    // Puts the cursor at the end without selecting, so that Shift+Home marks the
                    // whole text wherever the cursor was.
                    field.edit->end(false);
                    QTest::keyClick(field.edit, Qt::Key_Home, Qt::ShiftModifier);
                    QTest::keyClick(field.edit, Qt::Key_Backspace);
                    QCOMPARE(field.edit->Text(), QString());
                    field.pasted = false;
                }
            } else if (action < 83) {
                expected = answerNearlyRight(f);
            } else if (action < 88) {
                f.Timer1Timer(&f);
            } else if (action < 92) {
                // From 300 x 200 up to 999 x 799, small enough at times to cut panels off.
                f.resize(300 + pick(700), 200 + pick(600));
            } else if (action < 96) {
                f.move(pick(400) - 100, pick(300) - 50);
            } else {
                const QSize size = f.windowHandle()->size();
                clickAt(f, QPoint(pick(size.width()), pick(size.height())));
            }
            if (!expected.isEmpty()) {
                ++judged;
                QCOMPARE(f.PanOut->Caption(), expected);
            }
            if (newRan)
                lastNewFailed = errors.messages.size() > errorsBefore;
            const bool posed = newRan && !lastNewFailed;
            if (posed) {
                ++tasks;
                // A new task makes the answer fields subject to the digit check again.
                fields[0].pasted = false;
                fields[1].pasted = false;
                hash.addData(
                    QStringLiteral("%1 %2 %3\n")
                        .arg(f.PanZahl1->Caption(), f.PanRechArt->Caption(), f.PanZahl2->Caption())
                        .toUtf8());
            }
            // Only a change is hashed, so the same verdict shown twice in a row counts once.
            if (f.PanOut->Caption() != lastShown) {
                lastShown = f.PanOut->Caption();
                hash.addData(lastShown.toUtf8() + '\n');
            }

            checkWindow(f, fields, lastNewFailed, posed, verdictsSeen);
            if (QTest::currentTestFailed())
                return;
            // Only the messages added by this step are matched; anything other than a rejected
            // number fails the run.
            for (qsizetype i = errorsBefore; i < errors.messages.size(); ++i)
                QVERIFY2(designedError.match(errors.messages[i]).hasMatch(),
                    qPrintable(errors.messages[i].left(200)));

            // "... UND TSCHÜSS!" closed the window: the child starts the program again, and the
            // new window starts from what the old one saved
            if (!f.isVisible()) {
                ++exits;
                // Copied before the old form goes, to compare with what the new one loads.
                const QStringList saved = f.MemOK->Lines()->List();
                // The new form is built before the assignment destroys the old one, so it can only
                // load what was saved at closing. The reference f dangles from here on.
                form = std::make_unique<TForm1>();
                form->Timer1->setEnabled(false);
                form->show();
                attach(*form);
                // Keeps the caption of a fresh window out of the hash.
                lastShown = form->PanOut->Caption();
                QCOMPARE(form->MemOK->Lines()->List(), saved);
            }
        }
        std::fprintf(stderr,
            "monkey: %d tasks posed, %d answers judged, %d verdict kinds seen, %lld errors "
            "reported, %d restarts\n",
            tasks, judged, int(verdictsSeen.size()), static_cast<long long>(errors.messages.size()),
            exits);
        // Short runs, such as the 3000 steps of oneSeedOneRun(), may miss something by chance. At
        // 30000 steps more than 150 tasks and 150 judged answers are required, and all five
        // verdicts of checkWindow(), the empty one included.
        if (steps >= 10000) {
            QVERIFY(tasks > steps / 200);
            QVERIFY(judged > steps / 200);
            QCOMPARE(verdictsSeen.size(), 5);
            QVERIFY(exits > 0);
        }
        // Reached only by a run that passed every check; after a failure the caller's digest stays
        // as it was.
        digest = hash.result().toHex();
    }

    // The designed state after every step: one selector highlighted, a designed verdict, the
    // remainder field for division only, tasks within their bounds, digits in typed fields.
    void checkWindow(TForm1 &f, const QList<Field> &fields, bool lastNewFailed, bool posed,
        QSet<QString> &verdictsSeen)
    {
        const auto selectors = f.SelectorPanels();
        int highlighted = 0;
        for (int i = 0; i < Kind::Count; ++i) {
            const TPanel *selector = selectors[std::size_t(i)];
            const bool on = selector->Color() == clFuchsia;
            QCOMPARE(selector->BevelOuter(), on ? bvLowered : bvRaised);
            if (on) {
                ++highlighted;
                QCOMPARE(f.Rechenart(), i);
            } else {
                QCOMPARE(selector->Color(), clSilver);
            }
        }
        QCOMPARE(highlighted, 1);

        // Caption and colour are compared as a pair, so the right words in a wrong colour fail.
        const QPair<QString, TColor> verdict {f.PanOut->Caption(), f.PanOut->Color()};
        const QList<QPair<QString, TColor>> verdicts {{"", clMedGray},
            {"Da fehlt noch eine Ansage!", clWhite}, {"RICHTIG !!!", clGreen},
            {"EIN BISSCHEN DANEBEN !", clYellow}, {"LEIDER FALSCH !", clRed}};
        QVERIFY2(verdicts.contains(verdict), qPrintable(verdict.first));
        verdictsSeen << verdict.first;

        const bool division = f.PanRechArt->Caption() == QLatin1StringView(":");
        // After a failed new task this comparison rests until a later PanNew click succeeds.
        if (!lastNewFailed) {
            QCOMPARE(f.Edit2->Visible(), division);
            QCOMPARE(f.Label3->Visible(), division);
        }

        if (posed) {
            const QString sign = f.PanRechArt->Caption();
            const bool addSub = sign == QLatin1StringView("+") || sign == QLatin1StringView("-");
            // The maxima are read only in the step that posed the task, because the child may edit
            // them afterwards.
            const qint64 max1 = StrToInt((addSub ? f.EdiMax1AddSub : f.EdiMax1MulDiv)->Text());
            const qint64 max2 = StrToInt((addSub ? f.EdiMax2AddSub : f.EdiMax2MulDiv)->Text());
            const qint64 a = StrToInt(f.PanZahl1->Caption());
            const qint64 b = StrToInt(f.PanZahl2->Caption());
            // A negative maximum, which can be pasted, counts as 0: with -5 the only number
            // allowed is 0. A divisor is at least 1 even when its maximum is 0.
            QVERIFY(a >= 0 && a <= qMax<qint64>(max1, 0));
            if (division)
                QVERIFY(b >= 1 && b <= qMax<qint64>(max2, 1));
            else
                QVERIFY(b >= 0 && b <= qMax<qint64>(max2, 0));
            if (sign == QLatin1StringView("-"))
                QVERIFY(b <= a);
        }

        const QRegularExpression digitsOnly(QStringLiteral("^[0-9]*$"));
        for (const Field &field : fields) {
            if (field.pasted)
                continue;
            // An empty field passes, as the pattern also matches no digits at all.
            QVERIFY2(digitsOnly.match(field.edit->Text()).hasMatch()
                    && field.edit->Text().size() <= field.limit,
                qPrintable(field.edit->objectName() + QStringLiteral(": ") + field.edit->Text()));
        }
    }

    // A new seed each run, so runs together try ever more sequences; printed, so any run replays.
    static quint64 seedFromEnvironment()
    {
        // Static, so both tests of one process share a single seed even when it is drawn at
        // random. Text that is no number gives seed 0.
        static const quint64 seed = qEnvironmentVariableIsSet("KWIRLO_MONKEY_SEED")
            ? qgetenv("KWIRLO_MONKEY_SEED").toULongLong()
            : QRandomGenerator::system()->generate64();
        return seed;
    }

private slots:
    void randomUse()
    {
        const quint64 seed = seedFromEnvironment();
        const int steps = qEnvironmentVariableIsSet("KWIRLO_MONKEY_STEPS")
            ? qEnvironmentVariableIntValue("KWIRLO_MONKEY_STEPS")
            : 30000;
        std::fprintf(
            stderr, "monkey: seed %llu, %d steps\n", static_cast<unsigned long long>(seed), steps);
        QByteArray digest;
        run(seed, steps, digest);
        if (QTest::currentTestFailed())
            return;
        std::fprintf(stderr, "monkey: digest %s\n", digest.constData());
    }

    // A seed replays a run exactly, whatever the clock says at start-up.
    void oneSeedOneRun()
    {
        // One further than randomUse(), so this test walks another sequence.
        const quint64 seed = seedFromEnvironment() + 1;
        QByteArray first, again, other;
        {
            // The block ends the first clock before the second one is set up.
            FixedTimeOfDay clock(1000);
            run(seed, 3000, first);
        }
        FixedTimeOfDay clock(2000);
        if (!QTest::currentTestFailed())
            run(seed, 3000, again);
        if (!QTest::currentTestFailed())
            run(seed + 1, 3000, other);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(again, first);
        // Guards against a digest that would be equal whatever the seed.
        QVERIFY(other != first);
    }
};

KWIRLO_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
