#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace Xcb {
struct FrameProperty;
}

// Asks the window manager which frame it will give a top-level window that is not mapped yet
// (EWMH _NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS). The question goes out when
// the window is made, so the window manager answers while the window builds its controls; the
// first showing waits for the answer, as an event, for a moment at most. Also reads, once, what
// else the window manager says of itself on the window's screen.
class FrameExtentsQuery
{
public:
    // Sends the request, where a window manager on X11 lists it as supported.
    void ask(QWidget *window);
    // The window's frame in device pixels as told by now; null margins where no answer has come
    // (none yet, no window manager, one without that request). On Windows, the frame the window's
    // style gives it, for which its native window is made.
    QMargins answer(QWidget *window) const;
    // Runs then once the answer has come, or once patience has run out (a window manager that
    // lists the request but never answers), or at once where none is awaited. Nothing blocks: the
    // answer is learnt from the server's event as the event loop runs.
    void whenAnswered(
        QWidget *window, std::chrono::milliseconds patience, std::function<void()> then) const;
    // Whether the window manager running when the question was to go out lists
    // _NET_FRAME_EXTENTS: it publishes the frames it draws.
    bool managerPublishesFrames() const { return managerPublishesFrames_; }
    // The windows the window manager lists as virtual roots (_NET_VIRTUAL_ROOTS): a window's
    // frame is the window beneath one of them, as beneath the root.
    const QList<uint32_t> &virtualRoots() const { return virtualRoots_; }

private:
    Xcb::FrameProperty told() const;
    QList<uint32_t> virtualRoots_;
    uint32_t window_ = 0;
    uint32_t extents_ = 0;
    bool managerPublishesFrames_ = false;
};

// Gives a mapped top-level window a new client width, height or both in device pixels (none: kept)
// and leaves its place to the window manager, which keeps the frame where it is. A resize through
// Qt would also send the client's position, rounded to whole logical pixels and, just after
// mapping, still where Qt last heard of it. Where a corner is given, asks in the same request for
// the frame's outer corner to go there, in device pixels on the screen (north-west gravity).
// Returns false where there is no X11 window to configure.
bool resizeClientInPlace(QWidget *window, std::optional<int> deviceWidth,
    std::optional<int> deviceHeight, std::optional<QPoint> deviceCorner = std::nullopt);

// Where the system places a window by its outer rectangle (Windows), puts the shown window's outer
// corner there at once, in device pixels, before it is first painted, and returns true. Returns
// false on X11, where the window manager has put the frame's corner where it was asked.
bool placeOuterCorner(QWidget *window, QPoint deviceCorner);
