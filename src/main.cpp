/*
 * Starts the program: working folder, translations, fonts and accessibility are set up before the
 * form is built, then the event loop runs.
 */
#include "Unit1.h"
#include "accessibility/Accessibility.h"
#include "runtime/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Application::EnterUserFolderWhereAsked(QCoreApplication::arguments());
    Application::InstallGermanTranslations();
    Application::InstallCarriedFonts();
    Accessibility::Install();
    TForm1 form;
    form.ShowOnScreen();
    return app.exec();
}
