#include "Unit1.h"
#include "controls/Accessibility.h"
#include "controls/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Application::InstallGermanTranslations();
    Accessibility::Install();
    TForm1 form;
    form.ShowOnScreen();
    return app.exec();
}
