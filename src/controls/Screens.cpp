#include "Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

using namespace Placement;

namespace Screens {
namespace {

Monitor described(const QScreen *screen)
{
    return fromQt(screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio());
}

const QScreen *screenOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (handle && handle->screen())
        return handle->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

QList<QScreen *> all()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        screens.removeOne(primary);
        screens.prepend(primary);
    }
    return screens;
}

MonitorLayout layout(const QList<QScreen *> &screens)
{
    MonitorLayout monitors;
    for (const QScreen *screen : screens)
        monitors.append(described(screen));
    return monitors;
}

MonitorLayout layout()
{
    return layout(all());
}

std::optional<qsizetype> indexOf(const QWidget *window, const QList<QScreen *> &screens)
{
    const qsizetype index = screens.indexOf(screenOf(window));
    if (index >= 0)
        return index;
    return screens.isEmpty() ? std::nullopt : std::optional<qsizetype>(0);
}

std::optional<Monitor> monitorOf(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    return screen ? std::optional(described(screen)) : std::nullopt;
}

bool titleBarOnScreen(const QRect &outer)
{
    return titleBarOnMonitor(outer, layout());
}

} // namespace Screens
