/*
 * Joins two sources of a window's frame: the request sent at construction and the tracker that
 * follow() creates. Until then the corner queries return nothing. Changes and frames are held back
 * until the frame counts as settled, and new sizes and positions go straight to the client window
 * over xcb.
 */
#include "X11Window.h"

#include <QWindow>

#include <array>

X11Window::X11Window(QWidget *window)
    : window_(window)
    , request_(window)
{ }

void X11Window::whenFrameKnown(std::function<void()> then)
{
    request_.whenAnswered(window_, std::move(then));
}

void X11Window::aboutToShow()
{
    if (window_ && window_->windowHandle())
        window_->windowHandle()->setBaseSize(QSize(0, 0));
}

void X11Window::follow(std::function<void(Change)> onChange)
{
    tracker_ = std::make_unique<FrameTracker>(window_, request_.virtualRoots());
    // Changes that come before the frame settles are dropped, not queued. The event that sets the
    // extents marks them dirty first, so it settles the frame and is itself passed on.
    tracker_->setOnChange([this, onChange = std::move(onChange)](Change change) {
        if (frameSettled())
            onChange(change);
    });
}

bool X11Window::frameSettled()
{
    // once published, a frame stays published: a window being dragged is not asked about again
    if (!settled_)
        settled_ = !request_.managerPublishesFrames() || (tracker_ && tracker_->extentsSet());
    return settled_;
}

std::optional<QMargins> X11Window::frameChangedSinceAsked()
{
    if (!tracker_ || !frameSettled())
        return std::nullopt;
    const QMargins frame = tracker_->frame();
    // The first settled frame is returned even with null margins. After that, a published top edge
    // going from 30 to 0 is returned once, while a measured frame is not returned again.
    if (fitted_ && (!tracker_->frameFromExtents() || frame == *fitted_))
        return std::nullopt;
    fitted_ = frame;
    return frame;
}

std::optional<QPoint> X11Window::cornerToPlace(QPoint asked)
{
    if (request_.managerPublishesFrames())
        return std::nullopt;
    return NativeWindow::cornerToPlace(asked);
}

std::optional<QPoint> X11Window::clientCorner()
{
    return tracker_ ? tracker_->clientCorner() : std::nullopt;
}

std::optional<QPoint> X11Window::outerCorner()
{
    return tracker_ ? tracker_->outerCorner() : std::nullopt;
}

bool X11Window::setClientSizeAndCorner(
    std::optional<int> clientWidth, std::optional<int> clientHeight, std::optional<QPoint> corner)
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection || !window_ || !window_->isVisible())
        return false;
    // the values go in the order of their mask bits: x, y, width, height
    uint16_t mask = 0;
    std::array<uint32_t, 4> values {};
    // Values are packed without gaps: with only a height given, it lands in values[0], matching
    // the single mask bit.
    std::size_t count = 0;
    const auto coordinate
        = [](int pixels) { return uint32_t(int32_t(qBound(-32768, pixels, 32767))); };
    // X refuses a window of zero width or height, hence at least 1.
    const auto length = [](int pixels) { return uint32_t(qBound(1, pixels, 32767)); };
    if (corner) {
        mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        values[count++] = coordinate(corner->x());
        values[count++] = coordinate(corner->y());
    }
    if (clientWidth) {
        mask |= XCB_CONFIG_WINDOW_WIDTH;
        values[count++] = length(*clientWidth);
    }
    if (clientHeight) {
        mask |= XCB_CONFIG_WINDOW_HEIGHT;
        values[count++] = length(*clientHeight);
    }
    xcb_configure_window(connection, xcb_window_t(window_->internalWinId()), mask, values.data());
    // xcb buffers requests, so without the flush this one could sit unsent.
    xcb_flush(connection);
    return true;
}
