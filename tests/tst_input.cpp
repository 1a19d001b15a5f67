/*
 * Sends synthetic key, mouse and paste input to the number fields of a live form and compares the
 * text that is left. The table-driven tests look a field up by object name, put a starting text
 * into it, move the focus and replay the events. Each test function builds its own Ready window,
 * so neither text nor focus carries over between rows. The clipboard is shared by the whole run:
 * it is filled before the first test and changed by the last one.
 */
#include "Fixture.h"

using namespace Qt::StringLiterals;

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTestEventList>

// The number fields take digits and backspace only, up to their length limits.
class TestInput : public QObject
{
    Q_OBJECT

    static TEdit *field(TForm1 &form, const QString &name) { return form.findChild<TEdit *>(name); }

    // The window with the notice away and the remainder field shown, so every field is visible.
    struct Ready : Window
    {
        Ready()
        {
            form.MemInfoWeg();
            // A hidden widget cannot hold the focus, so Edit2 is shown by hand instead of starting
            // a division task first.
            form.Edit2->setVisible(true);
            form.show();
            // setFocus() takes effect at once only in the active window; without this,
            // focusWidget() would not be the field under test.
            QApplication::setActiveWindow(&form);
        }
    };

private slots:
    // Runs once, before the first test. The text is made of digits so that a paste which got
    // through would show up in the field and not be hidden by the digit filter.
    void initTestCase() { QApplication::clipboard()->setText(QStringLiteral("77")); }

    void typing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("after");

        const auto typed = [](const QString &text) {
            QTestEventList events;
            events.addKeyClicks(text);
            return events;
        };
        const auto row = [](const char *title, const char *name, const char *before,
                             const QTestEventList &keys, const char *after) {
            QTest::newRow(title) << QString::fromLatin1(name) << QString::fromLatin1(before) << keys
                                 << QString::fromLatin1(after);
        };

        // Refused characters are dropped one by one and do not end the input: of the six keys only
        // 1 and 2 arrive.
        row("letters, signs and a blank", "Edit1", "", typed("a+- 12"), "12");
        row("Edit1 stops at seven digits", "Edit1", "", typed("123456789"), "1234567");
        row("Edit2 stops at three", "Edit2", "", typed("12345"), "123");
        row("EdiMax1AddSub stops at four", "EdiMax1AddSub", "", typed("123456"), "1234");
        row("EdiMax2AddSub stops at four", "EdiMax2AddSub", "", typed("123456"), "1234");
        row("EdiMax1MulDiv stops at four", "EdiMax1MulDiv", "", typed("123456"), "1234");
        row("EdiMax2MulDiv stops at three", "EdiMax2MulDiv", "", typed("123456"), "123");

        // The field holds three digits: 10 becomes 100, the 5 is refused because the field is
        // full, and backspace leads back to 10.
        QTestEventList fill;
        fill.addKeyClicks("0");
        fill.addKeyClicks("5");
        fill.addKeyClick(Qt::Key_Backspace);
        row("10, then 0, 5 and backspace", "EdiMax2MulDiv", "10", fill, "10");

        // A full field must still let backspace through: 123 becomes 12, and then there is room
        // for the 4.
        QTestEventList fullBackspace;
        fullBackspace.addKeyClick(Qt::Key_Backspace);
        fullBackspace.addKeyClicks("4");
        row("backspace in a full field", "Edit2", "123", fullBackspace, "124");

        // Shift+Home selects from the cursor at the end back to the start. The limit counts the
        // text as it stands, selected or not, so the 9 is refused in the full 123 but replaces the
        // 12.
        QTestEventList overSelection;
        overSelection.addKeyClick(Qt::Key_Home, Qt::ShiftModifier);
        overSelection.addKeyClicks("9");
        row("digit over a selection in a full field", "Edit2", "123", overSelection, "123");
        row("digit over a selection in a field with room", "Edit2", "12", overSelection, "9");

        QTestEventList enter;
        enter.addKeyClick(Qt::Key_Return);
        enter.addKeyClick(Qt::Key_Enter);
        enter.addKeyClick(Qt::Key_Escape);
        row("Enter and Escape", "Edit1", "5", enter, "5");

