/*
 * Poses arithmetic tasks on the form, answers them and compares captions, colours, visibility and
 * reported messages with the expected ones. Qt Test runs the private slots in turn; a slot ending
 * in _data fills the rows its partner reads with QFETCH, so column names and types must agree in
 * both. The usual path is to build a fresh Window, pick a kind, set bounds, click PanNew to draw a
 * task, fill Edit1 and Edit2, and click PanTry for a verdict in PanOut. Where exact draws matter,
 * a ScriptedRandom set up before the click on PanNew supplies them and records the requested
 * ranges in asked.
 */
#include "Fixture.h"

#include <QSet>

#include <optional>
#include <span>

// Choosing the kind of task, posing tasks and judging answers, through the real window.
class TestExercise : public QObject
{
    Q_OBJECT

    static TPanel *selector(TForm1 &form, int code)
    {
        // The kind codes index the panels: 0 is +, 1 is -, 2 is x, 3 is : and 4 is mixed. The
        // caller must stay within 0 to 4, because the cast turns a negative code into a huge
        // index.
        return form.SelectorPanels()[std::size_t(code)];
    }

    // The list must hold four texts in the order first and second bound for + and -, then first
    // and second bound for x and :. The texts go in unchecked, so tests can also enter bounds such
    // as "abc" or an empty string and watch what PanNew makes of them.
    static void setBounds(TForm1 &form, const QStringList &bounds)
    {
        form.EdiMax1AddSub->setText(bounds[0]);
        form.EdiMax2AddSub->setText(bounds[1]);
        form.EdiMax1MulDiv->setText(bounds[2]);
        form.EdiMax2MulDiv->setText(bounds[3]);
    }

    // Joins the three task panels with single blanks, so the operands 3 and 4 with a plus read "3
    // + 4". The text comes from what the window shows, not from the selected kind, which may have
    // changed since the task was posed.
    static QString task(const TForm1 &form)
    {
        return form.PanZahl1->Caption() + u' ' + form.PanRechArt->Caption() + u' '
            + form.PanZahl2->Caption();
    }

private slots:
    // Fixes the state before any click. Addition counts as selected, the remainder field and its
    // label are hidden, and the check button is disabled because there is no task to judge yet.
    void startState()
    {
        Window w;
        TForm1 &f = w.form;
        QCOMPARE(f.Rechenart(), 0);
        QVERIFY(!f.PanTry->Enabled());
        QCOMPARE(f.PanPlus->BevelOuter(), bvLowered);
        // A std::span does not own its elements, so the panels are kept in a local variable that
        // outlives the loop.
        const auto selectors = f.SelectorPanels();
        // Skips index 0, PanPlus, which starts lowered as the selected kind and would fail the
        // check for a raised bevel.
        for (TPanel *p : std::span(selectors).subspan(1)) {
            QCOMPARE(p->Color(), clSilver);
            QCOMPARE(p->BevelOuter(), bvRaised);
        }
        for (TPanel *p : {f.PanZahl1, f.PanRechArt, f.PanZahl2}) {
            QCOMPARE(p->Caption(), QString());
            QCOMPARE(p->Color(), clAqua);
        }
        QCOMPARE(f.PanOut->Color(), clMedGray);
        QCOMPARE(f.PanOut->Caption(), QString());
        QCOMPARE(f.Edit1->Color(), clCream);
        QCOMPARE(f.Edit2->Color(), clCream);
        QVERIFY(!f.Edit2->Visible());
        QVERIFY(!f.Label3->Visible());
        for (TEdit *e : {f.EdiMax1AddSub, f.EdiMax2AddSub, f.EdiMax1MulDiv, f.EdiMax2MulDiv}) {
            QCOMPARE(e->Text(), QStringLiteral("10"));
            QCOMPARE(e->Color(), clWindow);
        }
        QCOMPARE(f.PanNew->Caption(), QStringLiteral("NEUE AUFGABE"));
        QCOMPARE(f.PanNew->Color(), clLime);
        QCOMPARE(f.PanTry->Caption(), QStringLiteral("RICHTIG ?"));
        QCOMPARE(f.PanTry->Color(), clYellow);
        QCOMPARE(f.PanExit->Caption(), QStringLiteral("... UND TSCHÜSS!"));
        QCOMPARE(f.PanExit->Color(), clPurple);
        QCOMPARE(f.PanOK->Caption(), QStringLiteral("OK"));
        QCOMPARE(f.PanOK->Color(), clMaroon);
        QCOMPARE(f.PanInfo->Caption(), QStringLiteral("INFO-FELD ANZEIGEN"));
        QCOMPARE(f.PanInfo->Color(), clBlack);
        QCOMPARE(f.MemInfo->Color(), clYellow);
        QVERIFY(f.MemInfo->isReadOnly());
        QVERIFY(!f.MemOK->Visible());
        // No message may be reported while the window is being built, so later tests can compare
        // the list of messages exactly.
        QVERIFY(w.errors.messages.isEmpty());
    }

