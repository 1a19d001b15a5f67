#include "TForm.h"

#include "Application.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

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

bool TForm::TitleBarOnScreen(const QRect &outer)
{
    const QRect titleBar(outer.left(), outer.top(), outer.width(), titleBarHeight);
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect area = screen->availableGeometry();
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

// The client area that an outer frame at a logical rectangle leaves, in logical pixels.
QRect clientArea(const QRect &outer, const QMargins &deviceFrame, qreal ratio)
{
    const QRect device = QRect(toDevice(outer.left(), ratio), toDevice(outer.top(), ratio),
        toDevice(outer.width(), ratio), toDevice(outer.height(), ratio))
                             .marginsRemoved(deviceFrame);
    return QRect(toLogical(device.left(), ratio), toLogical(device.top(), ratio),
        toLogical(device.width(), ratio), toLogical(device.height(), ratio));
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
    const QMargins published = FrameExtentsQuery::published(this);
    if (!published.isNull())
        return published;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const qreal ratio = devicePixelRatioF();
    return QMargins(toDevice(inner.left() - outer.left(), ratio),
        toDevice(inner.top() - outer.top(), ratio), toDevice(outer.right() - inner.right(), ratio),
        toDevice(outer.bottom() - inner.bottom(), ratio));
}

QSize TForm::clientSizeFor(QSize outerSize) const
{
    return clientArea(QRect(QPoint(), outerSize), deviceFrame(), devicePixelRatioF()).size();
}

int TForm::Width() const
{
    const qreal ratio = devicePixelRatioF();
    const QMargins frame = deviceFrame();
    return toLogical(toDevice(width(), ratio) + frame.left() + frame.right(), ratio);
}

int TForm::Height() const
{
    const qreal ratio = devicePixelRatioF();
    const QMargins frame = deviceFrame();
    return toLogical(toDevice(height(), ratio) + frame.top() + frame.bottom(), ratio);
}

void TForm::setWidth(int width)
{
    resize(clientSizeFor(QSize(width, Height())).width(), height());
}

void TForm::setHeight(int height)
{
    resize(width(), clientSizeFor(QSize(Width(), height)).height());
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
        if (isNormalState())
            resize(clientSizeFor(outerSize));
        return true;
    };
    if (fit())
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

void TForm::ShowOnScreen()
{
    // Not mapped yet, the window has no frame: its position and size stand for the outer frame's.
    QRect outer(pos(), size());
    if (!TitleBarOnScreen(outer)) {
        if (const QScreen *primary = QGuiApplication::primaryScreen()) {
            const QRect area = primary->availableGeometry();
            outer.moveCenter(area.center());
            // a window larger than the screen keeps its title bar at the top
            outer.moveTo(qMax(outer.left(), area.left()), qMax(outer.top(), area.top()));
        }
    }
    // A frame known beforehand is taken off, so the window appears at its outer size at once;
    // otherwise the frame is taken off as soon as it is known.
    const QMargins frame = frameQuery_.answer();
    if (frame.isNull())
        move(outer.topLeft());
    else
        setGeometry(clientArea(outer, frame, devicePixelRatioF()));
    show();
    if (frame.isNull())
        takeOffFrameOnceKnown(outer.size());
}
