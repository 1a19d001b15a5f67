#pragma once

#include <QMargins>

class QWidget;

// Asks the window manager which frame it will give a top-level window that is not mapped yet
// (EWMH _NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS). Null margins where no window
// manager answers: none running, one without that request, or a platform other than X11.
QMargins FrameExtentsBeforeMap(QWidget *window);