    // A click on the disabled PanTry must do nothing at all: no verdict, not even the one for a
    // missing answer, and no reported error. The first click on PanNew then enables it.
    void checkIsDisabledUntilTheFirstTask()
    {
        Window w;
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QString());
        QCOMPARE(w.form.PanOut->Color(), clMedGray);
        QVERIFY(w.errors.messages.isEmpty());
        click(w.form.PanNew);
        QVERIFY(w.form.PanTry->Enabled());
    }

    // The clicks column lists kind codes in click order, and code is the one that must remain
    // selected. The last click decides, so 3 followed by 4 ends at 4.
    void selector_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("code");
        QTest::newRow("x") << QList<int> {2} << 2;
        QTest::newRow(": then + - x :") << QList<int> {3, 4} << 4;
        QTest::newRow("every panel, back to +") << QList<int> {1, 2, 3, 4, 0} << 0;
        // Clicking the selected panel a second time must not switch it off; after 1 and 1 the
        // selection is still 1.
        QTest::newRow("the highlighted one again") << QList<int> {1, 1} << 1;
    }
    void selector()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, code);
        Window w;
        for (int c : clicks)
            click(selector(w.form, c));
        QCOMPARE(w.form.Rechenart(), code);
        // Checking all five panels proves that the earlier selection was cleared as well. Colour
        // and bevel have to change together, although Rechenart reads just the colour.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(selector(w.form, i)->Color(), i == code ? clFuchsia : clSilver);
            QCOMPARE(selector(w.form, i)->BevelOuter(), i == code ? bvLowered : bvRaised);
        }
    }

    // A double-click as a real mouse gives it: a press and release, then the second press as a
    // double-click event, delivered to whatever lies under the pointer after the first click.
    void doubleClickCountsAsOneClick_data()
    {
        // The columns are the starting state of the notice, the point hit in window coordinates,
        // whether MemInfo shows afterwards, the number of draws, and the settings file expected at
        // the end. The points depend on the form's layout and have to follow it when panels move.
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("noticeAfter");
        QTest::addColumn<int>("draws");
        QTest::addColumn<QByteArray>("file");
        // The first click makes the OK panel disappear, which leaves the exit button under the
        // pointer. If the second press counted as a click there, the form would close.
        QTest::newRow("OK, the exit button beneath is not clicked")
            << false << QPoint(596, 404) << false << 0 << acknowledgedSettings;
        // Here the first click brings up the notice together with its OK panel at the same spot. A
        // second click would dismiss the notice at once, so noticeAfter being true is the proof.
        QTest::newRow("INFO-FELD ANZEIGEN, the OK beneath is not clicked")
            << true << QPoint(596, 420) << true << 0 << QByteArray("GELESEN OK\r\n");
        // One addition task takes two draws, one for each operand. Four entries in asked would
        // mean that the second press had posed another task.
        QTest::newRow("NEUE AUFGABE poses one task")
            << true << QPoint(116, 384) << false << 2 << QByteArray("GELESEN OK\r\n");
    }
    void doubleClickCountsAsOneClick()
    {
        QFETCH(bool, acknowledged);
        QFETCH(QPoint, at);
        QFETCH(bool, noticeAfter);
        QFETCH(int, draws);
        QFETCH(QByteArray, file);
        // Without the acknowledgement the Window starts with no settings content, so the notice is
        // waiting for its OK. The other rows start with the content they also expect at the end.
        Window w(acknowledged ? std::optional<QByteArray>("GELESEN OK\r\n") : std::nullopt);
        ScriptedRandom random;
        w.form.show();
        // The events go to the native window, which exists once the form is shown, so the test
        // waits until it is exposed before it clicks.
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        // The target is the window and not a widget, so Qt looks up the receiver for the events by
        // position. Sending them straight to a panel would miss the case where another panel has
        // appeared under the pointer.
        QTest::mouseDClick(w.form.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY2(w.form.isVisible(), "the program goes on");
        QCOMPARE(w.form.MemInfo->Visible(), noticeAfter);
        QCOMPARE(random.asked.size(), draws);
        QCOMPARE(w.dir.settings(), file);
    }

    // A panel clicks only when the left button is pressed and released inside it.
    void panelClicksOnlyForALeftPressAndReleaseInside_data()
    {
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<bool>("clicked");
        // Both points are relative to the panel that receives the events; the negative x of the
        // second one lies to the left of its edge.
        const QPoint inside(20, 20);
        const QPoint outside(-20, 20);
        QTestEventList leftClick;
        leftClick.addMousePress(Qt::LeftButton, {}, inside);
        leftClick.addMouseRelease(Qt::LeftButton, {}, inside);
        QTest::newRow("left press and release inside") << leftClick << true;
        QTestEventList releasedOutside;
        releasedOutside.addMousePress(Qt::LeftButton, {}, inside);
        releasedOutside.addMouseRelease(Qt::LeftButton, {}, outside);
        QTest::newRow("released outside") << releasedOutside << false;
        QTestEventList releaseOnly;
        releaseOnly.addMouseRelease(Qt::LeftButton, {}, inside);
        QTest::newRow("release without a press") << releaseOnly << false;
        QTestEventList otherRelease;
        otherRelease.addMousePress(Qt::LeftButton, {}, inside);
        otherRelease.addMouseRelease(Qt::RightButton, {}, inside);
        QTest::newRow("right release after a left press") << otherRelease << false;
        QTestEventList rightClick;
        rightClick.addMousePress(Qt::RightButton, {}, inside);
        rightClick.addMouseRelease(Qt::RightButton, {}, inside);
        QTest::newRow("right button") << rightClick << false;
        QTestEventList rightThenLeft;
        rightThenLeft.addMousePress(Qt::RightButton, {}, inside);
        rightThenLeft.addMouseRelease(Qt::LeftButton, {}, inside);
        QTest::newRow("left release after a right press") << rightThenLeft << false;
    }
    void panelClicksOnlyForALeftPressAndReleaseInside()
    {
        QFETCH(QTestEventList, events);
        QFETCH(bool, clicked);
        Window w;
        int clicks = 0;
        // A counting handler makes the click itself visible, so the result does not depend on what
        // PanMult does to the form.
        w.form.PanMult->setOnClick([&clicks](TObject *) { ++clicks; });
        // All recorded events are delivered to PanMult, even the release outside it. That matches
        // a real mouse, which stays grabbed by the widget where the button went down.
        events.simulate(w.form.PanMult);
        QCOMPARE(clicks, clicked ? 1 : 0);
    }

    // Sets up states that ordinary clicks do not produce, to pin down how the selection is read.
    // With no panel highlighted the answer is 0, the same as for addition, so 0 alone does not
    // prove that PanPlus is lit.
    void rechenartReadsOnlyTheColour()
    {
        Window w;
        w.form.ButtonsClear();
        QCOMPARE(w.form.Rechenart(), 0);
        // With panels 2 and 3 both in fuchsia the higher code is returned. The lowered PanPlus
        // does not count, because its colour is still silver.
        w.form.PanMult->setColor(clFuchsia);
        w.form.PanDiv->setColor(clFuchsia);
        w.form.PanPlus->setBevelOuter(bvLowered);
        QCOMPARE(w.form.Rechenart(), 3);
        // Codes outside 0 to 4 must leave the selection as it is. PanAll staying silver shows that
        // 7 is not cut down to the last panel.
        w.form.ButtonSet(7);
        w.form.ButtonSet(-1);
        QCOMPARE(w.form.PanAll->Color(), clSilver);
        QCOMPARE(w.form.Rechenart(), 3);
    }

    // PanOutClear has to reset both colour and caption after a verdict. Meldung with the unknown
    // code -1 must then leave the cleared panel neutral.
    void panOutClearResetsAVerdict()
    {
        Window w;
        w.form.Meldung(5);
        QCOMPARE(w.form.PanOut->Color(), clRed);
        w.form.PanOutClear();
        QCOMPARE(w.form.PanOut->Color(), clMedGray);
        QCOMPARE(w.form.PanOut->Caption(), QString());
        w.form.Meldung(-1);
        QCOMPARE(w.form.PanOut->Color(), clMedGray);
        QCOMPARE(w.form.PanOut->Caption(), QString());
    }

    // Bounds are AddSub 1, AddSub 2, MulDiv 1, MulDiv 2.
    void taskFromScriptedDraws_data()
    {
        // The script column holds the values handed out and asked holds the ranges requested, in
        // the same order. A bound n is requested as n + 1 so that n itself can be drawn: bound 10
        // asks for 11. The ranges are 64 bits wide because the largest bound plus one does not fit
        // in an int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("bounds");
        QTest::addColumn<QList<qint64>>("script");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::addColumn<QString>("task");
        const QStringList tens {"10", "10", "10", "10"};
        QTest::newRow("addition") << 0 << tens << QList<qint64> {3, 4} << QList<qint64> {11, 11}
                                  << "3 + 4";
        QTest::newRow("addition 0 + 0")
            << 0 << tens << QList<qint64> {0, 0} << QList<qint64> {11, 11} << "0 + 0";
        // The second range depends on the first result, which keeps the difference from going
        // below zero. After drawing 3 the bound 9999 shrinks to 3, and 3 + 1 = 4 is asked for.
        QTest::newRow("subtraction, second bound cut to the first operand")
            << 1 << QStringList {"10", "9999", "10", "10"} << QList<qint64> {3, 2}
            << QList<qint64> {11, 4} << "3 - 2";
        // The smaller of the first operand and the second bound applies. With 40 drawn and a bound
        // of 20 the request is 20 + 1 = 21.
        QTest::newRow("subtraction, second bound below the first operand")
            << 1 << QStringList {"50", "20", "10", "10"} << QList<qint64> {40, 20}
            << QList<qint64> {51, 21} << "40 - 20";
        QTest::newRow("multiplication uses the x : bounds")
            << 2 << QStringList {"10", "10", "12", "30"} << QList<qint64> {12, 29}
            << QList<qint64> {13, 31} << "12 x 29";
        // A division draws the dividend, then a coin from a range of 2, then the divisor. Coin 0
        // keeps the dividend, so the draws 5, 0 and 3 give 5 : 3.
        QTest::newRow("division, coin 0")
            << 3 << tens << QList<qint64> {5, 0, 3} << QList<qint64> {11, 2, 11} << "5 : 3";
        // Coin 1 inserts one more draw over the distance from the dividend to its bound, 10 - 5 =
        // 5. The drawn 4 is added to make 9, and the divisor 7 comes last.
        QTest::newRow("division, coin 1 raises the dividend below the bound")
            << 3 << tens << QList<qint64> {5, 1, 4, 7} << QList<qint64> {11, 2, 5, 11} << "9 : 7";
        // The divisor is requested again from the same range until it is not zero. The two zeros
        // after the coin are thrown away, which accounts for three requests of 11 at the end.
        QTest::newRow("division, a zero divisor is drawn again")
            << 3 << tens << QList<qint64> {5, 0, 0, 0, 4} << QList<qint64> {11, 2, 11, 11, 11}
            << "5 : 4";
        // The dividend 10 already equals its bound, so the distance is 0 and the raise is
        // requested with range 0. The request still happens and uses up one value of the script.
        QTest::newRow("division, raise from the bound itself draws 0")
            << 3 << tens << QList<qint64> {10, 1, 0, 2} << QList<qint64> {11, 2, 0, 11} << "10 : 2";
        // A bound of 00 could yield nothing but zero, so drawing again would go on forever. The
        // divisor is set to 1 with no request, and asked ends after the coin.
        QTest::newRow("division, divisor bound 00 gives divisor 1 without waiting")
            << 3 << QStringList {"10", "10", "10", "00"} << QList<qint64> {6, 0}
            << QList<qint64> {11, 2} << "6 : 1";
        // Bound -5 asks for -5 + 1 = -4 and, with coin 1 and dividend 0, for -5 - 0 = -5 as the
        // raise. The divisor bound -3 is below 1, so the divisor becomes 1 without a draw.
        QTest::newRow("division, pasted negative bounds")
            << 3 << QStringList {"10", "10", "-5", "-3"} << QList<qint64> {0, 1, 0}
            << QList<qint64> {-4, 2, -5} << "0 : 1";
        // The mixed kind takes one extra draw from a range of 4, whose result is the kind code.
        // The value 2 selects x, and the two operands follow as usual.
        QTest::newRow("mixed draws its kind first")
            << 4 << tens << QList<qint64> {2, 3, 4} << QList<qint64> {4, 11, 11} << "3 x 4";
        QTest::newRow("mixed division")
            << 4 << tens << QList<qint64> {3, 5, 0, 2} << QList<qint64> {4, 11, 2, 11} << "5 : 2";
        // The request 2147483647 + 1 = 2147483648 has to be computed in 64 bits; in an int the
        // addition would overflow.
        QTest::newRow("largest pasted bounds do not overflow")
            << 0 << QStringList {"2147483647", "2147483647", "10", "10"}
            << QList<qint64> {2147483647, 2147483647} << QList<qint64> {2147483648LL, 2147483648LL}
            << "2147483647 + 2147483647";
    }
    void taskFromScriptedDraws()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, bounds);
        QFETCH(QList<qint64>, script);
        QFETCH(QList<qint64>, asked);
        QFETCH(QString, task);
        Window w;
        click(selector(w.form, kind));
        setBounds(w.form, bounds);
        // Installed after the bounds are set and just before the draw, so asked contains exactly
        // the requests made for this task.
        ScriptedRandom random(script);
        click(w.form.PanNew);
        QCOMPARE(random.asked, asked);
        // The qualified name is needed because the fetched variable task hides the static method
        // of the same name.
        QCOMPARE(TestExercise::task(w.form), task);
        // Decides by the sign in the expected text and not by the kind, so the mixed rows are
        // covered too: code 4 may or may not end in a division.
        const bool division = task.contains(u':');
        QCOMPARE(w.form.Edit2->Visible(), division);
        QCOMPARE(w.form.Label3->Visible(), division);
        QVERIFY(w.errors.messages.isEmpty());
    }

    // A bound text with fewer than two characters is replaced by 9, whatever the character is.
    // Addition is selected in these rows, so asked reflects just the first two fields, while after
    // shows that all four are repaired.
    void boundRepair_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::newRow("empty and one digit become 9") << QStringList {"", "5", "0",
            "9"} << QStringList {"9", "9", "9", "9"} << QList<qint64> {10, 10};
        // The test is for length and not for value, so 05 and 00 survive. They are requested as 5
        // + 1 = 6 and 0 + 1 = 1.
        QTest::newRow("two characters stay")
            << QStringList {"05", "00", "10", "99"} << QStringList {"05", "00", "10", "99"}
            << QList<qint64> {6, 1};
        QTest::newRow("the second bound for x and : alone, one digit") << QStringList {"12", "34",
            "56", "7"} << QStringList {"12", "34", "56", "9"} << QList<qint64> {13, 35};
        QTest::newRow("the second bound for x and : alone, empty") << QStringList {"12", "34", "56",
            ""} << QStringList {"12", "34", "56", "9"} << QList<qint64> {13, 35};
        // Neither x nor a lone minus sign is a number, yet no error is reported, because the
        // repair runs before the conversion. Swapping the two steps would make this row fail.
        QTest::newRow("a pasted one-character text is repaired before it is converted")
            << QStringList {"x", "-", "1", "12"} << QStringList {"9", "9", "9", "12"}
            << QList<qint64> {10, 10};
    }
    void boundRepair()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QList<qint64>, asked);
        Window w;
        setBounds(w.form, before);
        ScriptedRandom random;
        click(w.form.PanNew);
        // The repaired text is written back into the fields, so the user sees the bound that was
        // really applied.
        QCOMPARE((QStringList {w.form.EdiMax1AddSub->Text(), w.form.EdiMax2AddSub->Text(),
                     w.form.EdiMax1MulDiv->Text(), w.form.EdiMax2MulDiv->Text()}),
            after);
        QCOMPARE(random.asked, asked);
        QVERIFY(w.errors.messages.isEmpty());
    }

    // Both texts are longer than one character and therefore escape the repair. They stay harmless
    // as long as addition is selected, since PanNew converts just the pair of bounds that belongs
    // to the selected kind.
    void onlyTheKindsBoundsAreConverted()
    {
        Window w;
        w.form.EdiMax1MulDiv->setText(QStringLiteral("abc"));
        w.form.EdiMax2MulDiv->setText(QStringLiteral("1 2"));
        ScriptedRandom random({4, 5});
        click(w.form.PanNew);
        QVERIFY(w.errors.messages.isEmpty());
        QCOMPARE(task(w.form), QStringLiteral("4 + 5"));
    }

    // Follows PanNew up to the point where a conversion fails. A solved addition with a green
    // verdict comes first, so that it shows which parts were reset and which were kept.
    void failingBoundLeavesThePreviousTask()
    {
        Window w;
        ScriptedRandom random({4, 5});
        click(w.form.PanNew);
        w.form.Edit1->setText(QStringLiteral("9"));
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Color(), clGreen);

        w.form.EdiMax1MulDiv->setText(QStringLiteral("abc"));
        click(w.form.PanDiv);
        click(w.form.PanNew);
        QCOMPARE(
            w.errors.messages, QStringList {QStringLiteral("'abc' is not a valid integer value.")});
        // the steps before the conversion took effect, the task panels did not change
        QCOMPARE(w.form.PanOut->Color(), clMedGray);
        QCOMPARE(w.form.PanOut->Caption(), QString());
        QCOMPARE(w.form.Edit1->Text(), QString());
        // The field for the remainder is already shown for the newly selected division, although
        // the task on display is still the old addition.
        QVERIFY(w.form.Edit2->Visible());
        QVERIFY(w.form.Label3->Visible());
        QCOMPARE(task(w.form), QStringLiteral("4 + 5"));
        // Still the two draws of the first task: the bounds are converted before any number is
        // requested.
        QCOMPARE(random.asked.size(), 2);
    }

    // Complements the scripted rows with the real generator. It checks the limits of the operands
    // and also that all values within them can occur.
    void rangesOfEveryKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("bounds");
        QTest::newRow("addition") << 0 << QStringList {"10", "10", "10", "10"};
        QTest::newRow("subtraction, large second bound")
            << 1 << QStringList {"10", "9999", "10", "10"};
        QTest::newRow("multiplication") << 2 << QStringList {"10", "10", "12", "20"};
        QTest::newRow("division") << 3 << QStringList {"10", "10", "10", "10"};
        QTest::newRow("division, divisor bound 1") << 3 << QStringList {"10", "10", "20", "01"};
    }
    void rangesOfEveryKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, bounds);
        Window w;
        // The fixed seed makes the run repeatable, so a failure can be reproduced.
        RandSeed(2024);
        click(selector(w.form, kind));
        setBounds(w.form, bounds);
        // Kinds 0 and 1 read the first pair of bounds, kinds 2 and 3 the second pair.
        const bool addSub = kind < 2;
        const int max1 = bounds[addSub ? 0 : 2].toInt();
        const int max2 = bounds[addSub ? 1 : 3].toInt();
        QSet<int> firsts, seconds;
        // At most 21 different values are expected per operand, so with 3000 tasks a missing value
        // points to a wrong range and not to bad luck.
        for (int i = 0; i < 3000; ++i) {
            click(w.form.PanNew);
            const int a = w.form.PanZahl1->Caption().toInt();
            const int b = w.form.PanZahl2->Caption().toInt();
            QVERIFY(a >= 0 && a <= max1);
            QVERIFY(b >= 0 && b <= max2);
            if (kind == 1)
                QVERIFY2(b <= a, "subtraction below zero");
            if (kind == 3)
                QVERIFY(b >= 1);
            firsts << a;
            seconds << b;
        }
        // Zero is a possible first operand, so a bound of 10 gives 11 different values. A range
        // that is too short by one shows up here, whereas the limit checks in the loop would let
        // it pass.
        QCOMPARE(firsts.size(), max1 + 1);
        // Divisors start at 1, which leaves max2 values. For subtraction the first operand caps
        // the second, so bounds 10 and 9999 give 10 + 1 = 11 values; the other kinds give max2 +
        // 1.
        QCOMPARE(seconds.size(), kind == 3 ? max2 : kind == 1 ? qMin(max1, max2) + 1 : max2 + 1);
        QVERIFY(w.errors.messages.isEmpty());
    }

    // The visibility of the remainder field has to follow the sign that was drawn, while Rechenart
    // stays at 4. The set at the end confirms that all four signs turned up, without which the
    // checks in the loop could pass by seeing one sign alone.
    void mixedTasksShowTheRemainderOnlyForDivision()
    {
        Window w;
        RandSeed(5);
        click(w.form.PanAll);
        QSet<QString> signs;
        for (int i = 0; i < 200; ++i) {
            click(w.form.PanNew);
            const QString sign = w.form.PanRechArt->Caption();
            signs << sign;
            QCOMPARE(w.form.Edit2->Visible(), sign == QStringLiteral(":"));
            QCOMPARE(w.form.Label3->Visible(), sign == QStringLiteral(":"));
            QCOMPARE(w.form.Rechenart(), 4);
        }
        QCOMPARE(signs, (QSet<QString> {"+", "-", "x", ":"}));
    }

    void newTaskClearsAnswersAndRemainderField()
    {
        Window w;
        // The first three values make 7 : 2 with coin 0, whose solution is 3 remainder 1. The last
        // two are the operands of the addition that follows.
        ScriptedRandom random({7, 0, 2, 1, 1});
        click(w.form.PanDiv);
        click(w.form.PanNew);
        w.form.Edit1->setText(QStringLiteral("3"));
        w.form.Edit2->setText(QStringLiteral("1"));
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QStringLiteral("RICHTIG !!!"));
        // Selecting another kind leaves the posed task alone; the remainder field disappears with
        // the next click on PanNew and not before.
        click(w.form.PanPlus);
        QCOMPARE(task(w.form), QStringLiteral("7 : 2"));
        QVERIFY2(w.form.Edit2->Visible(), "a new selection does not touch the task");
        click(w.form.PanNew);
        QVERIFY(!w.form.Edit2->Visible());
        QVERIFY(!w.form.Label3->Visible());
        QCOMPARE(w.form.Edit1->Text(), QString());
        QCOMPARE(w.form.Edit2->Text(), QString());
        QCOMPARE(w.form.PanOut->Caption(), QString());
        QCOMPARE(w.form.PanOut->Color(), clMedGray);
    }

    // An answer off by exactly one is near, a larger miss is wrong. A division has two answers,
    // and near then requires one of them to be right and the other off by one. An empty field that
    // the task needs leads to the message about a missing answer instead of a verdict.
    void verdict_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("e1");
        QTest::addColumn<QString>("e2");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<TColor>("color");
        const QString right = QStringLiteral("RICHTIG !!!");
        const QString near = QStringLiteral("EIN BISSCHEN DANEBEN !");
        const QString wrong = QStringLiteral("LEIDER FALSCH !");
        const QString missing = QStringLiteral("Da fehlt noch eine Ansage!");
        QTest::newRow("7 + 5 = 12") << "7"
                                    << "+"
                                    << "5"
                                    << "12"
                                    << "" << right << clGreen;
        QTest::newRow("7 + 5, 13") << "7"
                                   << "+"
                                   << "5"
                                   << "13"
                                   << "" << near << clYellow;
        QTest::newRow("7 + 5, 11") << "7"
                                   << "+"
                                   << "5"
                                   << "11"
                                   << "" << near << clYellow;
        QTest::newRow("7 + 5, 20") << "7"
                                   << "+"
                                   << "5"
                                   << "20"
                                   << "" << wrong << clRed;
        QTest::newRow("7 + 5, leading zeros") << "7"
                                              << "+"
                                              << "5"
                                              << "0012"
                                              << "" << right << clGreen;
        QTest::newRow("9 - 4 = 5") << "9"
                                   << "-"
                                   << "4"
                                   << "5"
                                   << "" << right << clGreen;
        QTest::newRow("9 - 4, 7") << "9"
                                  << "-"
                                  << "4"
                                  << "7"
                                  << "" << wrong << clRed;
        QTest::newRow("6 x 7 = 42") << "6"
                                    << "x"
                                    << "7"
                                    << "42"
                                    << "" << right << clGreen;
        QTest::newRow("6 x 7, 43") << "6"
                                   << "x"
                                   << "7"
                                   << "43"
                                   << "" << near << clYellow;
        // The product is 0 and 007 is read as the decimal number 7, so the miss is far larger than
        // one.
        QTest::newRow("7 x 0, 007 reads as 7") << "7"
                                               << "x"
                                               << "0"
                                               << "007"
                                               << "" << wrong << clRed;
        QTest::newRow("17 : 5 = 3 R 2") << "17"
                                        << ":"
                                        << "5"
                                        << "3"
                                        << "2" << right << clGreen;
        QTest::newRow("17 : 5, remainder off by one") << "17"
                                                      << ":"
                                                      << "5"
                                                      << "3"
                                                      << "3" << near << clYellow;
        QTest::newRow("17 : 5, quotient off by one") << "17"
                                                     << ":"
                                                     << "5"
                                                     << "4"
                                                     << "2" << near << clYellow;
        // Quotient 2 and remainder 3 are each off by one from 3 and 2; two small misses together
        // count as wrong.
        QTest::newRow("17 : 5, both off by one") << "17"
                                                 << ":"
                                                 << "5"
                                                 << "2"
                                                 << "3" << wrong << clRed;
        // 2 x 5 + 7 gives 17 again, but a remainder must be smaller than the divisor. Judging by
        // that sum alone would accept this answer; compared with 3 and 2, the remainder is off by
        // five.
        QTest::newRow("17 : 5, 2 R 7") << "17"
                                       << ":"
                                       << "5"
                                       << "2"
                                       << "7" << wrong << clRed;
        QTest::newRow("3 : 7 = 0 R 3") << "3"
                                       << ":"
                                       << "7"
                                       << "0"
                                       << "3" << right << clGreen;
        QTest::newRow("0 : 1 = 0 R 0") << "0"
                                       << ":"
                                       << "1"
                                       << "0"
                                       << "0" << right << clGreen;
        QTest::newRow("division without remainder answer") << "17"
                                                           << ":"
                                                           << "5"
                                                           << "3"
                                                           << "" << missing << clWhite;
        QTest::newRow("no answer, remainder given") << "17"
                                                    << ":"
                                                    << "5"
                                                    << ""
                                                    << "2" << missing << clWhite;
        QTest::newRow("addition without answer") << "7"
                                                 << "+"
                                                 << "5"
                                                 << ""
                                                 << "" << missing << clWhite;
        QTest::newRow("addition ignores an empty remainder") << "7"
                                                             << "+"
                                                             << "5"
                                                             << "12"
                                                             << "" << right << clGreen;
        // The sum is 2147483648, one more than an int can hold. Computed in 64 bits, the answer is
        // off by one and counts as near.
        QTest::newRow("largest addition, off by one") << "2147483647"
                                                      << "+"
                                                      << "1"
                                                      << "2147483647"
                                                      << "" << near << clYellow;
        // 65536 x 65536 is 4294967296, whose lower 32 bits are all zero. A product cut to 32 bits
        // would make the answer 0 look right.
        QTest::newRow("product beyond 32 bits is not 0") << "65536"
                                                         << "x"
                                                         << "65536"
                                                         << "0"
                                                         << "" << wrong << clRed;
        // The result is -2147483647, so it lies 4294967294 away from the answer. That distance,
        // too, needs more than 32 bits.
        QTest::newRow("subtraction far below a pasted answer") << "0"
                                                               << "-"
                                                               << "2147483647"
                                                               << "2147483647"
                                                               << "" << wrong << clRed;
    }
    void verdict()
    {
        QFETCH(QString, a);
        QFETCH(QString, sign);
        QFETCH(QString, b);
        QFETCH(QString, e1);
        QFETCH(QString, e2);
        QFETCH(QString, caption);
        QFETCH(TColor, color);
        Window w;
        // Places the operands, sign and answers on the form directly, so a row can use values that
        // no draw has to produce first.
        showTask(w.form, a, sign, b, e1, e2);
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), caption);
        QCOMPARE(w.form.PanOut->Color(), color);
        QVERIFY(w.errors.messages.isEmpty());
        // the task and answers stay, so the child may try again
        QCOMPARE(w.form.Edit1->Text(), e1);
        QCOMPARE(task(w.form), a + u' ' + sign + u' ' + b);
    }

    // A wrong verdict does not end the task. The corrected answer is judged against the same
    // operands, and the new verdict replaces the old one.
    void checkAgainAfterCorrecting()
    {
        Window w;
        showTask(w.form, "7", "+", "5", "20");
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Color(), clRed);
        w.form.Edit1->setText(QStringLiteral("12"));
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Color(), clGreen);
    }

    // In the second row the result 3 converts and the remainder fails, so no verdict may appear
    // until both fields have been read. The last row uses 2 to the power of 32, which must be
    // refused and not cut down to 0.
    void unconvertibleAnswerLeavesTheVerdictNeutral_data()
    {
        QTest::addColumn<QString>("e1");
        QTest::addColumn<QString>("e2");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in the result") << "12a"
                                               << "1"
                                               << "'12a' is not a valid integer value.";
        QTest::newRow("trailing blank in the remainder") << "3"
                                                         << "2 "
                                                         << "'2 ' is not a valid integer value.";
        QTest::newRow("result beyond 32 bits") << "4294967296"
                                               << "1"
                                               << "'4294967296' is not a valid integer value.";
    }
    void unconvertibleAnswerLeavesTheVerdictNeutral()
    {
        QFETCH(QString, e1);
        QFETCH(QString, e2);
        QFETCH(QString, message);
        Window w;
        showTask(w.form, "17", ":", "5", e1, e2);
        // Calling Meldung before the check means that the neutral panel expected below is the
        // outcome of the failed check and not just the untouched starting state.
        w.form.Meldung(0);
        click(w.form.PanTry);
        QCOMPARE(w.errors.messages, QStringList {message});
        QCOMPARE(w.form.PanOut->Color(), clMedGray);
        QCOMPARE(w.form.PanOut->Caption(), QString());
    }

    // Drawn tasks avoid a zero divisor, as the scripted rows show, so the zero is put in through
    // showTask. Integer division by zero is undefined in C++, and the check has to report it as a
    // message before it divides.
    void divisionByZeroIsReportedNotUndefined()
    {
        Window w;
        showTask(w.form, "5", ":", "0", "1", "1");
        click(w.form.PanTry);
        QCOMPARE(w.errors.messages, QStringList {QStringLiteral("Division by zero.")});
    }

    // The task is 6 + 3, and x is selected before the answer is checked. Judged by the selection,
    // 9 would miss 18; it is right because the sign shown with the task decides.
    void taskIsJudgedByItsOwnSign()
    {
        Window w;
        ScriptedRandom random({6, 3});
        click(w.form.PanNew);
        click(w.form.PanMult);
        w.form.Edit1->setText(QStringLiteral("9"));
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QStringLiteral("RICHTIG !!!"));
    }

    // 9999 x 999 is 9989001, a product of seven digits that must be accepted in full.
    void sevenDigitProductFitsTheResultField()
    {
        Window w;
        click(w.form.PanMult);
        setBounds(w.form, {"10", "10", "9999", "999"});
        ScriptedRandom random({9999, 999});
        click(w.form.PanNew);
        QCOMPARE(task(w.form), QStringLiteral("9999 x 999"));
        // Typed key by key as a user would, so any limit on input in the field takes effect. The
        // comparison that follows shows that no digit was dropped.
        QTest::keyClicks(w.form.Edit1, QStringLiteral("9989001"));
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("9989001"));
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QStringLiteral("RICHTIG !!!"));
    }

    // Needs no script, because the bounds leave a single task. The dividend can be nothing but 0,
    // and a divisor of 0 is drawn again until it is 1. Both bounds have two characters and so are
    // not replaced by 9.
    void zeroDivisionTaskFromTinyBounds()
    {
        Window w;
        click(w.form.PanDiv);
        w.form.EdiMax1MulDiv->setText(QStringLiteral("00"));
        w.form.EdiMax2MulDiv->setText(QStringLiteral("01"));
        click(w.form.PanNew);
        QCOMPARE(task(w.form), QStringLiteral("0 : 1"));
        QTest::keyClicks(w.form.Edit1, QStringLiteral("0"));
        QTest::keyClicks(w.form.Edit2, QStringLiteral("0"));
        click(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QStringLiteral("RICHTIG !!!"));
        QCOMPARE(w.form.PanOut->Color(), clGreen);
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the output of moc is included after it.
// Without that include the meta-object, through which Qt Test finds the slots, would be undefined.
KWIRLO_TEST_MAIN(TestExercise)
#include "tst_exercise.moc"
