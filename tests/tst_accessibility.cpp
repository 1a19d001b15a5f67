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

    static const inline QByteArray acknowledged = "GELESEN OK\r\n1\r\n1\r\n";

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
        QTest::newRow("verdict") << "PanOut" << QAccessible::AlertMessage << "";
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
        Window w(&acknowledged);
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
        Window w(&acknowledged);
        const QList<TPanel *> selectors {
            w.form.PanPlus, w.form.PanMinus, w.form.PanMult, w.form.PanDiv, w.form.PanAll};
        QVERIFY(accessible(w.form.PanPlus)->state().checked);
        click(w.form.PanDiv);
        for (TPanel *selector : selectors) {
            QCOMPARE(accessible(selector)->state().checkable, true);
            QCOMPARE(accessible(selector)->state().checked, selector == w.form.PanDiv);
        }
    }

    void taskReadsInWords()
    {
        Window w(&acknowledged);
        ScriptedRandom random({7, 0, 1});
        press(w.form.PanDiv);
        press(w.form.PanNew);
        QStringList task;
        for (TPanel *panel : {w.form.PanZahl1, w.form.PanRechArt, w.form.PanZahl2})
            task << accessible(panel)->text(QAccessible::Name);
        QCOMPARE(task.join(u' '), QStringLiteral("7 geteilt durch 1"));
    }

    // What is announced (over AT-SPI) is checked by the desktop suite; here the alert's state.
    void verdictIsAnAlertWhileShown_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("right") << "12"
                               << "RICHTIG !!!";
        QTest::newRow("off by one") << "13"
                                    << "EIN BISSCHEN DANEBEN !";
        QTest::newRow("wrong") << "30"
                               << "LEIDER FALSCH !";
        QTest::newRow("no answer") << ""
                                   << "Da fehlt noch eine Ansage!";
    }
    void verdictIsAnAlertWhileShown()
    {
        QFETCH(QString, answer);
        QFETCH(QString, verdict);
        Window w(&acknowledged);
        w.form.show();
        showTask(w.form, "7", "+", "5", "99");
        click(w.form.PanTry);
        w.form.Edit1->setText(answer);
        click(w.form.PanTry);
        QVERIFY(!accessible(w.form.PanOut)->state().invisible);
        QCOMPARE(accessible(w.form.PanOut)->text(QAccessible::Name), verdict);
        click(w.form.PanNew);
        QVERIFY2(accessible(w.form.PanOut)->state().invisible, "a cleared verdict says nothing");
    }

    void answerFieldsCanBeReadAndSet()
    {
        Window w(&acknowledged);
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
