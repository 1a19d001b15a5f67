#include "Fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QCoreApplication>

// What the desktop sees of the window: German texts from Qt, and what a screen reader finds.
class TestAccessibility : public QObject
{
    Q_OBJECT

    static QAccessibleInterface *accessible(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    static QStringList actions(QObject *object)
    {
        return accessible(object)->actionInterface()->actionNames();
    }

    static void press(QObject *object)
    {
        accessible(object)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    static QStringList coveredControls(TForm1 &form)
    {
        QStringList covered;
        for (QWidget *control : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isHidden() && accessible(control)->state().offscreen)
                covered << control->objectName();
        }
        return covered;
    }

private slots:
    void qtTextsAreGerman()
    {
        Application::InstallGermanTranslations();
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Einf&ügen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"),
            QStringLiteral("Alles auswählen"));
    }

    void windowIsAFrameNamedByItsTitle()
    {
        Window w;
        QCOMPARE(accessible(&w.form)->role(), QAccessible::Window);
        QCOMPARE(accessible(&w.form)->text(QAccessible::Name), QStringLiteral("Kwirlo V1.3"));
    }

    void rolesAndNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("new task") << "PanNew" << QAccessible::Button << "NEUE AUFGABE";
        QTest::newRow("check") << "PanTry" << QAccessible::Button << "RICHTIG ?";
        QTest::newRow("exit") << "PanExit" << QAccessible::Button << "... UND TSCHÜSS!";
        QTest::newRow("OK") << "PanOK" << QAccessible::Button << "OK";
        QTest::newRow("info") << "PanInfo" << QAccessible::Button << "INFO-FELD ANZEIGEN";
        QTest::newRow("plus") << "PanPlus" << QAccessible::RadioButton << "plus";
        QTest::newRow("minus") << "PanMinus" << QAccessible::RadioButton << "minus";
        QTest::newRow("times") << "PanMult" << QAccessible::RadioButton << "mal";
        QTest::newRow("division") << "PanDiv" << QAccessible::RadioButton << "geteilt durch";
        QTest::newRow("mixed") << "PanAll" << QAccessible::RadioButton << "alle gemischt";
        QTest::newRow("verdict") << "PanOut" << QAccessible::StaticText << "";
        QTest::newRow("title") << "Label4" << QAccessible::StaticText
                               << "RECHNEN LERNEN DURCH AUSPROBIEREN";
        QTest::newRow("equals") << "Label2" << QAccessible::StaticText << "=";
        QTest::newRow("operand") << "PanZahl1" << QAccessible::StaticText << "";
        QTest::newRow("result") << "Edit1" << QAccessible::EditableText << "Ergebnis";
        QTest::newRow("remainder") << "Edit2" << QAccessible::EditableText << "Rest";
        QTest::newRow("bound") << "EdiMax2MulDiv" << QAccessible::EditableText
                               << "Höchste zweite Zahl für mal und geteilt";
    }
    void rolesAndNames()
    {
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, accessibleName);
        Window w;
        QAccessibleInterface *iface = accessible(w.form.findChild<QWidget *>(name));
        QVERIFY(iface);
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), accessibleName);
    }

    // The notice covers 21 controls; they are not showing, and take no press, until it goes.
    void coveredControlsAreNotShowing()
    {
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        const QStringList covered = coveredControls(w.form);
        QCOMPARE(covered.size(), 21);
        for (const char *name : {"PanPlus", "PanAll", "PanZahl1", "PanRechArt", "PanZahl2",
                 "PanNew", "PanTry", "PanExit", "PanOut", "Edit1", "EdiMax1AddSub", "Label4"})
            QVERIFY2(covered.contains(QLatin1StringView(name)), name);
        QVERIFY(!accessible(w.form.PanOK)->state().offscreen);
        QVERIFY(actions(w.form.PanNew).isEmpty());
        press(w.form.PanDiv);
        QCOMPARE(w.form.Rechenart(), 0);

        press(w.form.PanOK);
        QVERIFY(coveredControls(w.form).isEmpty());
        QCOMPARE(actions(w.form.PanNew), QStringList {QAccessibleActionInterface::pressAction()});
        press(w.form.PanInfo);
        QCOMPARE(coveredControls(w.form).size(), 21);
    }

    void pressActionReachesWhatAClickReaches()
    {
        Window w(acknowledgedSettings);
        QVERIFY2(actions(w.form.PanTry).isEmpty(), "a disabled check cannot act");
        press(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QString());
        QCOMPARE(actions(w.form.PanMult), QStringList {QAccessibleActionInterface::pressAction()});
        press(w.form.PanMult);
        QCOMPARE(w.form.Rechenart(), 2);
        press(w.form.PanNew);
        QCOMPARE(w.form.PanRechArt->Caption(), QStringLiteral("x"));
        QCOMPARE(actions(w.form.PanTry), QStringList {QAccessibleActionInterface::pressAction()});
    }

    void selectorsAreRadioButtonsCheckedByTheHighlight()
    {
        Window w(acknowledgedSettings);
        const auto selectors = w.form.SelectorPanels();
        QVERIFY(accessible(w.form.PanPlus)->state().checked);
        click(w.form.PanDiv);
        for (TPanel *selector : selectors) {
            QCOMPARE(accessible(selector)->state().checkable, true);
            QCOMPARE(accessible(selector)->state().checked, selector == w.form.PanDiv);
        }
    }

    void taskReadsInWords()
    {
        Window w(acknowledgedSettings);
        ScriptedRandom random({7, 0, 1});
        press(w.form.PanDiv);
        press(w.form.PanNew);
        QStringList task;
        for (TPanel *panel : {w.form.PanZahl1, w.form.PanRechArt, w.form.PanZahl2})
            task << accessible(panel)->text(QAccessible::Name);
        QCOMPARE(task.join(u' '), QStringLiteral("7 geteilt durch 1"));
    }

    // Orca speaks a notification as it shows: the task and each verdict show one, with the words
    // as its name; that Orca says them is checked by the desktop suite.
    void taskAndVerdictsAreAnnounced_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("right") << QStringList {"12"} << QStringList {"RICHTIG !!!"};
        QTest::newRow("off by one") << QStringList {"13"} << QStringList {"EIN BISSCHEN DANEBEN !"};
        QTest::newRow("wrong") << QStringList {"30"} << QStringList {"LEIDER FALSCH !"};
        QTest::newRow("no answer")
            << QStringList {""} << QStringList {"Da fehlt noch eine Ansage!"};
        QTest::newRow("the same verdict twice")
            << QStringList {"12", "12"} << QStringList {"RICHTIG !!!", "RICHTIG !!!"};
        QTest::newRow("one verdict after another") << QStringList {
            "13", ""} << QStringList {"EIN BISSCHEN DANEBEN !", "Da fehlt noch eine Ansage!"};
    }
    void taskAndVerdictsAreAnnounced()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, spoken);
        Window w(acknowledgedSettings);
        w.form.show();
        AccessibleEvents events;
        ScriptedRandom random({7, 5});
        QTest::mouseClick(w.form.PanNew, Qt::LeftButton);
        QCOMPARE(events.spoken(), QStringList {"7 plus 5"});
        events.events.clear();
        for (const QString &answer : answers) {
            w.form.Edit1->setText(answer);
            QTest::mouseClick(w.form.PanTry, Qt::LeftButton);
        }
        QCOMPARE(events.spoken(), spoken);
    }

    // Nothing is spoken without words: not as the window shows, not when a new task clears the
    // verdict, not when the notice comes and goes.
    void nothingEmptyIsAnnounced()
    {
        Window w;
        AccessibleEvents events;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QTest::mouseClick(w.form.PanOK, Qt::LeftButton);
        QTest::mouseClick(w.form.PanInfo, Qt::LeftButton);
        QTest::mouseClick(w.form.PanOK, Qt::LeftButton);
        QCOMPARE(events.spoken(), QStringList());
        showTask(w.form, "7", "+", "5", "12");
        click(w.form.PanTry);
        events.events.clear();
        click(w.form.PanNew);
        QCOMPARE(events.spoken().size(), 1);
        QVERIFY(!events.spoken().constFirst().isEmpty());
    }

    void answerFieldsCanBeReadAndSet()
    {
        Window w(acknowledgedSettings);
        QAccessibleInterface *result = accessible(w.form.Edit1);
        QVERIFY(result->textInterface());
        QVERIFY(result->editableTextInterface());
        result->editableTextInterface()->replaceText(0, -1, QStringLiteral("42"));
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("42"));
        result->editableTextInterface()->insertText(1, QStringLiteral("0"));
        QCOMPARE(result->textInterface()->text(0, -1), QStringLiteral("402"));
        result->editableTextInterface()->deleteText(0, 1);
        QCOMPARE(w.form.Edit1->Text(), QStringLiteral("02"));
        QCOMPARE(result->textInterface()->characterCount(), 2);
    }
};

KWIRLO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
