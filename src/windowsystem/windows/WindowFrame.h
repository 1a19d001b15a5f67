#pragma once

#include <QMargins>
#include <QRect>

#include <windows.h>

class QWidget;

// A window as Windows reports it, in device pixels: its outer rectangle (GetWindowRect, the
// invisible resize borders of Windows 10 and 11 included) and the frame around its client area.
namespace WindowFrame {

QRect outer(HWND window);
QPoint clientCorner(HWND window);
QMargins frame(HWND window);
// The window's native window, made where it is not yet.
HWND handle(const QWidget *window);

} // namespace WindowFrame
