#include "Placement.h"

#include <array>
#include <cmath>

namespace Placement {
namespace {

// The part of the window a user needs to see to drag it back: the top strip of the frame.
constexpr int titleBarHeight = 24;
constexpr int titleBarMinimumVisible = 100;

// Qt keeps a monitor's corner in device pixels and scales only what lies beyond it.
DevicePoint deviceOn(QtPoint position, const Monitor &monitor)
{
    const QPoint corner = monitor.device.topLeft();
    const QPoint beyond = position.at - corner;
    return DevicePoint {
        corner + QPoint(toDevice(beyond.x(), monitor.scale), toDevice(beyond.y(), monitor.scale))};
}

// A monitor's rectangle in Qt's coordinates.
QRect qtRect(const Monitor &monitor)
{
    return QRect(monitor.device.topLeft(),
        QSize(toLogical(monitor.device.width(), monitor.scale),
            toLogical(monitor.device.height(), monitor.scale)));
}

qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// Where Qt puts a position of a window on a monitor, in device pixels: it maps it with the
// monitor holding it in Qt's coordinates, the window's own looked at first, and with the window's
// monitor where none holds it.
DevicePoint qtToDevice(QtPoint position, const MonitorLayout &monitors, const Monitor &window)
{
    const Monitor *holder = &window;
    if (!qtRect(window).contains(position.at)) {
        for (const Monitor &monitor : monitors) {
            if (qtRect(monitor).contains(position.at)) {
                holder = &monitor;
                break;
            }
        }
    }
    return deviceOn(position, *holder);
}

// The Qt positions near a point in device pixels, about a monitor's corner: each coordinate
// scaled and rounded either way.
QList<QPoint> qtNear(DevicePoint point, const Monitor &monitor)
{
    const QPoint corner = monitor.device.topLeft();
    const auto near = [&monitor](int device, int corner) {
        const qreal exact = (device - corner) / monitor.scale;
        return std::array {corner + qRound(exact), corner + int(std::floor(exact)),
            corner + int(std::ceil(exact))};
    };
    QList<QPoint> positions;
    for (const int x : near(point.at.x(), corner.x())) {
        for (const int y : near(point.at.y(), corner.y()))
            positions.append(QPoint(x, y));
    }
    return positions;
}

// Along one axis: the client length that leaves an outer length with a frame of frameSum device
// pixels, and back.
int clientLength(int outer, int frameSum, qreal scale)
{
    return toLogical(toDevice(outer, scale) - frameSum, scale);
}

int outerLength(int client, int frameSum, qreal scale)
{
    return toLogical(toDevice(client, scale) + frameSum, scale);
}

} // namespace

Monitor fromQt(const QRect &geometry, const QRect &available, qreal scale)
{
    Monitor monitor {QRect(geometry.topLeft(), toDevice(geometry.size(), scale)), {}, scale};
    monitor.available = QRect(
        deviceOn(QtPoint {available.topLeft()}, monitor).at, toDevice(available.size(), scale));
    return monitor;
}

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

QSize clientSize(QSize outer, const QMargins &frame, qreal scale)
{
    return QSize(clientLength(outer.width(), frame.left() + frame.right(), scale),
        clientLength(outer.height(), frame.top() + frame.bottom(), scale));
}

QSize outerSize(QSize client, const QMargins &frame, qreal scale)
{
    return QSize(outerLength(client.width(), frame.left() + frame.right(), scale),
        outerLength(client.height(), frame.top() + frame.bottom(), scale));
}

qreal desktopScale(const MonitorLayout &monitors)
{
    return monitors.isEmpty() ? 1 : monitors.first().scale;
}

DevicePoint toDevice(DesktopPoint place, const MonitorLayout &monitors)
{
    const qreal scale = desktopScale(monitors);
    return DevicePoint {QPoint(toDevice(place.at.x(), scale), toDevice(place.at.y(), scale))};
}

DesktopPoint toDesktop(DevicePoint point, const MonitorLayout &monitors)
{
    const qreal scale = desktopScale(monitors);
    return DesktopPoint {QPoint(toLogical(point.at.x(), scale), toLogical(point.at.y(), scale))};
}

std::optional<qsizetype> monitorOf(const QRect &outer, const MonitorLayout &monitors)
{
    if (monitors.isEmpty())
        return std::nullopt;
    const QRect device(toDevice(DesktopPoint {outer.topLeft()}, monitors).at,
        toDevice(outer.size(), desktopScale(monitors)));
    qsizetype largest = 0;
    for (qsizetype i = 1; i < monitors.size(); ++i) {
        if (area(monitors[i].device.intersected(device))
            > area(monitors[largest].device.intersected(device)))
            largest = i;
    }
    return largest;
}

QtPoint toQt(DesktopPoint place, const MonitorLayout &monitors, const Monitor &window)
{
    // Of the positions near the place about each monitor, the window's first: one that Qt puts
    // at the place's device pixel; else one inside its desktop unit; else the nearest about the
    // window's monitor. A monitor's corner is rarely a whole number of logical pixels from the
    // desktop's origin, so a position Qt maps with another monitor can be the exact one.
    const DevicePoint point = toDevice(place, monitors);
    std::optional<QPoint> inUnit;
    MonitorLayout about {window};
    about.append(monitors);
    for (const Monitor &monitor : std::as_const(about)) {
        for (const QPoint position : qtNear(point, monitor)) {
            const DevicePoint device = qtToDevice(QtPoint {position}, monitors, window);
            if (device.at == point.at)
                return QtPoint {position};
            if (!inUnit && toDesktop(device, monitors).at == place.at)
                inUnit = position;
        }
    }
    return QtPoint {inUnit.value_or(qtNear(point, window).first())};
}

DesktopPoint fromQt(QtPoint position, const MonitorLayout &monitors, const Monitor &window)
{
    return toDesktop(qtToDevice(position, monitors, window), monitors);
}

QRect desktopArea(const Monitor &monitor, qreal scale)
{
    const QPoint corner = monitor.device.topLeft();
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
        const QRect area = desktopArea(monitor, desktopScale(monitors));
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
    const QRect area = desktopArea(monitors.first(), desktopScale(monitors));
    QRect centred = outer;
    centred.moveCenter(area.center());
    // a window larger than the monitor keeps its title bar at the top
    return DesktopPoint {
        QPoint(qMax(centred.left(), area.left()), qMax(centred.top(), area.top()))};
}

ShowingPlan planShowing(
    const QRect &stored, const MonitorLayout &monitors, std::optional<qsizetype> wouldBeMadeOn)
{
    ShowingPlan plan;
    plan.outer = QRect(shownPlace(stored, monitors).at, stored.size());
    const DesktopPoint place {plan.outer.topLeft()};
    plan.corner = toDevice(place, monitors);
    plan.monitor = wouldBeMadeOn;
    const std::optional<qsizetype> shownOn = monitorOf(plan.outer, monitors);
    if (shownOn && wouldBeMadeOn
        && !qFuzzyCompare(monitors.at(*shownOn).scale, monitors.at(*wouldBeMadeOn).scale))
        plan.monitor = shownOn;
    plan.position
        = plan.monitor ? toQt(place, monitors, monitors.at(*plan.monitor)) : QtPoint {place.at};
    return plan;
}

} // namespace Placement
