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

    void whenFrameKnown(std::chrono::milliseconds patience, std::function<void()> then) override;
    QMargins frameToCome() override { return request_.answer(); }
    void follow(std::function<void(Change)> onChange) override;
    Framing framing() override { return tracker_ ? tracker_->framing() : Framing::NotKnownYet; }
    QMargins frame() override { return tracker_ ? tracker_->frame() : QMargins(); }
    bool frameTold() override { return tracker_ && tracker_->frameFromExtents(); }
    // A window manager that publishes frames may still be drawing one it has not published.
    bool frameComplete() override
    {
        return !request_.managerPublishesFrames() || (tracker_ && tracker_->extentsSet());
    }
    std::optional<QPoint> clientCorner() override;
    std::optional<QPoint> outerCorner() override;
    bool maximised() override { return tracker_ && tracker_->maximised(); }
    // A window manager that publishes its frames puts the frame's corner where the window asked
    // (north-west gravity); some others put the client there.
    bool placesOuterCorner() override { return request_.managerPublishesFrames(); }
    // Configures the client window itself: a resize through Qt would also send the client's
    // position, rounded to whole logical pixels and, just after mapping, still where Qt last heard
    // of it. Without a corner the window manager keeps the frame where it is.
    bool setOuter(std::optional<int> clientWidth, std::optional<int> clientHeight,
        std::optional<QPoint> outerCorner) override;

private:
    QPointer<QWidget> window_;
    FrameRequest request_;
    std::unique_ptr<FrameTracker> tracker_;
};
