#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace Placement {

// Where a top-level window goes, as pure functions of the monitors and the window's outer size.
// A place is given in one of three coordinate systems, each a point type of its own so that they
// cannot be mixed: the desktop's device pixels, which the window system counts; desktop units,
// device pixels divided by the primary monitor's scale, in which Top and Left are given, one
// place for one pair of numbers however the monitors' scales differ; and Qt's, which counts a
// window's position from the corner of the monitor holding it, scaled by that monitor's scale.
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

// A monitor as Qt describes it: its rectangle and its available part in Qt's coordinates, and its
// scale. Qt keeps a monitor's corner in device pixels and scales what lies beyond it.
Monitor fromQt(const QRect &geometry, const QRect &available, qreal scale);

// Lengths in logical pixels to device pixels at a scale, and back, rounded as Qt rounds them.
int toDevice(int logical, qreal scale);
int toLogical(int device, qreal scale);
QSize toDevice(QSize logical, qreal scale);
// The client size, in logical pixels at a scale, that an outer size leaves inside a frame in
// device pixels, and the outer size around a client size.
QSize clientSize(QSize outer, const QMargins &frame, qreal scale);
QSize outerSize(QSize client, const QMargins &frame, qreal scale);

// The scale desktop units are counted in: the primary monitor's, the one the system gives a
// program that follows no monitor's own; 1 without monitors.
qreal desktopScale(const MonitorLayout &monitors);
// A place in desktop units and in device pixels.
DevicePoint toDevice(DesktopPoint place, const MonitorLayout &monitors);
DesktopPoint toDesktop(DevicePoint point, const MonitorLayout &monitors);
// The monitor a window with that outer frame in desktop units is shown on: the one holding the
// largest part of it, as the system counts it, else the primary one; none without monitors.
std::optional<qsizetype> monitorOf(const QRect &outer, const MonitorLayout &monitors);
// The position Qt takes for a place in desktop units, for a window on one of the monitors, and
// back. Qt maps a position with the monitor that holds it in its own coordinates, looking at the
// window's monitor first, and with the window's monitor where none does.
QtPoint toQt(DesktopPoint place, const MonitorLayout &monitors, const Monitor &window);
DesktopPoint fromQt(QtPoint position, const MonitorLayout &monitors, const Monitor &window);

// The part of a monitor that windows are placed in, in the desktop units of a desktop scale.
QRect desktopArea(const Monitor &monitor, qreal desktopScale);
// Whether the top strip of an outer frame in desktop units, which a user needs to drag the
// window back, is on a monitor.
bool titleBarOnMonitor(const QRect &outer, const MonitorLayout &monitors);
// Where a window with that outer frame in desktop units is shown: there, while its title bar is
// on a monitor; otherwise centred on the primary monitor, its title bar never above the top.
DesktopPoint shownPlace(const QRect &outer, const MonitorLayout &monitors);

// How a window is first shown, all of it from one layout of the monitors.
struct ShowingPlan
{
    // its outer frame, in desktop units: where it was stored, or centred where that is off the
    // monitors
    QRect outer;
    // the monitor to make the native window on: the one the window would be made on, unless the
    // frame is shown on a monitor of another scale, so that the window never crosses to another
    // scale before it first shows; none without monitors
    std::optional<qsizetype> monitor;
    // the position Qt takes for the frame's corner, the window on that monitor
    QtPoint position;
    // the frame's corner in device pixels, where the window system is to put it
    DevicePoint corner;
};
// The plan for a window with that stored outer frame in desktop units, which would be made on the
// monitor given (none without monitors).
ShowingPlan planShowing(
    const QRect &stored, const MonitorLayout &monitors, std::optional<qsizetype> wouldBeMadeOn);

} // namespace Placement
