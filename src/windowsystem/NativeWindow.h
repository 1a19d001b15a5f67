#pragma once

#include <QMargins>
#include <QPoint>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What the program needs of the window system for one top-level window: the frame the system puts
// around the client area, where the window stands, whether it is maximised, that any of this
// changed, and one way to size and place it by its outer rectangle. Every length and point is in
// the desktop's device pixels, the pixels the system itself counts. Each system has a side of its
// own; facts are read from the system only after it told of a change.
class NativeWindow
{
public:
    enum class Framing {
        NotKnownYet, // the system has not framed the window yet, or tells nothing of it
        None, // the window has no frame: the client area is the whole window
        Framed,
    };
    // What the system told of: a new frame, a new state (maximised or not), that the window or
    // its frame was moved or resized, or that the window got another frame or lost one.
    enum class Change { Frame, State, Moved, Reframed };

    // The system's side for a top-level window, made with the window before it is first shown.
    // On a platform the program has no side for (Qt's offscreen platform), one that knows
    // nothing, so that Qt's own geometry stands.
    static std::unique_ptr<NativeWindow> of(QWidget *window);
    virtual ~NativeWindow() = default;

    // Before the first showing: runs then once the frame the window will get is known, or once
    // patience has run out, or at once where it is known already or nobody will tell. Never
    // blocks: the answer is learnt from the system's events as the event loop runs.
    virtual void whenFrameKnown(std::chrono::milliseconds patience, std::function<void()> then) = 0;
    // The frame the window will get; null margins where that is not known.
    virtual QMargins frameToCome() = 0;

    // From the first showing on: tells each change the system reports.
    virtual void follow(std::function<void(Change)> onChange) = 0;
    virtual Framing framing() = 0;
    // The frame around the client area; null margins unless framed.
    virtual QMargins frame() = 0;
    // Whether frame() is the system's own word, to be followed as it changes, rather than measured
    // from the windows around the client area, which is taken once.
    virtual bool frameTold() = 0;
    // False while the system is still drawing the frame: it tells the frames it draws and has not
    // told this one yet.
    virtual bool frameComplete() = 0;
    // The client area's corner on the screen; none where not known.
    virtual std::optional<QPoint> clientCorner() = 0;
    // The frame's outer corner on the screen; none unless framed.
    virtual std::optional<QPoint> outerCorner() = 0;
    // Whether the window is maximised along either axis.
    virtual bool maximised() = 0;
    // Whether the system itself puts the outer corner where the window asked to be shown;
    // otherwise the window puts it there once it is framed.
    virtual bool placesOuterCorner() = 0;
    // Gives the client area a new width, height or both (none: kept) and, where a corner is given,
    // puts the outer corner there, as one change; without a corner the outer corner stays where it
    // is. False where the system cannot be asked (nothing shown yet, or a platform without a
    // side): the window is then resized through Qt.
    virtual bool setOuter(std::optional<int> clientWidth, std::optional<int> clientHeight,
        std::optional<QPoint> outerCorner = std::nullopt)
        = 0;
};
