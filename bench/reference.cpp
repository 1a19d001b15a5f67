// The floor for Kwirlo's start-up: a bare Qt Widgets window of the same size with as many child
// widgets, and nothing else. With --text the children are labels with a short text each, so the
// window also pays for Qt's font database, as every window that shows text does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool text = QCoreApplication::arguments().contains(QStringLiteral("--text"));
    QWidget window;
    window.resize(689, 496);
    for (int i = 0; i < 30; ++i) {
        QWidget *child
            = text ? new QLabel(QStringLiteral("TEXT %1").arg(i), &window) : new QWidget(&window);
        child->setGeometry(8 + 20 * i, 8 + 12 * i, 60, 30);
    }
    window.show();
    return app.exec();
}
