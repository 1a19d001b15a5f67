/*
 * Reads 32-bit window properties over Qt's own X connection and turns a window's frame property
 * into margins. frameExtents reads through cardinals and filters through plausible, so its caller
 * gets four edges within range or nothing. Each property read waits for the server's reply.
 */
#include "Xcb.h"

#include <QGuiApplication>

namespace Xcb {

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

QList<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
    xcb_atom_t type, uint32_t count)
{
    const auto cookie = xcb_get_property(connection, false, window, property, type, 0, count);
    const auto reply = owned(xcb_get_property_reply(connection, cookie, nullptr));
    QList<uint32_t> values;
    // A property that is not set comes back with format 0, so it gives an empty list, as a failed
    // request does.
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        // The length is in bytes: four edges give 16 / 4 = 4 values.
        const int length = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < length; ++i)
            values.append(data[i]);
    }
    return values;
}

bool plausible(const QMargins &frame)
{
    constexpr int widestFrameEdge = 1024;
    for (const int edge : {frame.left(), frame.top(), frame.right(), frame.bottom()}) {
        if (edge < 0 || edge > widestFrameEdge)
            return false;
    }
    return true;
}

std::optional<QMargins> frameExtents(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const QList<uint32_t> frame = cardinals(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (frame.size() != 4)
        return std::nullopt;
    for (const uint32_t edge : frame) {
        if (edge > uint32_t(INT32_MAX))
            return std::nullopt;
    }
    // The property's order is left, right, top, bottom, so 4, 5, 28, 6 becomes QMargins(4, 28, 5,
    // 6).
    const QMargins margins {int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3])};
    return plausible(margins) ? std::optional(margins) : std::nullopt;
}

} // namespace Xcb
