#include "TForm.h"

#include "runtime/Application.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The part of the window a user needs to see to drag it back: the top strip of the frame.
constexpr int titleBarHeight = 24;
constexpr int titleBarMinimumVisible = 100;
// Far off every screen, yet far from where Qt's geometry arithmetic would overflow; a position
// beyond it is taken as this one, which counts as off the screens like any other.
constexpr int farthestPosition = 1 << 24;

int placeable(int position)
{
    return qBound(-farthestPosition, position, farthestPosition);
}

} // namespace

QRect TForm::DesktopArea(const QScreen *screen)
{
    // Qt keeps each screen's corner in device pixels and scales only what lies beyond it.
    const QPoint corner = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    const QPoint scaledCorner(qRound(corner.x() / ratio), qRound(corner.y() / ratio));
    return screen->availableGeometry().translated(scaledCorner - corner);
}

bool TForm::TitleBarOnScreen(const QRect &outer)
{
    const QRect titleBar(outer.left(), outer.top(), outer.width(), titleBarHeight);
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect area = DesktopArea(screen);
        const QRect seen = area.intersected(titleBar);
        if (titleBar.top() >= area.top() && seen.height() == titleBarHeight
            && seen.width() >= qMin(titleBarMinimumVisible, outer.width()))
            return true;
    }
    return false;
}

namespace {

// Logical pixels to the window's device pixels and back, rounded as Qt rounds them.
int toDevice(int logical, qreal ratio)
{
    return qRound(logical * ratio);
}

int toLogical(int device, qreal ratio)
{
    return qRound(device / ratio);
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

TForm::TForm(QWidget *parent)
    : TControl<QWidget>(parent)
{
    setAutoFillBackground(true);
    if (!parent)
        frameQuery_.ask(this);
    setColor(clWindow);
}

void TForm::setColor(TColor color)
{
    color_ = color;
    setPaletteColor(QPalette::Window, color);
}

void TForm::setTop(int top)
{
    move(Left(), placeable(top));
}

void TForm::setLeft(int left)
{
    move(placeable(left), Top());
}

QMargins TForm::deviceFrame() const
{
    const QMargins current = FrameExtentsQuery::current(this);
    if (!current.isNull())
        return current;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const qreal ratio = devicePixelRatioF();
    return QMargins(toDevice(inner.left() - outer.left(), ratio),
        toDevice(inner.top() - outer.top(), ratio), toDevice(outer.right() - inner.right(), ratio),
        toDevice(outer.bottom() - inner.bottom(), ratio));
}

QPoint TForm::outerCorner() const
{
    // unmapped, the window's position stands for the frame's
    const std::optional<QPoint> corner
        = isVisible() ? FrameExtentsQuery::outerCorner(this) : std::nullopt;
    if (!corner)
        return isVisible() ? desktopPosition(frameGeometry().topLeft()) : frameGeometry().topLeft();
    const qreal ratio = devicePixelRatioF();
    return QPoint(toLogical(corner->x(), ratio), toLogical(corner->y(), ratio));
}

QSize TForm::clientSizeFor(QSize outerSize) const
{
    return clientSize(outerSize, deviceFrame(), devicePixelRatioF());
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
    // one read of the frame: the window manager is asked once per size set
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
    if (!resizeClientInPlace(this, device(width), device(height)))
        resize(width.value_or(this->width()), height.value_or(this->height()));
}

bool TForm::isNormalState() const
{
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void TForm::DoCreate()
{
    if (onCreate_)
        Application::dispatch([this] { onCreate_(this); });
}

void TForm::takeOffFrameOnceKnown(QSize outerSize)
{
    const auto fit = [this, outerSize] {
        if (deviceFrame().isNull())
            return false;
        if (isNormalState()) {
            const QSize client = clientSizeFor(outerSize);
            resizeClient(client.width(), client.height());
        }
        return true;
    };
    // Fitted at once where the window manager frames the window within moments, before the
    // window is first painted.
    if (!FrameExtentsQuery::awaitFraming(this).isNull() && fit())
        return;
    // Qt learns the frame some time after the window manager has framed the window; it is looked
    // for a second long, after which the timer holds the size anyway.
    auto *watch = new QTimer(this);
    watch->setInterval(20);
    connect(watch, &QTimer::timeout, this, [watch, fit, ticks = 0]() mutable {
        if (fit() || ++ticks == 50) {
            watch->stop();
            watch->deleteLater();
        }
    });
    watch->start();
}

QPoint TForm::qtPosition(QPoint desktop) const
{
    // Qt maps a top-level position to device pixels about the corner of the window's screen.
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        return desktop;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint corner = screen->geometry().topLeft();
    const auto along = [ratio](int desktop, int corner) {
        return corner + toLogical(toDevice(desktop, ratio) - corner, ratio);
    };
    return QPoint(along(desktop.x(), corner.x()), along(desktop.y(), corner.y()));
}

QPoint TForm::desktopPosition(QPoint qt) const
{
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        return qt;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint corner = screen->geometry().topLeft();
    const auto along = [ratio](int qt, int corner) {
        return toLogical(corner + toDevice(qt - corner, ratio), ratio);
    };
    return QPoint(along(qt.x(), corner.x()), along(qt.y(), corner.y()));
}

void TForm::ShowOnScreen()
{
    // Not mapped yet, the window has no frame: its position and size stand for the outer frame's.
    QRect outer(pos(), size());
    if (!TitleBarOnScreen(outer)) {
        if (const QScreen *primary = QGuiApplication::primaryScreen()) {
            const QRect area = DesktopArea(primary);
            outer.moveCenter(area.center());
            // a window larger than the screen keeps its title bar at the top
            outer.moveTo(qMax(outer.left(), area.left()), qMax(outer.top(), area.top()));
        }
    }
    move(outer.topLeft());
    // A frame known beforehand is taken off, so the window appears at its outer size at once;
    // otherwise the frame is taken off as soon as it is known.
    const QMargins frame = frameQuery_.answer();
    if (!frame.isNull())
        resize(clientSize(outer.size(), frame, devicePixelRatioF()));
    // The position is the frame's (north-west gravity): the window manager puts the frame's outer
    // corner there itself, whether or not it has told the frame. The native window gets its size
    // first, or showing it would set the client's position.
    create();
    // The widget keeps the same position as its native window, or showing it would move the
    // window back to where the widget thinks it is.
    const QPoint position = qtPosition(outer.topLeft());
    move(position);
    QWindow *handle = windowHandle();
    handle->resize(size());
    // Above scale 1 Qt tells an unset base size as a negative one, which fluxbox takes for the
    // window's size (65534 pixels wide); none is told as 0 x 0.
    handle->setBaseSize(QSize(0, 0));
    handle->setFramePosition(position);
    show();
    if (frame.isNull())
        takeOffFrameOnceKnown(outer.size());
}
