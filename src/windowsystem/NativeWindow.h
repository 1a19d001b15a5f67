#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

// What the program needs of the window system for one top-level window: the frame the system puts
// around the client area, where the window stands, whether it is maximised, that any of this
// changed, and one way to size and place it by its outer rectangle. Every length and point is in
// the desktop's device pixels, the pixels the system itself counts. Facts are read from the system
// only after it told of a change.
//
// This base is the side of a system that tells nothing (Qt's offscreen platform): every answer is
// "not known", so that Qt's own geometry stands. Each system the program knows overrides what its
// system tells, and keeps its own rules of when a frame is settled to itself.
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

    NativeWindow() = default;
    virtual ~NativeWindow() = default;
    NativeWindow(const NativeWindow &) = delete;
    NativeWindow &operator=(const NativeWindow &) = delete;

    // --- Before the first showing

    // Runs then once the frame the window will get is known, or once the system has taken longer
    // than it reasonably can to tell, or at once where it is known already or nobody will tell.
    // Never blocks: the answer is learnt from the system's events as the event loop runs.
    virtual void whenFrameKnown(std::function<void()> then) { then(); }
    // The frame the window will get; null margins where that is not known.
    virtual QMargins frameBeforeShowing() { return {}; }
    // Once the native window exists, just before it is first shown.
    virtual void aboutToShow() { }

    // --- Once shown

    // Tells each change the system reports, once the system has settled what it reports (a frame
    // still being drawn is not told of).
    virtual void follow(std::function<void(Change)> onChange) { Q_UNUSED(onChange); }
    virtual Framing frameState() { return Framing::NotKnownYet; }
    // The frame around the client area now; null margins unless framed.
    virtual QMargins frameNow() { return {}; }
    // The client area's corner on the screen; none where not known.
    virtual std::optional<QPoint> clientCorner() { return std::nullopt; }
    // The frame's outer corner on the screen; none unless framed.
    virtual std::optional<QPoint> outerCorner() { return std::nullopt; }
    // Where the window, shown with its outer corner asked at that place, still has to put it:
    // none where the system put it there itself or it is there already.
    virtual std::optional<QPoint> cornerToPlace(QPoint asked)
    {
        if (outerCorner() == asked)
            return std::nullopt;
        return asked;
    }
    // Whether the window is maximised along either axis.
    virtual bool maximised() { return false; }
    // Gives the client area a new width, height or both, in device pixels (none: kept) and, where
    // a corner is given, puts the frame's outer corner there, as one change; without a corner the
    // outer corner stays where it is. False where the system cannot be asked (nothing shown yet,
    // or a system that tells nothing): the window is then resized through Qt.
    virtual bool setClientSizeAndCorner(std::optional<int> clientWidth,
        std::optional<int> clientHeight, std::optional<QPoint> outerCorner = std::nullopt)
    {
        Q_UNUSED(clientWidth);
        Q_UNUSED(clientHeight);
        Q_UNUSED(outerCorner);
        return false;
    }
    // Tells the system why the user's session should wait for the program as it ends, while it
    // finishes something of the user's (a save waiting for a file another program holds); an empty
    // reason says it need not wait. A system that asks for no reason is told nothing.
    virtual void setSessionEndReason(const QString &reason) { Q_UNUSED(reason); }

    // --- Changed since last asked

    // The frame the window is to take its outer size from now: the first settled frame, then each
    // new one the system tells; none where that has not changed since it was last handed out.
    virtual std::optional<QMargins> frameChangedSinceAsked() { return std::nullopt; }
};
