#include "FrameRequest.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace {

// How long the first showing waits, at most, for the answer to the frame request: a window
// manager answers within moments on an idle machine and may take a second or more on a busy one.
constexpr auto answerPatience = std::chrono::seconds(3);

// Window managers, by the name they give themselves, that list the frame request but never
// answer it: asking them would only hold the first showing back.
bool answersNoFrameRequest(const QByteArray &managerName)
{
    return managerName == "Fluxbox";
}

// The name the window manager on a screen gives itself (EWMH _NET_SUPPORTING_WM_CHECK).
QByteArray managerName(
    xcb_connection_t *connection, xcb_window_t root, xcb_atom_t check, xcb_atom_t name)
{
    const QList<uint32_t> checkWindow = Xcb::cardinals(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (checkWindow.isEmpty())
        return {};
    return Xcb::text(connection, checkWindow.first(), name, 64);
}

} // namespace

FrameRequest::FrameRequest(QWidget *window)
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection || window->isVisible())
        return;
    const auto id = xcb_window_t(window->winId());
    const auto [supported, request, extents, virtualRoots, check, name]
        = Xcb::internAtoms(connection,
            {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
                "_NET_VIRTUAL_ROOTS", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME"});
    // the root of the X screen the window is on, which need not be the first one (DISPLAY=:0.1)
    const xcb_window_t root = Xcb::rootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return;
    const QList<uint32_t> supportedList
        = Xcb::cardinals(connection, root, supported, XCB_ATOM_ATOM, 1024);
    virtualRoots_ = Xcb::cardinals(connection, root, virtualRoots, XCB_ATOM_WINDOW, 1024);
    managerPublishesFrames_ = extents != XCB_ATOM_NONE && supportedList.contains(extents);
    // Only then is the window made this early: where nobody answers, the frame is learnt once
    // the window is mapped.
    if (request == XCB_ATOM_NONE || !managerPublishesFrames_ || !supportedList.contains(request)
        || answersNoFrameRequest(managerName(connection, root, check, name)))
        return;

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    window_ = id;
    extents_ = extents;
}

Xcb::FrameProperty FrameRequest::told() const
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection || !window_)
        return {};
    return Xcb::frameExtents(connection, window_, extents_);
}

QMargins FrameRequest::answer() const
{
    return told().frame.value_or(QMargins());
}

namespace {

// Waits, without blocking, for a property of a window to change, or for a while at most.
class PropertyWait : public QObject, public QAbstractNativeEventFilter
{
public:
    PropertyWait(QObject *owner, xcb_window_t window, xcb_atom_t property,
        std::chrono::milliseconds patience, std::function<void()> then)
        : QObject(owner)
        , window_(window)
        , property_(property)
        , then_(std::move(then))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QTimer::singleShot(patience, this, [this] { done(); });
    }
    ~PropertyWait() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (notify->window == window_ && notify->atom == property_)
                QTimer::singleShot(0, this, [this] { done(); });
        }
        return false;
    }

private:
    void done()
    {
        if (!then_)
            return;
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }
    xcb_window_t window_;
    xcb_atom_t property_;
    std::function<void()> then_;
};

} // namespace

void FrameRequest::whenAnswered(QWidget *window, std::function<void()> then) const
{
    // an answer in any form counts, also an empty frame (a window without decorations) or one
    // that cannot be taken at its word
    if (!window_ || told().present) {
        then();
        return;
    }
    new PropertyWait(window, window_, extents_, answerPatience, std::move(then));
}
