#pragma once

#include "FrameRequest.h"
#include "FrameTracker.h"
#include "windowsystem/NativeWindow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// A top-level window on X11: its frame is the window manager's, asked for before the window is
// first mapped and learnt from the X server's events once it is shown.
class X11Window final : public NativeWindow
{
public:
    explicit X11Window(QWidget *window);

    void whenFrameKnown(std::function<void()> then) override;
    QMargins frameBeforeShowing() override { return request_.answer(); }
    // Above scale 1 Qt tells an unset base size (WM_NORMAL_HINTS) as a negative one, which
    // fluxbox takes for the window's size (65534 pixels wide); none is told as 0 x 0.
    void aboutToShow() override;
    // A window manager that publishes frames is not told of until it has published this one: it
    // may still be drawing it.
    void follow(std::function<void(Change)> onChange) override;
    Framing frameState() override { return tracker_ ? tracker_->framing() : Framing::NotKnownYet; }
    QMargins frameNow() override { return tracker_ ? tracker_->frame() : QMargins(); }
    // A frame the window manager publishes (_NET_FRAME_EXTENTS) is followed as it changes; one
    // measured from the windows around the client is taken once: while a window manager resizes
    // them one after the other, a measure can catch it half done.
    std::optional<QMargins> frameChangedSinceAsked() override;
    std::optional<QPoint> clientCorner() override;
    std::optional<QPoint> outerCorner() override;
    // A window manager that publishes its frames puts the frame's corner where the window asked
    // (north-west gravity), whether or not it has told the frame; some others put the client
    // there.
    std::optional<QPoint> cornerToPlace(QPoint asked) override;
    bool maximised() override { return tracker_ && tracker_->maximised(); }
    // Configures the client window itself: a resize through Qt would also send the client's
    // position, rounded to whole logical pixels and, just after mapping, still where Qt last heard
    // of it. Without a corner the window manager keeps the frame where it is.
    bool setClientSizeAndCorner(std::optional<int> clientWidth, std::optional<int> clientHeight,
        std::optional<QPoint> outerCorner) override;

private:
    // Whether the frame is settled: a window manager that publishes frames has published it.
    bool frameSettled();
    QPointer<QWidget> window_;
    FrameRequest request_;
    std::unique_ptr<FrameTracker> tracker_;
    std::optional<QMargins> fitted_;
    bool settled_ = false;
};
