#include "TForm.h"

#include "Application.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The part of the window a user needs to see to drag it back: the top strip of the frame.
constexpr int titleBarHeight = 24;
constexpr int titleBarMinimumVisible = 100;

} // namespace

TForm::TForm(QWidget *parent)
    : TControl<QWidget>(parent)
{
    setAutoFillBackground(true);
    setColor(clWindow);
}

void TForm::setColor(TColor color)
{
    color_ = color;
    setPaletteColor(QPalette::Window, color);
}

void TForm::setWidth(int width)
{
    resize(width - (frameGeometry().width() - this->width()), height());
}

void TForm::setHeight(int height)
{
    resize(width(), height - (frameGeometry().height() - this->height()));
}

bool TForm::isNormalState() const
{
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void TForm::DoCreate()
{
    if (onCreate_)
        Application::dispatch([this] { onCreate_(this); });
}

bool TForm::titleBarOnScreen() const
{
    const QRect titleBar(Left(), Top(), Width(), titleBarHeight);
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect area = screen->availableGeometry();
        const QRect seen = area.intersected(titleBar);
        if (titleBar.top() >= area.top() && seen.height() == titleBarHeight
            && seen.width() >= qMin(titleBarMinimumVisible, Width()))
            return true;
    }
    return false;
}

void TForm::ShowOnScreen()
{
    if (!titleBarOnScreen()) {
        if (const QScreen *primary = QGuiApplication::primaryScreen()) {
            const QRect area = primary->availableGeometry();
            QRect frame(0, 0, Width(), Height());
            frame.moveCenter(area.center());
            // a window larger than the screen keeps its title bar at the top
            move(qMax(frame.left(), area.left()), qMax(frame.top(), area.top()));
        }
    }
    show();
}
