#include "Placement.h"

namespace {

// The part of the window a user needs to see to drag it back: the top strip of the frame.
constexpr int titleBarHeight = 24;
constexpr int titleBarMinimumVisible = 100;

// Maps each coordinate of a point with the monitor's corner along that axis and its scale.
QPoint alongCorner(QPoint point, const Monitor &monitor, int (*along)(int, int, qreal))
{
    const QPoint corner = monitor.device.topLeft();
    return QPoint(
        along(point.x(), corner.x(), monitor.scale), along(point.y(), corner.y(), monitor.scale));
}

} // namespace

namespace Placement {

int toDevice(int logical, qreal scale)
{
    return qRound(logical * scale);
}

int toLogical(int device, qreal scale)
{
    return qRound(device / scale);
}

QSize toDevice(QSize logical, qreal scale)
{
    return QSize(toDevice(logical.width(), scale), toDevice(logical.height(), scale));
}

DevicePoint toDevice(DesktopPoint place, const Monitor &monitor)
{
    return DevicePoint {
        QPoint(toDevice(place.at.x(), monitor.scale), toDevice(place.at.y(), monitor.scale))};
}

DesktopPoint toDesktop(DevicePoint point, const Monitor &monitor)
{
    return DesktopPoint {
        QPoint(toLogical(point.at.x(), monitor.scale), toLogical(point.at.y(), monitor.scale))};
}

QtPoint toQt(DesktopPoint place, const Monitor &monitor)
{
    // Qt keeps a monitor's corner in device pixels and scales only what lies beyond it.
    const auto along = [](int desktop, int corner, qreal scale) {
        return corner + toLogical(toDevice(desktop, scale) - corner, scale);
    };
    return QtPoint {alongCorner(place.at, monitor, along)};
}

DesktopPoint fromQt(QtPoint position, const Monitor &monitor)
{
    const auto along = [](int qt, int corner, qreal scale) {
        return toLogical(corner + toDevice(qt - corner, scale), scale);
    };
    return DesktopPoint {alongCorner(position.at, monitor, along)};
}

QRect desktopArea(const Monitor &monitor)
{
    const QPoint corner = monitor.device.topLeft();
    const qreal scale = monitor.scale;
    const QPoint offset = monitor.available.topLeft() - corner;
    const QPoint topLeft(toLogical(corner.x(), scale) + toLogical(offset.x(), scale),
        toLogical(corner.y(), scale) + toLogical(offset.y(), scale));
    return QRect(topLeft,
        QSize(toLogical(monitor.available.width(), scale),
            toLogical(monitor.available.height(), scale)));
}

bool titleBarOnMonitor(const QRect &outer, const MonitorLayout &monitors)
{
    const QRect titleBar(outer.left(), outer.top(), outer.width(), titleBarHeight);
    for (const Monitor &monitor : monitors) {
        const QRect area = desktopArea(monitor);
        const QRect seen = area.intersected(titleBar);
        if (titleBar.top() >= area.top() && seen.height() == titleBarHeight
            && seen.width() >= qMin(titleBarMinimumVisible, outer.width()))
            return true;
    }
    return false;
}

DesktopPoint shownPlace(const QRect &outer, const MonitorLayout &monitors)
{
    if (titleBarOnMonitor(outer, monitors) || monitors.isEmpty())
        return DesktopPoint {outer.topLeft()};
    const QRect area = desktopArea(monitors.first());
    QRect centred = outer;
    centred.moveCenter(area.center());
    // a window larger than the monitor keeps its title bar at the top
    return DesktopPoint {
        QPoint(qMax(centred.left(), area.left()), qMax(centred.top(), area.top()))};
}

} // namespace Placement
