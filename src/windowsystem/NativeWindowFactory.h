#pragma once

#include "NativeWindow.h"

#include <memory>

class QWidget;

// The side of the system Qt runs on, for a top-level window, made with the window before it is
// first shown; the side that tells nothing for any other widget or platform (Qt's offscreen one).
std::unique_ptr<NativeWindow> nativeWindowOf(QWidget *window);
