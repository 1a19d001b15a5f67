#include "windowsystem/FrameExtents.h"

#include "WindowFrame.h"

#include <QWidget>

// On Windows the frame follows from the window's style, which Windows knows as soon as the native
// window exists: nothing is asked for, and the answer is at hand.

void FrameExtentsQuery::ask(QWidget *) { }

QMargins FrameExtentsQuery::answer(QWidget *window) const
{
    if (!WindowFrame::native())
        return {};
    // the native window is made, at the size the window has, not shown yet
    return WindowFrame::frame(WindowFrame::handle(window));
}

void FrameExtentsQuery::whenAnswered(
    QWidget *, std::chrono::milliseconds, std::function<void()> then) const
{
    then();
}

// The outer rectangle is set whole, as Windows places and sizes a window: from its corner, with
// its frame.
bool resizeClientInPlace(QWidget *window, std::optional<int> deviceWidth,
    std::optional<int> deviceHeight, std::optional<QPoint> deviceCorner)
{
    if (!WindowFrame::native())
        return false;
    const HWND handle = WindowFrame::handle(window);
    const QRect outer = WindowFrame::outer(handle);
    const QMargins frame = WindowFrame::frame(handle);
    const int width = deviceWidth.value_or(outer.width() - frame.left() - frame.right());
    const int height = deviceHeight.value_or(outer.height() - frame.top() - frame.bottom());
    const QPoint corner = deviceCorner.value_or(outer.topLeft());
    return SetWindowPos(handle, nullptr, corner.x(), corner.y(),
        width + frame.left() + frame.right(), height + frame.top() + frame.bottom(),
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool placeOuterCorner(QWidget *window, QPoint deviceCorner)
{
    return resizeClientInPlace(window, std::nullopt, std::nullopt, deviceCorner);
}
