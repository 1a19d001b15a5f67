/*
 * Measures a window's outer rectangle, client corner and frame through Win32 calls.
 */
#include "WindowFrame.h"

#include <QWidget>

namespace WindowFrame {

QRect outer(HWND window)
{
    RECT r {};
    GetWindowRect(window, &r);
    // RECT's right and bottom lie one past the last pixel, QRect's corners are inclusive: 100 to
    // 500 becomes 100 to 499, width 400.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QPoint clientCorner(HWND window)
{
    POINT origin {0, 0};
    ClientToScreen(window, &origin);
    return QPoint(origin.x, origin.y);
}

QMargins frame(HWND window)
{
    RECT client {};
    GetClientRect(window, &client);
    const QPoint origin = clientCorner(window);
    const QRect o = outer(window);
    // The + 1 undoes that: with the client at 108 and 384 wide, the right edge is 499 + 1 - 492 =
    // 8.
    return QMargins(origin.x() - o.left(), origin.y() - o.top(),
        o.right() + 1 - (origin.x() + client.right), o.bottom() + 1 - (origin.y() + client.bottom));
}

HWND handle(const QWidget *window)
{
    // the native window, made where it is not yet
    return reinterpret_cast<HWND>(window->winId());
}

} // namespace WindowFrame
