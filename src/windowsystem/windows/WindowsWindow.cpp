/*
 * Measures, places and follows one top-level window through Win32. Calling follow() is what opens
 * most answers: until it has stored a handler, frameState() says NotKnownYet and the getters that
 * rest on it give empty results. frameBeforeShowing(), setClientSizeAndCorner() and
 * setSessionEndReason() need only the widget, and create its native window where there is none
 * yet.
 */
#include "WindowsWindow.h"

#include "WindowFrame.h"

#include <QCoreApplication>

WindowsWindow::WindowsWindow(QWidget *window)
    : window_(window)
{ }

WindowsWindow::~WindowsWindow()
{
    // The filter was installed only if follow() stored a handler.
    if (onChange_)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QMargins WindowsWindow::frameBeforeShowing()
{
    // the native window is made, at the size the window has, not shown yet
    return window_ ? WindowFrame::frame(WindowFrame::handle(window_)) : QMargins();
}

void WindowsWindow::follow(std::function<void(Change)> onChange)
{
    // A later call just swaps the handler, as the filter is already in place.
    if (!onChange_)
        QCoreApplication::instance()->installNativeEventFilter(this);
    onChange_ = std::move(onChange);
}

void WindowsWindow::setSessionEndReason(const QString &reason)
{
    if (!window_)
        return;
    const HWND window = WindowFrame::handle(window_);
    // wchar_t is 16 bits wide on Windows, so the UTF-16 text can be passed as it is.
    if (reason.isEmpty())
        ShutdownBlockReasonDestroy(window);
    else
        ShutdownBlockReasonCreate(window, reinterpret_cast<const wchar_t *>(reason.utf16()));
}

NativeWindow::Framing WindowsWindow::frameState()
{
    return onChange_ && window_ && window_->internalWinId() ? Framing::Framed
                                                            : Framing::NotKnownYet;
}

QMargins WindowsWindow::frameNow()
{
    return frameState() == Framing::Framed ? WindowFrame::frame(WindowFrame::handle(window_))
                                           : QMargins();
}

std::optional<QMargins> WindowsWindow::frameChangedSinceAsked()
{
    const QMargins current = frameNow();
    // fitted_ starts without a value and so equals no margins: the first call hands out the
    // current frame, and later calls do so only when it differs from the one last handed out.
    if (fitted_ == current)
        return std::nullopt;
    fitted_ = current;
    return current;
}

std::optional<QPoint> WindowsWindow::clientCorner()
{
    if (frameState() != Framing::Framed)
        return std::nullopt;
    return WindowFrame::clientCorner(WindowFrame::handle(window_));
}

std::optional<QPoint> WindowsWindow::outerCorner()
{
    if (frameState() != Framing::Framed)
        return std::nullopt;
    return WindowFrame::outer(WindowFrame::handle(window_)).topLeft();
}

bool WindowsWindow::maximised()
{
    return frameState() == Framing::Framed && IsZoomed(WindowFrame::handle(window_));
}

bool WindowsWindow::setClientSizeAndCorner(
    std::optional<int> clientWidth, std::optional<int> clientHeight, std::optional<QPoint> corner)
{
    if (!window_)
        return false;
    const HWND handle = WindowFrame::handle(window_);
    const QRect outer = WindowFrame::outer(handle);
    const QMargins frame = WindowFrame::frame(handle);
    // A length not given is worked out from the present outer size, so that adding the frame again
    // below leaves it unchanged: outer 816 with edges of 8 and 8 gives 800, then 816 again.
    const int width = clientWidth.value_or(outer.width() - frame.left() - frame.right());
    const int height = clientHeight.value_or(outer.height() - frame.top() - frame.bottom());
    const QPoint at = corner.value_or(outer.topLeft());
    return SetWindowPos(handle, nullptr, at.x(), at.y(), width + frame.left() + frame.right(),
        height + frame.top() + frame.bottom(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool WindowsWindow::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const auto *msg = static_cast<const MSG *>(message);
    // Framed also means that onChange_ holds a handler, so it can be called below without another
    // test.
    if (eventType != "windows_generic_MSG" || frameState() != Framing::Framed
        || msg->hwnd != WindowFrame::handle(window_) || msg->message != WM_WINDOWPOSCHANGED)
        return false;
    const auto *position = reinterpret_cast<const WINDOWPOS *>(msg->lParam);
    if (position->flags & SWP_FRAMECHANGED)
        onChange_(Change::Reframed);
    else if (!(position->flags & SWP_NOMOVE) || (position->flags & SWP_SHOWWINDOW))
        onChange_(Change::Moved);
    return false;
}
