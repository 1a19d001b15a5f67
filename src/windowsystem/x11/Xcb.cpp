/*
 * Wraps the xcb calls that read window properties and geometry. Each read sends its request and
 * blocks for the reply, so it costs a round trip to the server. Errors are not reported apart: a
 * failed request gives a null reply, which becomes an empty result. Replies are held by owned(),
 * so values are copied out before they are freed.
 */
#include "Xcb.h"

#include <QGuiApplication>

namespace Xcb {

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const auto geometry
        = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

QList<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
    xcb_atom_t type, uint32_t count)
{
    const auto cookie = xcb_get_property(connection, false, window, property, type, 0, count);
    const auto reply = owned(xcb_get_property_reply(connection, cookie, nullptr));
    QList<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        // The length is in bytes, so 8 bytes make two values. A property of another type comes
        // back with no data and leaves the list empty.
        const int length = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < length; ++i)
            values.append(data[i]);
    }
    return values;
}

QByteArray text(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, uint32_t count)
{
    // The server counts length in 4-byte units: a count of 10 asks for 3 units, up to 12 bytes,
    // and the result is cut back to 10 below.
    const auto cookie = xcb_get_property(
        connection, false, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, (count + 3) / 4);
    const auto reply = owned(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8)
        return {};
    const auto *data = static_cast<const char *>(xcb_get_property_value(reply.get()));
    return QByteArray(data, qMin(xcb_get_property_value_length(reply.get()), int(count)));
}

bool plausible(const QMargins &frame)
{
    constexpr int widestFrameEdge = 1024;
    // Both 0 and 1024 pass, so a frame without edges is plausible.
    for (const int edge : {frame.left(), frame.top(), frame.right(), frame.bottom()}) {
        if (edge < 0 || edge > widestFrameEdge)
            return false;
    }
    return true;
}

FrameProperty frameExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto cookie
        = xcb_get_property(connection, false, window, extents, XCB_GET_PROPERTY_TYPE_ANY, 0, 4);
    const auto reply = owned(xcb_get_property_reply(connection, cookie, nullptr));
    FrameProperty property;
    if (!reply || reply->type == XCB_ATOM_NONE)
        return property;
    // Set before the value is checked: a malformed property still counts as present, with no
    // frame.
    property.present = true;
    // exactly four 32-bit values; a shorter list, or 8- or 16-bit ones, tell no frame
    if (reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->bytes_after != 0
        || xcb_get_property_value_length(reply.get()) != 4 * 4)
        return property;
    const auto *edges = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < 4; ++i) {
        if (edges[i] > uint32_t(INT32_MAX))
            return property;
    }
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom: 4, 5, 30, 6 becomes (4, 30, 5, 6).
    const QMargins margins {int(edges[0]), int(edges[2]), int(edges[1]), int(edges[3])};
    if (plausible(margins))
        property.frame = margins;
    return property;
}

} // namespace Xcb
