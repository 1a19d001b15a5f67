#include "NativeWindowFactory.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(KWIRLO_WINDOWSYSTEM_X11)
#include "x11/X11Window.h"
#endif
#if defined(KWIRLO_WINDOWSYSTEM_WINDOWS)
#include "windows/WindowsWindow.h"
#endif

std::unique_ptr<NativeWindow> nativeWindowOf(QWidget *window)
{
    // by the platform Qt runs on: the same program also runs on Qt's offscreen platform, say
    const QString platform = QGuiApplication::platformName();
    if (window->isWindow()) {
#if defined(KWIRLO_WINDOWSYSTEM_X11)
        if (platform == QLatin1String("xcb"))
            return std::make_unique<X11Window>(window);
#endif
#if defined(KWIRLO_WINDOWSYSTEM_WINDOWS)
        if (platform == QLatin1String("windows"))
            return std::make_unique<WindowsWindow>(window);
#endif
    }
    return std::make_unique<NativeWindow>();
}
