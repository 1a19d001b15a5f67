#pragma once

#include "Xcb.h"

#include <QList>
#include <QMargins>

#include <chrono>
#include <cstdint>
#include <functional>

class QWidget;

// Asks the window manager which frame it will give a top-level window that is not mapped yet
// (EWMH _NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS). The question goes out when
// the window is made, so the window manager answers while the window builds its controls; the
// first showing waits for the answer, as an event, for a moment at most. Also reads, once, what
// else the window manager says of itself on the window's screen.
class FrameRequest
{
public:
    // Sends the request, where the window manager lists it as supported.
    explicit FrameRequest(QWidget *window);
    // The window's frame in device pixels as told by now; null margins where no answer has come
    // (none yet, no window manager, one without that request).
    QMargins answer() const;
    // Runs then once the answer has come, or at once where none is awaited. A window manager that
    // lists the request answers within moments on an idle machine, but a busy one can take a
    // second or more; one that lists it and never answers (fluxbox) is waited for only so long.
    void whenAnswered(QWidget *window, std::function<void()> then) const;
    // Whether the window manager lists _NET_FRAME_EXTENTS: it publishes the frames it draws.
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
