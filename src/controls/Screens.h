#pragma once

#include "placement/Placement.h"

#include <QList>

#include <optional>

class QScreen;
class QWidget;

// The monitors there are now, as Qt knows them and as the placement sees them.
namespace Screens {

// Qt's screens, the primary one first.
QList<QScreen *> all();
// The monitors of those screens, in the same order.
Placement::MonitorLayout layout(const QList<QScreen *> &screens);
Placement::MonitorLayout layout();
// Of those screens, the one a window is on, else the primary one; none without screens.
std::optional<qsizetype> indexOf(const QWidget *window, const QList<QScreen *> &screens);
// The monitor a window is on, else the primary one; none without monitors.
std::optional<Placement::Monitor> monitorOf(const QWidget *window);
// Whether the top strip of an outer frame in desktop units, which a user needs to drag the window
// back, is on one of the monitors there are now.
bool titleBarOnScreen(const QRect &outer);

} // namespace Screens
