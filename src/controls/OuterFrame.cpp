#include "OuterFrame.h"

#include "Screens.h"
#include "windowsystem/NativeWindow.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

using namespace Placement;

OuterFrame::OuterFrame(QWidget &window, NativeWindow &native)
    : window_(window)
    , native_(native)
{ }

DesktopPoint OuterFrame::corner() const
{
    if (!window_.isVisible())
        return place_;
    std::optional<QPoint> corner;
    if (following_) {
        // without a frame, the client's corner is the outer one
        corner = native_.frameState() == NativeWindow::Framing::Framed ? native_.outerCorner()
                                                                       : native_.clientCorner();
    }
    if (corner)
        return toDesktop(DevicePoint {*corner}, Screens::layout());
    // the frame's corner as Qt knows it, which counts from the window's monitor
    const QtPoint position {window_.frameGeometry().topLeft()};
    const std::optional<Monitor> on = Screens::monitorOf(&window_);
    return on ? fromQt(position, Screens::layout(), *on) : DesktopPoint {position.at};
}

void OuterFrame::moveTo(DesktopPoint corner)
{
    if (!window_.isVisible()) {
        place_ = corner;
        return;
    }
    const std::optional<Monitor> on = Screens::monitorOf(&window_);
    window_.move(on ? toQt(corner, Screens::layout(), *on).at : corner.at);
}

QMargins OuterFrame::deviceFrame() const
{
    if (following_ && native_.frameState() != NativeWindow::Framing::NotKnownYet)
        return native_.frameNow();
    // not shown yet, or a platform that tells no frame: the frame as Qt knows it
    const QRect outer = window_.frameGeometry();
    const QRect inner = window_.geometry();
    const qreal ratio = window_.devicePixelRatioF();
    return QMargins(toDevice(inner.left() - outer.left(), ratio),
        toDevice(inner.top() - outer.top(), ratio), toDevice(outer.right() - inner.right(), ratio),
        toDevice(outer.bottom() - inner.bottom(), ratio));
}

QSize OuterFrame::size() const
{
    return outerSize(window_.size(), deviceFrame(), window_.devicePixelRatioF());
}

void OuterFrame::resize(std::optional<int> width, std::optional<int> height)
{
    // one read of the frame: the window system is asked once per size set
    const QSize client = clientSize(
        QSize(width.value_or(0), height.value_or(0)), deviceFrame(), window_.devicePixelRatioF());
    // as Qt's own resize, nothing for the same size: device pixels rounded anew could differ
    std::optional<int> clientWidth;
    if (width && client.width() != window_.width())
        clientWidth = client.width();
    std::optional<int> clientHeight;
    if (height && client.height() != window_.height())
        clientHeight = client.height();
    if (clientWidth || clientHeight)
        resizeClient(clientWidth, clientHeight);
}

void OuterFrame::resizeClient(std::optional<int> width, std::optional<int> height)
{
    const qreal ratio = window_.devicePixelRatioF();
    const auto device = [ratio](std::optional<int> length) {
        return length ? std::optional(toDevice(*length, ratio)) : std::nullopt;
    };
    if (!native_.setClientSizeAndCorner(device(width), device(height)))
        window_.resize(width.value_or(window_.width()), height.value_or(window_.height()));
}

bool OuterFrame::isNormalState() const
{
    // Qt counts a window maximised only along both axes; the window system's word is taken for
    // either
    return !(window_.windowState()
               & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        && !(following_ && native_.maximised());
}

void OuterFrame::show()
{
    // Where the window goes is known at once, for whatever asks before it shows; it is planned
    // again, from the monitors there are then, as it shows.
    place_ = shownPlace(QRect(place_.at, window_.size()), Screens::layout());
    // A window system that tells the frame it will draw does so within moments; the window is
    // shown once it has, so it appears at its outer size at once.
    native_.whenFrameKnown([this] { showAsPlanned(); });
}

void OuterFrame::showAsPlanned()
{
    // Not shown yet, the window has no frame: its size stands for the outer frame's.
    const QList<QScreen *> screens = Screens::all();
    const std::optional<qsizetype> madeOn = Screens::indexOf(&window_, screens);
    const ShowingPlan plan
        = planShowing(QRect(place_.at, window_.size()), Screens::layout(screens), madeOn);
    place_ = DesktopPoint {plan.outer.topLeft()};
    // The native window is made on the planned monitor, so that Qt counts the position from it.
    if (plan.monitor && (plan.monitor != madeOn || !window_.windowHandle())) {
        window_.setScreen(screens.at(*plan.monitor));
        window_.move(plan.position.at);
    }
    // A frame known beforehand is taken off, so the window appears at its outer size at once;
    // otherwise the frame is taken off as soon as it is known.
    const QMargins frame = native_.frameBeforeShowing();
    if (!frame.isNull())
        window_.resize(clientSize(plan.outer.size(), frame, window_.devicePixelRatioF()));
    // The position given is the frame's outer corner. The native window gets its size first, or
    // showing it would set the client's position. Asking for its id makes the native window.
    window_.winId();
    QWindow *handle = window_.windowHandle();
    handle->resize(window_.size());
    native_.aboutToShow();
    handle->setFramePosition(plan.position.at);
    // The widget's client rectangle is set to the native window's exactly: where the two differ,
    // showing the widget sends its own idea of the client's place, with static gravity. A move()
    // would count the frame Qt happens to know by then, which depends on when the window
    // manager's answer was read: on a busy machine the window came up a device pixel off, or on
    // another monitor.
    window_.setGeometry(handle->geometry());
    following_ = Following {plan.outer.size(), plan.corner};
    native_.follow([this](NativeWindow::Change change) {
        // Once fitted and placed, only a newly told frame is followed; without a frame, only a
        // new one: a window being dragged is not asked about at every step.
        using Change = NativeWindow::Change;
        if (following_->fitted && following_->placed && change != Change::Frame)
            return;
        if (following_->unframed && change == Change::Moved)
            return;
        frameChanged();
    });
    window_.show();
}

void OuterFrame::frameChanged()
{
    // As soon as the system tells of a settled frame, before the window is first painted: the
    // window takes the outer size that frame leaves. A frame that the system has put elsewhere
    // than asked is put where it belongs, once. A window maximised or full screen keeps the size
    // it has.
    Following &following = *following_;
    const NativeWindow::Framing framing = native_.frameState();
    following.unframed = framing == NativeWindow::Framing::None;
    if (framing != NativeWindow::Framing::Framed || !isNormalState())
        return;
    std::optional<QSize> client;
    if (const std::optional<QMargins> frame = native_.frameChangedSinceAsked()) {
        following.fitted = true;
        client = clientSize(following.outerSize, *frame, window_.devicePixelRatioF());
    }
    std::optional<QPoint> corner;
    if (!following.placed) {
        following.placed = true;
        corner = native_.cornerToPlace(following.corner.at);
    }
    // one request, so the frame changes once
    if ((client && *client != window_.size()) || corner) {
        const QSize length = toDevice(client.value_or(window_.size()), window_.devicePixelRatioF());
        native_.setClientSizeAndCorner(length.width(), length.height(), corner);
    }
}
