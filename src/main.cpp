#include "Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Application::InstallGermanTranslations();
    TForm1 form;
    form.ShowOnScreen();
    return app.exec();
}
