#pragma once

#include "placement/Placement.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Placement::Monitor)

// Monitors the tests place windows on, in the desktop's device pixels, each at its scale, as
// Windows shows them to a program that follows each monitor's scale; the available part leaves
// out a task bar where the monitor has one.
namespace Monitors {

using Placement::Monitor;

const Monitor fullHd {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1};
const Monitor fullHdWithTaskBar {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 1};
const Monitor rightOfFullHd {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 1};
const Monitor leftOfFullHd {QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 1024), 1};
const Monitor aboveFullHd {QRect(0, -1080, 1920, 1080), QRect(0, -1080, 1920, 1080), 1};
// a larger monitor at 1.5 and a smaller one lower down at its right
const Monitor large {QRect(0, 0, 2880, 1620), QRect(0, 0, 2880, 1620), 1.5};
const Monitor smallerLower {QRect(2880, 300, 1920, 1080), QRect(2880, 300, 1920, 1080), 1.5};
const Monitor ultraHd {QRect(0, 0, 3840, 2160), QRect(0, 0, 3840, 2160), 2};
const Monitor ultraHdLeft {QRect(-3840, 0, 3840, 2160), QRect(-3840, 0, 3840, 2160), 2};
// monitors of different scales side by side
const Monitor at100 {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 1};
const Monitor at150RightOf100 {QRect(1920, 0, 2880, 1620), QRect(1920, 0, 2880, 1560), 1.5};
const Monitor at150LeftOf100 {QRect(-2880, 0, 2880, 1620), QRect(-2880, 0, 2880, 1620), 1.5};
const Monitor at150 {QRect(0, 0, 2880, 1620), QRect(0, 0, 2880, 1560), 1.5};
const Monitor at150RightOf150 {QRect(2880, 0, 2880, 1620), QRect(2880, 0, 2880, 1620), 1.5};
const Monitor at100RightOf150 {QRect(2880, 0, 1920, 1080), QRect(2880, 0, 1920, 1040), 1};
const Monitor at100Above150 {QRect(0, -1080, 1920, 1080), QRect(0, -1080, 1920, 1080), 1};
const Monitor at125 {QRect(0, 0, 2400, 1350), QRect(0, 0, 2400, 1300), 1.25};
const Monitor at200RightOf125 {QRect(2400, 0, 3840, 2160), QRect(2400, 0, 3840, 2080), 2};
const Monitor at200RightOf100 {QRect(1920, 0, 3840, 2160), QRect(1920, 0, 3840, 2080), 2};
// a panel along the top of a monitor at 200 %, beside one at 100 %
const Monitor at200PanelOnTop {QRect(0, 0, 3840, 2160), QRect(0, 64, 3840, 2096), 2};
const Monitor at100RightOf200 {QRect(3840, 0, 1920, 1080), QRect(3840, 0, 1920, 1080), 1};
const Monitor at200PanelOnTopRightOf100 {
    QRect(1920, 0, 3840, 2160), QRect(1920, 64, 3840, 2096), 2};

} // namespace Monitors
