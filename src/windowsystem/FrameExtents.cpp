#include "FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include <xcb/xcb.h>

namespace {

// A window manager answers within a few milliseconds, and the question went out while the window
// built its controls; one that has not answered by then is not waited for any longer (fluxbox
// lists the request but never answers), so start-up never waits long on it. Only the size at the
// first map depends on the answer: the place never does.
constexpr auto answerDeadline = std::chrono::milliseconds(50);
constexpr auto pollInterval = std::chrono::milliseconds(1);

template<class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<class Reply>
ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Asks for several atoms in one round trip.
template<std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t *connection, const char *const (&names)[N])
{
    std::array<xcb_intern_atom_cookie_t, N> cookies {};
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, false, uint16_t(qstrlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms {};
    for (std::size_t i = 0; i < N; ++i) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

// The 32-bit values of a window's property, empty when it is not set.
QList<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
    xcb_atom_t type, uint32_t count)
{
    const auto cookie = xcb_get_property(connection, false, window, property, type, 0, count);
    const auto reply = owned(xcb_get_property_reply(connection, cookie, nullptr));
    QList<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < length; ++i)
            values.append(data[i]);
    }
    return values;
}

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Where a window's top-left corner is on the screen, in device pixels.
std::optional<QPoint> screenPosition(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply = owned(xcb_translate_coordinates_reply(connection,
        xcb_translate_coordinates(connection, window, rootWindow(connection), 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

// Polls for a frame until it is found or the deadline has passed.
template<class Find>
std::optional<QMargins> pollBriefly(Find find)
{
    const auto deadline = std::chrono::steady_clock::now() + answerDeadline;
    do {
        if (std::optional<QMargins> frame = find())
            return frame;
        std::this_thread::sleep_for(pollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// No window manager draws a frame edge this wide, nor one below zero; one that says so is broken,
// and its word is not taken: the frame is then measured from the windows themselves.
bool plausible(const QMargins &frame)
{
    constexpr int widestFrameEdge = 1024;
    for (const int edge : {frame.left(), frame.top(), frame.right(), frame.bottom()}) {
        if (edge < 0 || edge > widestFrameEdge)
            return false;
    }
    return true;
}

// _NET_FRAME_EXTENTS of a window (left, right, top, bottom); none while the window manager has
// not set it, or where it sets a frame no window manager draws.
std::optional<QMargins> frameExtents(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const QList<uint32_t> frame = cardinals(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (frame.size() != 4)
        return std::nullopt;
    // a value beyond the int range wraps to a negative edge, which is not plausible either
    const QMargins margins {int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3])};
    return plausible(margins) ? std::optional(margins) : std::nullopt;
}

} // namespace

void FrameExtentsQuery::ask(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || window->isVisible())
        return;
    const auto [supported, request, extents] = internAtoms(
        connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    const xcb_window_t root = rootWindow(connection);
    // Only then is the window made this early: where nobody answers, Qt learns the frame itself
    // once the window is mapped.
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE
        || !cardinals(connection, root, supported, XCB_ATOM_ATOM, 1024).contains(request))
        return;
    const auto id = xcb_window_t(window->winId());

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    window_ = id;
    extents_ = extents;
}

QMargins FrameExtentsQuery::answer()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window_)
        return {};
    return pollBriefly([&] {
        return frameExtents(connection, window_, extents_);
    }).value_or(QMargins());
}

QMargins FrameExtentsQuery::awaitFraming(const QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->isVisible())
        return {};
    const auto [check, state, maximisedVertically, maximisedHorizontally, fullScreen]
        = internAtoms(connection,
            {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"});
    if (cardinals(connection, rootWindow(connection), check, XCB_ATOM_WINDOW, 1).isEmpty())
        return {};
    const std::optional<QMargins> frame = pollBriefly([window]() -> std::optional<QMargins> {
        const QMargins told = published(window);
        return told.isNull() ? std::nullopt : std::optional(told);
    });
    if (!frame)
        return {};
    // A window the window manager maps maximised or full screen keeps the size it got; Qt learns
    // that state only once its event loop runs.
    const QList<uint32_t> states
        = cardinals(connection, xcb_window_t(window->internalWinId()), state, XCB_ATOM_ATOM, 32);
    for (const xcb_atom_t large : {maximisedVertically, maximisedHorizontally, fullScreen}) {
        if (states.contains(large))
            return {};
    }
    return *frame;
}

QMargins FrameExtentsQuery::published(const QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return {};
    static const xcb_atom_t extents = internAtoms(connection, {"_NET_FRAME_EXTENTS"})[0];
    if (extents == XCB_ATOM_NONE)
        return {};
    return frameExtents(connection, xcb_window_t(window->internalWinId()), extents)
        .value_or(QMargins());
}

QMargins FrameExtentsQuery::current(const QWidget *window)
{
    const QMargins told = published(window);
    xcb_connection_t *connection = x11Connection();
    if (!told.isNull() || !connection || !window->testAttribute(Qt::WA_WState_Created))
        return told;
    // the window's ancestor beneath the root is the frame
    const auto id = xcb_window_t(window->internalWinId());
    xcb_window_t frame = id;
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree
            = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree)
            return {};
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    if (frame == id)
        return {};
    const auto outer
        = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    const auto inner
        = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    const std::optional<QPoint> origin = screenPosition(connection, id);
    if (!outer || !inner || !origin)
        return {};
    const int border = 2 * outer->border_width;
    const QMargins measured(origin->x() - outer->x, origin->y() - outer->y,
        outer->x + outer->width + border - origin->x() - inner->width,
        outer->y + outer->height + border - origin->y() - inner->height);
    return plausible(measured) ? measured : QMargins();
}

std::optional<QPoint> FrameExtentsQuery::outerCorner(const QWidget *window)
{
    const QMargins frame = current(window);
    xcb_connection_t *connection = x11Connection();
    if (frame.isNull() || !connection)
        return std::nullopt;
    const std::optional<QPoint> client
        = screenPosition(connection, xcb_window_t(window->internalWinId()));
    if (!client)
        return std::nullopt;
    return *client - QPoint(frame.left(), frame.top());
}

bool resizeClientInPlace(
    QWidget *window, std::optional<int> deviceWidth, std::optional<int> deviceHeight)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->isVisible())
        return false;
    uint16_t mask = 0;
    std::array<uint32_t, 2> values {};
    std::size_t count = 0;
    const auto length = [](int pixels) { return uint32_t(qBound(1, pixels, 32767)); };
    if (deviceWidth) {
        mask |= XCB_CONFIG_WINDOW_WIDTH;
        values[count++] = length(*deviceWidth);
    }
    if (deviceHeight) {
        mask |= XCB_CONFIG_WINDOW_HEIGHT;
        values[count++] = length(*deviceHeight);
    }
    xcb_configure_window(connection, xcb_window_t(window->internalWinId()), mask, values.data());
    xcb_flush(connection);
    return true;
}
