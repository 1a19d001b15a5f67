#include "TForm.h"

#include "runtime/Application.h"
#include "windowsystem/NativeWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using namespace Placement;

namespace {

// Far off every screen, yet far from where Qt's geometry arithmetic would overflow; a position
// beyond it is taken as this one, which counts as off the screens like any other.
constexpr int farthestPosition = 1 << 24;
// How long the first showing waits, at most, for a window system that tells the frame it will
// draw only after a while (an X11 window manager that lists the frame request; fluxbox lists it but
// never answers).
constexpr auto frameAnswerPatience = std::chrono::milliseconds(200);

int placeable(int position)
{
    return qBound(-farthestPosition, position, farthestPosition);
}

// A monitor as Qt describes it: Qt keeps its corner in device pixels and scales what lies beyond.
Monitor described(const QScreen *screen)
{
    const qreal scale = screen->devicePixelRatio();
    const QPoint corner = screen->geometry().topLeft();
    const auto device = [corner, scale](const QRect &qt) {
        return QRect(corner + (qt.topLeft() - corner) * scale, qt.size() * scale);
    };
    return Monitor {device(screen->geometry()), device(screen->availableGeometry()), scale};
}

// Along one axis: the client length that leaves an outer length with a frame of frameSum device
// pixels, and back.
int clientLength(int outer, int frameSum, qreal ratio)
{
    return toLogical(toDevice(outer, ratio) - frameSum, ratio);
}

int outerLength(int client, int frameSum, qreal ratio)
{
    return toLogical(toDevice(client, ratio) + frameSum, ratio);
}

// The client size that an outer size leaves inside a frame, in logical pixels.
QSize clientSize(QSize outer, const QMargins &frame, qreal ratio)
{
    return QSize(clientLength(outer.width(), frame.left() + frame.right(), ratio),
        clientLength(outer.height(), frame.top() + frame.bottom(), ratio));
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
    native_ = NativeWindow::of(this);
    setColor(clWindow);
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
    if (following_ && native_->framing() != NativeWindow::Framing::NotKnownYet)
        return native_->frame();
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
        corner = native_->framing() == NativeWindow::Framing::Framed ? native_->outerCorner()
                                                                     : native_->clientCorner();
    }
    if (!corner)
        return desktopPosition(QtPoint {frameGeometry().topLeft()});
    return toDesktop(DevicePoint {*corner}, Monitors());
}

int TForm::Width() const
{
    const QMargins frame = deviceFrame();
    return outerLength(width(), frame.left() + frame.right(), devicePixelRatioF());
}

int TForm::Height() const
{
    const QMargins frame = deviceFrame();
    return outerLength(height(), frame.top() + frame.bottom(), devicePixelRatioF());
}

void TForm::setWidth(int width)
{
    // one read of the frame: the window system is asked once per size set
    const QMargins frame = deviceFrame();
    const int client = clientLength(width, frame.left() + frame.right(), devicePixelRatioF());
    // as Qt's own resize, nothing for the same size: device pixels rounded anew could differ
    if (client != this->width())
        resizeClient(client, std::nullopt);
}

void TForm::setHeight(int height)
{
    const QMargins frame = deviceFrame();
    const int client = clientLength(height, frame.top() + frame.bottom(), devicePixelRatioF());
    if (client != this->height())
        resizeClient(std::nullopt, client);
}

void TForm::resizeClient(std::optional<int> width, std::optional<int> height)
{
    const qreal ratio = devicePixelRatioF();
    const auto device = [ratio](std::optional<int> length) {
        return length ? std::optional(toDevice(*length, ratio)) : std::nullopt;
    };
    if (!native_->setOuter(device(width), device(height)))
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

void TForm::followFrame(QSize outerSize, DevicePoint corner)
{
    following_ = Following {outerSize, corner, std::nullopt, false};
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
    // As soon as the system tells of a frame, before the window is first painted: the window
    // takes the outer size that frame leaves. A frame that the system has put elsewhere than asked
    // (a window manager that places the client where the frame belongs, or Windows' invisible
    // borders) is put where it belongs, once. A window maximised or full screen keeps the size it
    // has.
    Following &following = *following_;
    const NativeWindow::Framing framing = native_->framing();
    following.unframed = framing == NativeWindow::Framing::None;
    if (framing != NativeWindow::Framing::Framed || !isNormalState() || !native_->frameComplete())
        return;
    // A frame measured from the windows around the client is taken once: while a window manager
    // resizes them one after the other, a measure can catch it half done. A told frame is
    // followed.
    const QMargins frame = native_->frame();
    std::optional<QSize> client;
    if (!following.fitted || (native_->frameTold() && frame != *following.fitted)) {
        following.fitted = frame;
        client = clientSize(following.outerSize, frame, devicePixelRatioF());
    }
    std::optional<QPoint> corner;
    if (!following.placed) {
        following.placed = true;
        if (!native_->placesOuterCorner() && native_->outerCorner() != following.corner.at)
            corner = following.corner.at;
    }
    // one request, so the frame changes once
    if ((client && *client != size()) || corner) {
        const QSize length = toDevice(client.value_or(size()), devicePixelRatioF());
        native_->setOuter(length.width(), length.height(), corner);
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
    native_->whenFrameKnown(frameAnswerPatience, [this, outer] { showAt(outer); });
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
    const QMargins frame = native_->frameToCome();
    if (!frame.isNull())
        resize(clientSize(outer.size(), frame, devicePixelRatioF()));
    // The position is the frame's (north-west gravity): an X11 window manager puts the frame's
    // outer corner there itself, whether or not it has told the frame. The native window gets its
    // size first, or showing it would set the client's position.
    create();
    const QPoint position = qtPosition(DesktopPoint {outer.topLeft()}).at;
    QWindow *handle = windowHandle();
    handle->resize(size());
    // Above scale 1 Qt tells an unset base size as a negative one, which fluxbox takes for the
    // window's size (65534 pixels wide); none is told as 0 x 0.
    handle->setBaseSize(QSize(0, 0));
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
