/*
 * Answers questions about a window's frame and place by asking Windows at each call, with nothing
 * cached between calls. framing() is the gate: the other getters go on to the native handle only
 * when it says Framed. The event filter, in place for the object's whole life, turns position
 * messages for this window into calls of the change handler.
 */
#include "windowsystem/FrameTracker.h"

#include "WindowFrame.h"

#include <QCoreApplication>
#include <QWidget>

// On Windows the frame is the system's own: the window's outer rectangle as Windows reports it,
// and the client area inside. Moves and resizes are learnt from the window's messages.

FrameTracker::FrameTracker(QWidget *window, bool, QList<uint32_t>)
    : window_(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameTracker::~FrameTracker()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

FrameTracker::Framing FrameTracker::framing()
{
    // internalWinId() only looks, whereas WindowFrame::handle() would create the native window;
    // testing it first keeps a mere question from creating one. window_ turns null once the widget
    // is destroyed.
    return WindowFrame::native() && window_ && window_->internalWinId() ? Framing::Framed
                                                                        : Framing::NotKnownYet;
}

bool FrameTracker::extentsSet()
{
    return false;
}

QMargins FrameTracker::frame()
{
    return framing() == Framing::Framed ? WindowFrame::frame(WindowFrame::handle(window_))
                                        : QMargins();
}

std::optional<QPoint> FrameTracker::clientCorner()
{
    if (framing() != Framing::Framed)
        return std::nullopt;
    return WindowFrame::clientCorner(WindowFrame::handle(window_));
}

std::optional<QPoint> FrameTracker::outerCorner()
{
    if (framing() != Framing::Framed)
        return std::nullopt;
    return WindowFrame::outer(WindowFrame::handle(window_)).topLeft();
}

bool FrameTracker::maximised()
{
    return framing() == Framing::Framed && IsZoomed(WindowFrame::handle(window_));
}

bool FrameTracker::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const auto *msg = static_cast<const MSG *>(message);
    // The event type is tested first, since message points to a MSG only for that type.
    if (eventType != "windows_generic_MSG" || !onChange_ || framing() != Framing::Framed
        || msg->hwnd != WindowFrame::handle(window_) || msg->message != WM_WINDOWPOSCHANGED)
        return false;
    const auto *position = reinterpret_cast<const WINDOWPOS *>(msg->lParam);
    if (position->flags & SWP_FRAMECHANGED)
        onChange_(Change::Reframed);
    else if (!(position->flags & SWP_NOMOVE) || (position->flags & SWP_SHOWWINDOW))
        onChange_(Change::Moved);
    // False lets Qt go on to handle the message itself.
    return false;
}
