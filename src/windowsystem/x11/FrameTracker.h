#pragma once

#include "windowsystem/NativeWindow.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMargins>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// What the X server says of a mapped top-level window and the frame the window manager put around
// it, kept as it last reported it. Each fact is asked for once after the server tells of a change
// (a property of the window changed, the window or a window holding it was moved, resized or
// reparented), and never while nothing changes.
class FrameTracker : public QAbstractNativeEventFilter
{
public:
    // NotKnownYet until the window manager has framed the window; None where the window sits on
    // the root (no window manager, or one that does not frame)
    using Framing = NativeWindow::Framing;
    using Change = NativeWindow::Change;

    // Follows the window's native X11 window from now on, under a window manager that lists those
    // virtual roots.
    FrameTracker(QWidget *window, QList<uint32_t> virtualRoots);
    ~FrameTracker() override;
    FrameTracker(const FrameTracker &) = delete;
    FrameTracker &operator=(const FrameTracker &) = delete;

    Framing framing();
    // The frame in device pixels: as the window manager publishes it, else as measured from the
    // window it put the program's window in (one that publishes none, or a broken one); null
    // margins unless framed.
    QMargins frame();
    // The client area's corner on the screen in device pixels; none where not known.
    std::optional<QPoint> clientCorner();
    // The frame's outer corner on the screen in device pixels; none unless framed.
    std::optional<QPoint> outerCorner();
    // Whether the window manager has the window maximised along either axis (Qt counts only
    // both; full screen it counts itself).
    bool maximised();
    // Whether this window's _NET_FRAME_EXTENTS is set, in whatever form: one that cannot be taken
    // at its word is measured instead.
    bool extentsSet();
    // Whether frame() is as _NET_FRAME_EXTENTS tells it, not measured.
    bool frameFromExtents()
    {
        framing();
        return published_.has_value();
    }
    // Called after the server told of a change: the window's _NET_FRAME_EXTENTS (Frame), its
    // _NET_WM_STATE, that it or a window holding it was moved or resized, or that it was mapped,
    // put in another window or lost a window holding it (Reframed: its frame may be another).
    void setOnChange(std::function<void(Change)> handler) { onChange_ = std::move(handler); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Marks what an X event tells of as to be read anew, and says what that is.
    std::optional<Change> changeTold(const void *message);
    void refreshTree();
    uint32_t client_ = 0;
    uint32_t extentsAtom_ = 0;
    uint32_t stateAtom_ = 0;
    QList<uint32_t> largeStates_;
    // dirty until read anew after a change
    bool extentsDirty_ = true;
    bool stateDirty_ = true;
    bool treeDirty_ = true;
    bool extentsSet_ = false;
    std::optional<QMargins> published_;
    bool maximised_ = false;
    QList<uint32_t> virtualRoots_;
    // the client and the windows above it up to the one beneath the root, and their geometry
    QList<uint32_t> chain_;
    Framing framing_ = Framing::NotKnownYet;
    QMargins measured_;
    std::optional<QPoint> clientCorner_;
    std::function<void(Change)> onChange_;
};
