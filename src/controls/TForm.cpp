#include "TForm.h"

#include "runtime/Application.h"
#include "windowsystem/NativeWindowFactory.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using namespace Placement;

namespace {

// Far off every screen, yet far from where Qt's geometry arithmetic would overflow; a position
// beyond it is taken as this one, which counts as off the screens like any other.
constexpr int farthestPosition = 1 << 24;

int placeable(int position)
{
    return qBound(-farthestPosition, position, farthestPosition);
}

Monitor described(const QScreen *screen)
{
    return Placement::fromQt(
        screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio());
}

} // namespace

QList<QScreen *> TForm::screens()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    // the primary one first
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        screens.removeOne(primary);
        screens.prepend(primary);
    }
    return screens;
}

MonitorLayout TForm::Monitors()
{
    MonitorLayout monitors;
    for (const QScreen *screen : screens())
        monitors.append(described(screen));
    return monitors;
}

bool TForm::TitleBarOnScreen(const QRect &outer)
{
    return titleBarOnMonitor(outer, Monitors());
}

TForm::~TForm() = default;

TForm::TForm(QWidget *parent)
    : TControl<QWidget>(parent)
{
    setAutoFillBackground(true);
    // asked for while the window builds its controls: the frame it will get
    native_ = nativeWindowOf(this);
    setColor(clWindow);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] {
        if (!onSessionEnd_)
            return;
        // the system takes no input while it asks the program to finish: a box that waited for a
        // click would hold the session up, unanswered
        const Application::ReportingWithoutWaiting whileTheSessionEnds;
        Application::dispatch([this] { onSessionEnd_(this); });
    });
}

void TForm::setSessionEndReason(const QString &reason)
{
    if (reason == sessionEndReason_)
        return;
    sessionEndReason_ = reason;
    native_->setSessionEndReason(reason);
}

void TForm::setColor(TColor color)
{
    color_ = color;
    setPaletteColor(QPalette::Window, color);
}

void TForm::setTop(int top)
{
    placeAt(DesktopPoint {QPoint(Left(), placeable(top))});
}

void TForm::setLeft(int left)
{
    placeAt(DesktopPoint {QPoint(placeable(left), Top())});
}

void TForm::placeAt(DesktopPoint place)
{
    if (isVisible())
        move(qtPosition(place).at);
    else
        place_ = place;
}

QMargins TForm::deviceFrame() const
{
    if (following_ && native_->frameState() != NativeWindow::Framing::NotKnownYet)
        return native_->frameNow();
    // not shown yet, or a platform that tells no frame: the frame as Qt knows it
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const qreal ratio = devicePixelRatioF();
    return QMargins(toDevice(inner.left() - outer.left(), ratio),
        toDevice(inner.top() - outer.top(), ratio), toDevice(outer.right() - inner.right(), ratio),
        toDevice(outer.bottom() - inner.bottom(), ratio));
}

DesktopPoint TForm::outerCorner() const
{
    if (!isVisible())
        return place_;
    std::optional<QPoint> corner;
    if (following_) {
        // without a frame, the client's corner is the outer one
        corner = native_->frameState() == NativeWindow::Framing::Framed ? native_->outerCorner()
                                                                        : native_->clientCorner();
    }
    if (!corner)
        return desktopPosition(QtPoint {frameGeometry().topLeft()});
    return toDesktop(DevicePoint {*corner}, Monitors());
}

int TForm::Width() const
{
    return outerSize(size(), deviceFrame(), devicePixelRatioF()).width();
}

int TForm::Height() const
{
    return outerSize(size(), deviceFrame(), devicePixelRatioF()).height();
}

void TForm::setWidth(int width)
{
    resizeOuter(width, std::nullopt);
}

void TForm::setHeight(int height)
{
    resizeOuter(std::nullopt, height);
}

void TForm::SetSize(int width, int height)
{
    resizeOuter(width, height);
}

void TForm::resizeOuter(std::optional<int> width, std::optional<int> height)
{
    // one read of the frame: the window system is asked once per size set
    const QSize client = clientSize(
        QSize(width.value_or(0), height.value_or(0)), deviceFrame(), devicePixelRatioF());
    // as Qt's own resize, nothing for the same size: device pixels rounded anew could differ
    std::optional<int> clientWidth;
    if (width && client.width() != this->width())
        clientWidth = client.width();
    std::optional<int> clientHeight;
    if (height && client.height() != this->height())
        clientHeight = client.height();
    if (clientWidth || clientHeight)
        resizeClient(clientWidth, clientHeight);
}

void TForm::resizeClient(std::optional<int> width, std::optional<int> height)
{
    const qreal ratio = devicePixelRatioF();
    const auto device = [ratio](std::optional<int> length) {
        return length ? std::optional(toDevice(*length, ratio)) : std::nullopt;
    };
    if (!native_->setClientSizeAndCorner(device(width), device(height)))
        resize(width.value_or(this->width()), height.value_or(this->height()));
}

