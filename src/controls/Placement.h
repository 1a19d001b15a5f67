#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a top-level window goes, as pure functions of the monitors and the window's outer size.
// A place is given in one of three coordinate systems, each a point type of its own so that they
// cannot be mixed: the desktop's device pixels, which the window system counts; desktop units,
// device pixels divided by the display scale, in which Top and Left are given; and Qt's, which
// counts a window's position on a monitor from that monitor's corner, scaled by its scale.
struct DevicePoint
{
    QPoint at;
};
struct DesktopPoint
{
    QPoint at;
};
struct QtPoint
{
    QPoint at;
};

// A monitor: its rectangle and the part of it windows are placed in (without panels and task
// bars), in the desktop's device pixels, and its scale.
struct Monitor
{
    QRect device;
    QRect available;
    qreal scale = 1;
};
// The monitors of a desktop, the primary one first.
using MonitorLayout = QList<Monitor>;

namespace Placement {

// Lengths in logical pixels to device pixels at a scale, and back, rounded as Qt rounds them.
int toDevice(int logical, qreal scale);
int toLogical(int device, qreal scale);
QSize toDevice(QSize logical, qreal scale);

// A place in desktop units and in device pixels, on a monitor.
DevicePoint toDevice(DesktopPoint place, const Monitor &monitor);
DesktopPoint toDesktop(DevicePoint point, const Monitor &monitor);
// The position Qt takes for a place in desktop units on a monitor, and back.
QtPoint toQt(DesktopPoint place, const Monitor &monitor);
DesktopPoint fromQt(QtPoint position, const Monitor &monitor);

// The part of a monitor that windows are placed in, in desktop units.
QRect desktopArea(const Monitor &monitor);
// Whether the top strip of an outer frame in desktop units, which a user needs to drag the
// window back, is on a monitor.
bool titleBarOnMonitor(const QRect &outer, const MonitorLayout &monitors);
// Where a window with that outer frame in desktop units is shown: there, while its title bar is
// on a monitor; otherwise centred on the primary monitor, its title bar never above the top.
DesktopPoint shownPlace(const QRect &outer, const MonitorLayout &monitors);

} // namespace Placement
