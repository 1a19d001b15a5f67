#include "windowsystem/FrameExtents.h"

// On Windows Qt knows a window's frame before the window is shown and places the frame itself:
// nothing is asked for, and a resize goes through Qt.

void FrameExtentsQuery::ask(QWidget *) { }

QMargins FrameExtentsQuery::answer() const
{
    return {};
}

void FrameExtentsQuery::whenAnswered(
    QWidget *, std::chrono::milliseconds, std::function<void()> then) const
{
    then();
}

bool resizeClientInPlace(QWidget *, std::optional<int>, std::optional<int>, std::optional<QPoint>)
{
    return false;
}
