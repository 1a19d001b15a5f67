#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

// What the X server says of a mapped top-level window and the frame the window manager put around
// it, kept as it last reported it. Each fact is asked for once after the server tells of a change
// (a property of the window changed, the window or a window holding it was moved, resized or
// reparented), and never while nothing changes.
class FrameTracker : public QAbstractNativeEventFilter
{
public:
    enum class Framing {
        NotKnownYet, // the window manager has not framed the window yet, or there is no X11
        None, // the window sits on the root: no window manager, or one that does not frame
        Framed,
    };

    // Follows the window's native X11 window from now on, under a window manager that does or
    // does not publish the frames it draws and lists those virtual roots; does nothing on other
    // platforms.
    FrameTracker(QWidget *window, bool managerPublishesFrames, QList<uint32_t> virtualRoots);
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
    // Whether the window manager says it publishes the frames it draws (_NET_FRAME_EXTENTS);
    // until it has published this window's, the frame measured from its windows may still be
    // unfinished.
    bool managerPublishesFrames() const { return managerPublishesFrames_; }
    // Whether this window's _NET_FRAME_EXTENTS is set, in whatever form: one that cannot be taken
    // at its word is measured instead.
    bool extentsSet();
    // Whether frame() is as _NET_FRAME_EXTENTS tells it, not measured.
    bool frameFromExtents()
    {
        framing();
        return published_.has_value();
    }
    // What the server told of: the window's _NET_FRAME_EXTENTS, its _NET_WM_STATE, that it or a
    // window holding it was moved or resized, or that it was mapped, put in another window or
    // lost a window holding it (its frame may be another).
    enum class Change { Extents, State, Moved, Reframed };
    // Called after the server told of a change.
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
    bool managerPublishesFrames_ = false;
    QList<uint32_t> virtualRoots_;
    // the client and the windows above it up to the one beneath the root, and their geometry
    QList<uint32_t> chain_;
    Framing framing_ = Framing::NotKnownYet;
    QMargins measured_;
    std::optional<QPoint> clientCorner_;
    std::function<void(Change)> onChange_;
    // the window (Windows, where Windows is asked about it)
    QPointer<QWidget> window_;
};
