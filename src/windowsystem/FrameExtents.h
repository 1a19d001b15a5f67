#pragma once

#include <QMargins>
#include <QPoint>

#include <cstdint>
#include <optional>

class QWidget;

// Asks the window manager which frame it will give a top-level window that is not mapped yet
// (EWMH _NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS). The question goes out when
// the window is made and the answer is read just before it is first shown, so the window manager
// answers while the window builds its controls.
class FrameExtentsQuery
{
public:
    // Sends the request, where a window manager on X11 lists it as supported.
    void ask(QWidget *window);
    // The frame in device pixels, waiting briefly for the answer; null margins where no window
    // manager answers (none running, one without that request, or a platform other than X11).
    QMargins answer();
    // Waits briefly, just after the window is first shown, for a window manager that runs to
    // publish the frame it gave the window; returns it in device pixels, null margins where none
    // is told by then, no window manager names itself, or the window was mapped maximised or
    // full screen.
    static QMargins awaitFraming(const QWidget *window);
    // The frame the window manager gives a window now, in device pixels; null margins where it
    // tells none.
    static QMargins published(const QWidget *window);
    // The frame around a window now, in device pixels: as the window manager publishes it, else
    // as measured from the window it put the window in (a window manager that publishes none, or
    // a broken one); null margins where the window is not framed.
    static QMargins current(const QWidget *window);
    // The outer corner of the frame around a mapped window, in device pixels on the screen: the
    // client's place less the frame around it. None where there is no frame.
    static std::optional<QPoint> outerCorner(const QWidget *window);

private:
    uint32_t window_ = 0;
    uint32_t extents_ = 0;
};

// Gives a mapped top-level window a new client width, height or both in device pixels (none: kept)
// and leaves its place to the window manager, which keeps the frame where it is. A resize through
// Qt would also send the client's position, rounded to whole logical pixels and, just after
// mapping, still where Qt last heard of it. Returns false where there is no X11 window to resize.
bool resizeClientInPlace(
    QWidget *window, std::optional<int> deviceWidth, std::optional<int> deviceHeight);
