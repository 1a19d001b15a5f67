#include "FrameTracker.h"

#include "Xcb.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

namespace {

// How many windows a window manager stacks around a client at most (a frame, a plate, ...).
constexpr int deepestFrame = 8;

} // namespace

FrameTracker::FrameTracker(QWidget *window, QList<uint32_t> virtualRoots)
    : virtualRoots_(std::move(virtualRoots))
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    client_ = xcb_window_t(window->internalWinId());
    const auto [extents, state, vertical, horizontal] = Xcb::internAtoms(connection,
        {"_NET_FRAME_EXTENTS", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
            "_NET_WM_STATE_MAXIMIZED_HORZ"});
    extentsAtom_ = extents;
    stateAtom_ = state;
    largeStates_ = {vertical, horizontal};
    // Qt selects the structure and property events of its own windows; the frame's are selected
    // as the frame becomes known.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameTracker::~FrameTracker()
{
    if (client_)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameTracker::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const std::optional<Change> changed = changeTold(message);
    // the handler may replace itself
    if (changed && onChange_) {
        const std::function<void(Change)> handler = onChange_;
        handler(*changed);
    }
    return false;
}

std::optional<FrameTracker::Change> FrameTracker::changeTold(const void *message)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const auto placeChanged = [this](bool ours, Change change) -> std::optional<Change> {
        if (!ours)
            return std::nullopt;
        treeDirty_ = true;
        return change;
    };
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window == client_ && property->atom == extentsAtom_) {
            extentsDirty_ = true;
            return Change::Frame;
        }
        if (property->window == client_ && property->atom == stateAtom_) {
            stateDirty_ = true;
            return Change::State;
        }
        return std::nullopt;
    }
    case XCB_CONFIGURE_NOTIFY:
        // a window manager's synthetic notice only repeats the place; the real one follows
        return placeChanged(!(event->response_type & 0x80)
                && chain_.contains(
                    reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window),
            Change::Moved);
    case XCB_REPARENT_NOTIFY: {
        // the client, or a window holding it moved into another frame (a window manager that
        // groups windows in tabs)
        const xcb_window_t window
            = reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window;
        return placeChanged(window == client_ || chain_.contains(window), Change::Reframed);
    }
    case XCB_MAP_NOTIFY:
        return placeChanged(
            reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == client_,
            Change::Reframed);
    case XCB_DESTROY_NOTIFY:
        return placeChanged(
            chain_.contains(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window),
            Change::Reframed);
    default:
        return std::nullopt;
    }
}

void FrameTracker::refreshTree()
{
    treeDirty_ = false;
    chain_.clear();
    framing_ = Framing::NotKnownYet;
    measured_ = {};
    clientCorner_.reset();
    xcb_connection_t *connection = Xcb::connection();
    if (!connection || !client_)
        return;
    // the client and its ancestors up to the one beneath the root or a virtual root: that one is
    // the frame
    xcb_window_t window = client_;
    for (int depth = 0; depth <= deepestFrame; ++depth) {
        chain_.append(window);
        const auto tree = Xcb::owned(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE
            || virtualRoots_.contains(tree->parent))
            break;
        window = tree->parent;
        // told when the frame or a window within it is moved, resized or goes
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    }
    QList<xcb_get_geometry_cookie_t> cookies;
    for (const xcb_window_t w : std::as_const(chain_))
        cookies.append(xcb_get_geometry(connection, w));
    // the client's corner on the screen: each window's corner within its parent, past its border
    QPoint corner;
    QRect outer;
    QSize client;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        const auto geometry = Xcb::owned(xcb_get_geometry_reply(connection, cookies[i], nullptr));
        if (!geometry) {
            chain_.clear();
            return;
        }
        const int border = geometry->border_width;
        corner += QPoint(geometry->x + border, geometry->y + border);
        if (i == 0)
            client = QSize(geometry->width, geometry->height);
        if (i == cookies.size() - 1)
            outer = QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                geometry->height + 2 * border);
    }
    clientCorner_ = corner;
    if (chain_.size() == 1) {
        framing_ = Framing::None;
        return;
    }
    framing_ = Framing::Framed;
    const QMargins measured(corner.x() - outer.left(), corner.y() - outer.top(),
        outer.left() + outer.width() - corner.x() - client.width(),
        outer.top() + outer.height() - corner.y() - client.height());
    measured_ = Xcb::plausible(measured) ? measured : QMargins();
}

FrameTracker::Framing FrameTracker::framing()
{
    if (treeDirty_)
        refreshTree();
    if (extentsDirty_) {
        extentsDirty_ = false;
        xcb_connection_t *connection = Xcb::connection();
        const Xcb::FrameProperty property = connection && client_
            ? Xcb::frameExtents(connection, client_, extentsAtom_)
            : Xcb::FrameProperty();
        extentsSet_ = property.present;
        published_ = property.frame;
    }
    // a window manager may publish a frame it draws without a window of its own
    return published_ && !published_->isNull() && clientCorner_ ? Framing::Framed : framing_;
}

bool FrameTracker::extentsSet()
{
    framing();
    return extentsSet_;
}

QMargins FrameTracker::frame()
{
    if (framing() != Framing::Framed)
        return {};
    return published_.value_or(measured_);
}

std::optional<QPoint> FrameTracker::clientCorner()
{
    if (treeDirty_)
        refreshTree();
    return clientCorner_;
}

std::optional<QPoint> FrameTracker::outerCorner()
{
    if (framing() != Framing::Framed)
        return std::nullopt;
    const QMargins margins = frame();
    return *clientCorner_ - QPoint(margins.left(), margins.top());
}

bool FrameTracker::maximised()
{
    xcb_connection_t *connection = Xcb::connection();
    if (stateDirty_ && connection && client_) {
        stateDirty_ = false;
        const QList<uint32_t> states
            = Xcb::cardinals(connection, client_, stateAtom_, XCB_ATOM_ATOM, 32);
        maximised_ = std::any_of(largeStates_.cbegin(), largeStates_.cend(),
            [&states](uint32_t large) { return large != XCB_ATOM_NONE && states.contains(large); });
    }
    return maximised_;
}