        // The order makes a working shortcut visible: a cut after a select all would empty the
        // field, and either paste would bring in the 77 from initTestCase().
        QTestEventList shortcuts;
        shortcuts.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        shortcuts.addKeyClick(Qt::Key_X, Qt::ControlModifier);
        shortcuts.addKeyClick(Qt::Key_C, Qt::ControlModifier);
        shortcuts.addKeyClick(Qt::Key_V, Qt::ControlModifier);
        shortcuts.addKeyClick(Qt::Key_Insert, Qt::ShiftModifier);
        row("clipboard shortcuts do nothing", "Edit1", "5", shortcuts, "5");

        // The typed 6 gives undo something to take back; if undo worked, the field would return to
        // 5.
        QTestEventList undo;
        undo.addKeyClicks("6");
        undo.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
        undo.addKeyClick(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        row("undo and redo do nothing", "Edit1", "5", undo, "56");

        // The selection is made with Shift+Home, so both cuts have text to remove without relying
        // on Ctrl+A.
        QTestEventList cutSelection;
        cutSelection.addKeyClick(Qt::Key_Home, Qt::ShiftModifier);
        cutSelection.addKeyClick(Qt::Key_X, Qt::ControlModifier);
        cutSelection.addKeyClick(Qt::Key_Delete, Qt::ShiftModifier);
        row("cut keeps the selected text", "Edit1", "123", cutSelection, "123");

        // Traced: Home and Delete leave 234, Right steps behind the 2, the 9 makes 2934, End and
        // Left stop before the 4, and backspace takes the 3, which leaves 294.
        QTestEventList editing;
        editing.addKeyClick(Qt::Key_Home);
        editing.addKeyClick(Qt::Key_Delete);
        editing.addKeyClick(Qt::Key_Right);
        editing.addKeyClicks("9");
        editing.addKeyClick(Qt::Key_End);
        editing.addKeyClick(Qt::Key_Left);
        editing.addKeyClick(Qt::Key_Backspace);
        row("Delete, arrows, Home and End edit as usual", "Edit1", "1234", editing, "294");
    }
    void typing()
    {
        QFETCH(QString, name);
        QFETCH(QString, before);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, after);
        Ready w;
        TEdit *edit = field(w.form, name);
        // The cursor ends up behind the new text, so the replayed keys append to it unless they
        // move the cursor first.
        edit->setText(before);
        // The mouse reason keeps the text unselected. With a Tab reason the field would select it
        // all, and the first digit would replace it instead of being appended.
        edit->setFocus(Qt::MouseFocusReason);
        keys.simulate(edit);
        QCOMPARE(edit->Text(), after);
        QVERIFY(w.errors.messages.isEmpty());
    }

    // Characters that a key types but that are no digits and no backspace never reach a field:
    // the Delete key's DEL, and the control characters of Ctrl with a capital or with @ to _.
    void controlCharactersNeverType_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("Delete's DEL")
            << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << QStringLiteral("\x7f");
        QTest::newRow("Ctrl+Shift+V")
            << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
            << QStringLiteral("V");
        QTest::newRow("Ctrl+@") << int(Qt::Key_At) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << QStringLiteral("@");
        QTest::newRow("Ctrl+[") << int(Qt::Key_BracketLeft)
                                << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << QStringLiteral("[");
        QTest::newRow("Ctrl+_") << int(Qt::Key_Underscore)
                                << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << QStringLiteral("_");
        QTest::newRow("Undo key") << int(Qt::Key_Undo) << Qt::KeyboardModifiers() << QString();
    }
    void controlCharactersNeverType()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        Ready w;
        w.form.Edit1->setText(QStringLiteral("12"));
        w.form.Edit1->setFocus(Qt::MouseFocusReason);
        // The 3 is typed, not set, so that there is an undo step: a working Undo key would bring
        // back 12.
        QTest::keyClicks(w.form.Edit1, QStringLiteral("3"));
        // The press is built by hand because each row chooses key, modifiers and text separately,
        // including combinations such as Delete with a DEL character.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(w.form.Edit1, &press);
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("123"));
        for (const QChar c : w.form.Edit1->Text())
            QVERIFY(c.isDigit());
    }

    // Tab and Shift+Tab into a field select its whole text, so a typed digit replaces it; a click
    // only places the cursor.
    void keyboardFocusSelectsTheWholeField_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("to");
        QTest::newRow("Tab") << "Edit2" << false << "EdiMax1AddSub";
        QTest::newRow("Shift+Tab") << "EdiMax2AddSub" << true << "EdiMax1AddSub";
    }
    void keyboardFocusSelectsTheWholeField()
    {
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        QFETCH(QString, to);
        Ready w;
        TEdit *target = field(w.form, to);
        target->setText(QStringLiteral("47"));
        field(w.form, from)->setFocus(Qt::MouseFocusReason);
        // Shift+Tab arrives in Qt as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectedText(), QStringLiteral("47"));
        QTest::keyClicks(target, QStringLiteral("9"));
        // Without the selection the result would be 479, since this field has room for four
        // digits.
        QCOMPARE(target->Text(), QStringLiteral("9"));

        // Second half, on the same field: the text is reset, the selection dropped and the focus
        // moved away, so that the click really brings the focus in.
        target->setText(QStringLiteral("47"));
        target->deselect();
        field(w.form, from)->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, target->height() / 2));
        QCOMPARE(target->selectedText(), QString());
    }

    void umlautsEmojiAndSeveralCharactersInOneEvent()
    {
        Ready w;
        w.form.Edit2->setFocus(Qt::MouseFocusReason);
        // The characters of one event are judged singly. The digits are 1, 2, 3 and 4, but Edit2
        // is full after three; the emoji is two UTF-16 units, and neither may leave anything
        // behind.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"1ä2😀λ34"_qs);
        QApplication::sendEvent(w.form.Edit2, &event);
        QCOMPARE(w.form.Edit2->Text(), QStringLiteral("123"));
    }

    void handlerSeesEveryCharacterAndMayDiscardIt()
    {
        Ready w;
        QString seen;
        // The handler gets the character by reference, so writing a null character into it
        // discards the key. With this handler in place the x is accepted, so letters are not
        // refused by the field itself.
        w.form.Edit1->setOnKeyPress([&](TObject *, QChar &key) {
            seen += key;
            if (key == u'2')
                key = QChar(0);
        });
        QTest::keyClicks(w.form.Edit1, QStringLiteral("1x2"));
        QTest::keyClick(w.form.Edit1, Qt::Key_V, Qt::ControlModifier);
        // Ctrl+V reaches the handler as a control character: V is 0x56, less 0x40 gives 0x16. The
        // handler leaves it unchanged, and still nothing is typed or pasted.
        QCOMPARE(seen, u"1x2\x16"_qs);
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("1x"));
    }

    void otherWaysInAreClosed()
    {
        Ready w;
        // Drops and input methods can insert text without an ordinary key press, so the key
        // handler would not see it.
        for (TEdit *edit : w.form.findChildren<TEdit *>()) {
            QVERIFY(!edit->acceptDrops());
            QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
        }
        // the middle button would paste the X11 selection
        w.form.Edit1->setText(QStringLiteral("1"));
        QTest::mouseClick(w.form.Edit1, Qt::MiddleButton);
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("1"));
    }

    void contextMenuPasteStaysUnfilteredAndTheCheckReportsIt()
    {
        Ready w;
        showTask(w.form, "2", "+", "3", "");
        QApplication::clipboard()->setText(QStringLiteral("5 apples"));
        // A direct paste() passes by the key handler and its limits: these are eight characters,
        // where typing stops at seven. Bad text is therefore caught only when PanTry converts it
        // to a number.
        w.form.Edit1->paste();
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("5 apples"));
        click(w.form.PanTry);
        QCOMPARE(w.errors.messages,
            QStringList {QStringLiteral("'5 apples' is not a valid integer value.")});
    }
};

KWIRLO_TEST_MAIN(TestInput)
#include "tst_input.moc"