bool TForm::isNormalState() const
{
    // Qt counts a window maximised only along both axes; the window system's word is taken for
    // either
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        && !(following_ && native_->maximised());
}

void TForm::DoCreate()
{
    if (onCreate_)
        Application::dispatch([this] { onCreate_(this); });
}

void TForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (onCloseQuery_)
        Application::dispatch([this, &canClose] { onCloseQuery_(this, canClose); });
    if (canClose)
        QWidget::closeEvent(event);
    else
        event->ignore();
}

void TForm::followFrame(QSize outerSize, DevicePoint corner)
{
    following_ = Following {outerSize, corner};
    native_->follow([this](NativeWindow::Change change) {
        // Once fitted and placed, only a newly told frame is followed; without a frame, only a
        // new one: a window being dragged is not asked about at every step.
        using Change = NativeWindow::Change;
        if (following_->fitted && following_->placed && change != Change::Frame)
            return;
        if (following_->unframed && change == Change::Moved)
            return;
        frameChanged();
    });
}

void TForm::frameChanged()
{
    // As soon as the system tells of a settled frame, before the window is first painted: the
    // window takes the outer size that frame leaves. A frame that the system has put elsewhere
    // than asked is put where it belongs, once. A window maximised or full screen keeps the size
    // it has.
    Following &following = *following_;
    const NativeWindow::Framing framing = native_->frameState();
    following.unframed = framing == NativeWindow::Framing::None;
    if (framing != NativeWindow::Framing::Framed || !isNormalState())
        return;
    std::optional<QSize> client;
    if (const std::optional<QMargins> frame = native_->frameChangedSinceAsked()) {
        following.fitted = true;
        client = clientSize(following.outerSize, *frame, devicePixelRatioF());
    }
    std::optional<QPoint> corner;
    if (!following.placed) {
        following.placed = true;
        corner = native_->cornerToPlace(following.corner.at);
    }
    // one request, so the frame changes once
    if ((client && *client != size()) || corner) {
        const QSize length = toDevice(client.value_or(size()), devicePixelRatioF());
        native_->setClientSizeAndCorner(length.width(), length.height(), corner);
    }
}

std::optional<Monitor> TForm::monitor() const
{
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return described(screen);
}

QtPoint TForm::qtPosition(DesktopPoint place) const
{
    const std::optional<Monitor> on = monitor();
    return on ? toQt(place, Monitors(), *on) : QtPoint {place.at};
}

DesktopPoint TForm::desktopPosition(QtPoint position) const
{
    const std::optional<Monitor> on = monitor();
    return on ? fromQt(position, Monitors(), *on) : DesktopPoint {position.at};
}

void TForm::ShowOnScreen()
{
    // Not shown yet, the window has no frame: its size stands for the outer frame's.
    const QRect outer(shownPlace(QRect(place_.at, size()), Monitors()).at, size());
    place_ = DesktopPoint {outer.topLeft()};
    // A window system that tells the frame it will draw does so within moments; the window is
    // shown once it has, so it appears at its outer size at once.
    native_->whenFrameKnown([this, outer] { showAt(outer); });
}

void TForm::showAt(const QRect &outer)
{
    // On a monitor of another scale than the one it would be made on, the native window is made
    // on the monitor it is shown on, at that monitor's scale, so that it never crosses to another
    // scale before it first shows: Qt makes it on the monitor its position lies on.
    const MonitorLayout monitors = Monitors();
    const std::optional<qsizetype> on = monitorOf(outer, monitors);
    const std::optional<Monitor> madeOn = monitor();
    if (on && madeOn && !qFuzzyCompare(monitors.at(*on).scale, madeOn->scale)) {
        setScreen(screens().at(*on));
        move(toQt(DesktopPoint {outer.topLeft()}, monitors, monitors.at(*on)).at);
    }
    // A frame known beforehand is taken off, so the window appears at its outer size at once;
    // otherwise the frame is taken off as soon as it is known.
    const QMargins frame = native_->frameBeforeShowing();
    if (!frame.isNull())
        resize(clientSize(outer.size(), frame, devicePixelRatioF()));
    // The position given is the frame's outer corner. The native window gets its size first, or
    // showing it would set the client's position.
    create();
    const QPoint position = qtPosition(DesktopPoint {outer.topLeft()}).at;
    QWindow *handle = windowHandle();
    handle->resize(size());
    native_->aboutToShow();
    handle->setFramePosition(position);
    // The widget's client rectangle is set to the native window's exactly: where the two differ,
    // showing the widget sends its own idea of the client's place, with static gravity. A move()
    // would count the frame Qt happens to know by then, which depends on when the window
    // manager's answer was read: on a busy machine the window came up a device pixel off, or on
    // another monitor.
    setGeometry(handle->geometry());
    followFrame(outer.size(), toDevice(DesktopPoint {outer.topLeft()}, monitors));
    show();
}
