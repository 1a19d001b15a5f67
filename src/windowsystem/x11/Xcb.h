#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

// Small helpers over xcb for the window-system glue.
namespace Xcb {

template<class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<class Reply>
ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Qt's connection to the X server; null on other platforms.
xcb_connection_t *connection();
// The root of the X screen a window is on; none where the window is gone.
xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window);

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

// The 32-bit values of a window's property, at most count of them; empty when it is not set or
// is not of 32-bit values.
QList<uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
    xcb_atom_t type, uint32_t count);

// A window's property as 8-bit text, at most count bytes; empty when not set.
QByteArray text(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, uint32_t count);

// A frame no window manager draws: an edge below zero or wider than any real one.
bool plausible(const QMargins &frame);

// _NET_FRAME_EXTENTS of a window (left, right, top, bottom): whether the window manager has set
// it at all, and the frame it tells, none where that is not four 32-bit values of a frame a window
// manager draws.
struct FrameProperty
{
    bool present = false;
    std::optional<QMargins> frame;
};
FrameProperty frameExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents);

} // namespace Xcb
