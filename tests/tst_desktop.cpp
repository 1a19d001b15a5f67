/*
 * Tests the German texts Qt supplies and what the accessibility tree reports about the window's
 * widgets. The widget tests each build a new Window, so no task or verdict carries over, then ask
 * QAccessible for a widget's interface and compare its role, name or actions. Table rows hold
 * object names as strings, which findChild turns into widgets.
 */
#include "Fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QCoreApplication>

// What the desktop sees of the window: German texts from Qt, and the accessibility tree.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsAreGerman()
    {
        // Has to run before the lookups, since translate returns the English source text when no
        // installed translation matches.
        Application::InstallGermanTranslations();
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Einf&ügen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"),
            QStringLiteral("Alles auswählen"));
    }

    void panelsAreButtonsNamedByTheirCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("new task") << "PanNew"
                                  << "NEUE AUFGABE";
        QTest::newRow("check") << "PanTry"
                               << "RICHTIG ?";
        QTest::newRow("exit") << "PanExit"
                              << "... UND TSCHÜSS!";
        QTest::newRow("division") << "PanDiv"
                                  << ":";
        QTest::newRow("OK") << "PanOK"
                            << "OK";
        QTest::newRow("info") << "PanInfo"
                              << "INFO-FELD ANZEIGEN";
    }
    void panelsAreButtonsNamedByTheirCaption()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Window w;
        QAccessibleInterface *panel
            = QAccessible::queryAccessibleInterface(w.form.findChild<TPanel *>(name));
        // Ends the row here if no TPanel has that name, before the null interface is used.
        QVERIFY(panel);
        QCOMPARE(panel->role(), QAccessible::Button);
        QCOMPARE(panel->text(QAccessible::Name), caption);
        QVERIFY(panel->actionInterface());
        // Comparing the whole list also proves that press is the only action offered.
        QCOMPARE(panel->actionInterface()->actionNames(),
            QStringList {QAccessibleActionInterface::pressAction()});
    }

    void pressActionClicksThePanel()
    {
        Window w;
        // Goes through the accessibility action alone, without a mouse event, as a screen reader
        // would.
        const auto press = [&](TPanel *panel) {
            QAccessible::queryAccessibleInterface(panel)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        };
        // Pressed before any task has been asked for, so the verdict must stay empty.
        press(w.form.PanTry);
        QCOMPARE(w.form.PanOut->Caption(), QString());
        press(w.form.PanMult);
        QCOMPARE(w.form.Rechenart(), 2);
        // Depends on the press of PanMult before it: the new task takes the chosen operation and
        // shows its sign.
        press(w.form.PanNew);
        QCOMPARE(w.form.PanRechArt->Caption(), QStringLiteral("x"));
    }

    void textsAndFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("title") << "Label4" << QAccessible::StaticText
                               << "RECHNEN LERNEN DURCH AUSPROBIEREN";
        QTest::newRow("equals") << "Label2" << QAccessible::StaticText << "=";
        QTest::newRow("operand") << "PanZahl1" << QAccessible::StaticText << "";
        // An edit field is named by its purpose, not by the text typed into it.
        QTest::newRow("result") << "Edit1" << QAccessible::EditableText << "Ergebnis";
        QTest::newRow("remainder") << "Edit2" << QAccessible::EditableText << "Rest";
        QTest::newRow("bound") << "EdiMax2MulDiv" << QAccessible::EditableText
                               << "Höchste zweite Zahl für mal und geteilt";
    }
    void textsAndFields()
    {
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, accessibleName);
        Window w;
        // Searches for QWidget because the rows mix different widget types.
        QAccessibleInterface *iface
            = QAccessible::queryAccessibleInterface(w.form.findChild<QWidget *>(name));
        QVERIFY(iface);
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), accessibleName);
    }

    void verdictNameFollowsTheVerdict()
    {
        Window w;
        // Fetched once and read after both checks, so the name has to follow the caption and not
        // be a copy from the start.
        QAccessibleInterface *verdict = QAccessible::queryAccessibleInterface(w.form.PanOut);
        QCOMPARE(verdict->role(), QAccessible::StaticText);
        showTask(w.form, "7", "+", "5", "12");
        click(w.form.PanTry);
        QCOMPARE(verdict->text(QAccessible::Name), QStringLiteral("RICHTIG !!!"));
        // Only the entered result changes: 7 + 5 is 12, so 30 must turn the verdict to wrong.
        w.form.Edit1->setText(QStringLiteral("30"));
        click(w.form.PanTry);
        QCOMPARE(verdict->text(QAccessible::Name), QStringLiteral("LEIDER FALSCH !"));
    }
};

// Creates the application object first, which the widgets in each Window need.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
