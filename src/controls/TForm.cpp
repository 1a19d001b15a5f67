#include "TForm.h"

#include "runtime/Application.h"
#include "windowsystem/FrameExtents.h"
#include "windowsystem/FrameTracker.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// The part of the window a user needs to see to drag it back: the top strip of the frame.
constexpr int titleBarHeight = 24;
constexpr int titleBarMinimumVisible = 100;
// Far off every screen, yet far from where Qt's geometry arithmetic would overflow; a position
// beyond it is taken as this one, which counts as off the screens like any other.
constexpr int farthestPosition = 1 << 24;
// How long the first showing waits, at most, for a window manager that lists the frame request
// to answer it (fluxbox lists it but never answers).
constexpr auto frameAnswerPatience = std::chrono::milliseconds(200);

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

DevicePoint toDevice(DesktopPoint place, qreal ratio)
{
    return DevicePoint {QPoint(toDevice(place.at.x(), ratio), toDevice(place.at.y(), ratio))};
}

QSize toDevice(QSize logical, qreal ratio)
{
    return QSize(toDevice(logical.width(), ratio), toDevice(logical.height(), ratio));
}

int toLogical(int device, qreal ratio)
{
    return qRound(device / ratio);
}

DesktopPoint toDesktop(DevicePoint point, qreal ratio)
{
    return DesktopPoint {QPoint(toLogical(point.at.x(), ratio), toLogical(point.at.y(), ratio))};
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

TForm::~TForm() = default;

TForm::TForm(QWidget *parent)
    : TControl<QWidget>(parent)
    , frameQuery_(std::make_unique<FrameExtentsQuery>())
{
    setAutoFillBackground(true);
    if (!parent)
        frameQuery_->ask(this);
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
    if (tracker_ && tracker_->framing() != FrameTracker::Framing::NotKnownYet)
        return tracker_->frame();
    // not mapped yet, or not on X11: the frame as Qt knows it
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
    if (tracker_) {
        // without a frame, the client's corner is the outer one
        corner = tracker_->framing() == FrameTracker::Framing::Framed ? tracker_->outerCorner()
                                                                      : tracker_->clientCorner();
    }
    if (!corner)
        return desktopPosition(QtPoint {frameGeometry().topLeft()});
    return toDesktop(DevicePoint {*corner}, devicePixelRatioF());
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
    // Qt counts a window maximised only along both axes; the window manager's word is taken for
    // either
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        && !(tracker_ && tracker_->maximised());
}

void TForm::DoCreate()
{
    if (onCreate_)
        Application::dispatch([this] { onCreate_(this); });
}

void TForm::followFrame(QSize outerSize, DevicePoint corner)
{
    following_ = Following {outerSize, corner, std::nullopt, false};
    tracker_->setOnChange([this](FrameTracker::Change change) {
        // Once fitted and placed, only a newly published frame is followed; without a frame,
        // only a new one: a window being dragged is not asked about at every step.
        using Change = FrameTracker::Change;
        if (following_.fitted && following_.placed && change != Change::Extents)
            return;
        if (following_.unframed && change == Change::Moved)
            return;
        frameChanged();
    });
}

void TForm::frameChanged()
{
    // As soon as the server tells of a frame, before the window is first painted: the window takes
    // the outer size that frame leaves. A frame that a window manager which publishes none has put
    // elsewhere than asked (one that places the client where the frame belongs) is put where it
    // belongs, once. A window maximised or full screen keeps the size it has.
    const FrameTracker::Framing framing = tracker_->framing();
    following_.unframed = framing == FrameTracker::Framing::None;
    if (framing != FrameTracker::Framing::Framed || !isNormalState())
        return;
    // one that publishes frames may still be drawing this one
    if (tracker_->managerPublishesFrames() && !tracker_->extentsSet())
        return;
    // A frame measured from the window manager's windows is taken once: while it resizes them one
    // after the other, a measure can catch it half done. A told frame is followed.
    const QMargins frame = tracker_->frame();
    std::optional<QSize> client;
    if (!following_.fitted || (tracker_->frameFromExtents() && frame != *following_.fitted)) {
        following_.fitted = frame;
        client = clientSize(following_.outerSize, frame, devicePixelRatioF());
    }
    std::optional<QPoint> corner;
    if (!following_.placed) {
        following_.placed = true;
        if (!tracker_->managerPublishesFrames() && tracker_->outerCorner() != following_.corner.at)
            corner = following_.corner.at;
    }
    // one request, so the frame changes once
    if ((client && *client != size()) || corner) {
        const QSize length = toDevice(client.value_or(size()), devicePixelRatioF());
        resizeClientInPlace(this, length.width(), length.height(), corner);
    }
}

QtPoint TForm::qtPosition(DesktopPoint place) const
{
    // Qt maps a top-level position to device pixels about the corner of the window's screen.
    const auto along = [](int desktop, int corner, qreal ratio) {
        return corner + toLogical(toDevice(desktop, ratio) - corner, ratio);
    };
    return QtPoint {alongScreenCorner(place.at, along)};
}

DesktopPoint TForm::desktopPosition(QtPoint position) const
{
    const auto along = [](int qt, int corner, qreal ratio) {
        return toLogical(corner + toDevice(qt - corner, ratio), ratio);
    };
    return DesktopPoint {alongScreenCorner(position.at, along)};
}

QPoint TForm::alongScreenCorner(QPoint point, int (*along)(int, int, qreal)) const
{
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        return point;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint corner = screen->geometry().topLeft();
    return QPoint(along(point.x(), corner.x(), ratio), along(point.y(), corner.y(), ratio));
}

void TForm::ShowOnScreen()
{
    // Not mapped yet, the window has no frame: its size stands for the outer frame's.
    QRect outer(place_.at, size());
    if (!TitleBarOnScreen(outer)) {
        if (const QScreen *primary = QGuiApplication::primaryScreen()) {
            const QRect area = DesktopArea(primary);
            outer.moveCenter(area.center());
            // a window larger than the screen keeps its title bar at the top
            outer.moveTo(qMax(outer.left(), area.left()), qMax(outer.top(), area.top()));
        }
    }
    place_ = DesktopPoint {outer.topLeft()};
    // A window manager that answers the frame request does so within moments; the window is shown
    // once it has, so it appears at its outer size at once.
    frameQuery_->whenAnswered(this, frameAnswerPatience, [this, outer] { showAt(outer); });
}

void TForm::showAt(const QRect &outer)
{
    // A frame known beforehand is taken off, so the window appears at its outer size at once;
    // otherwise the frame is taken off as soon as it is known.
    const QMargins frame = frameQuery_->answer(this);
    if (!frame.isNull())
        resize(clientSize(outer.size(), frame, devicePixelRatioF()));
    // The position is the frame's (north-west gravity): the window manager puts the frame's outer
    // corner there itself, whether or not it has told the frame. The native window gets its size
    // first, or showing it would set the client's position.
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
    tracker_ = std::make_unique<FrameTracker>(
        this, frameQuery_->managerPublishesFrames(), frameQuery_->virtualRoots());
    const DevicePoint corner = toDevice(DesktopPoint {outer.topLeft()}, devicePixelRatioF());
    followFrame(outer.size(), corner);
    show();
    // Qt places the frame it counts, which on Windows 10 and 11 leaves out the invisible resize
    // borders that Windows counts in a window's outer rectangle
    placeOuterCorner(this, corner.at);
}
