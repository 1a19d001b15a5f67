#pragma once

#include "placement/Placement.h"

#include <QMargins>
#include <QSize>

#include <optional>

class NativeWindow;
class QWidget;

// Where a top-level window's outer frame is and goes, in the program's units: its corner in
// desktop units and its size in the logical pixels of the monitor the window is on. Before the
// window is shown, the place it is to be shown at is kept; the window is shown there once the
// window system tells the frame it will draw; from then on the frame the system draws is followed,
// so that the window keeps the outer size and corner it was shown with.
class OuterFrame
{
public:
    // For a window and what its window system tells of it, both living longer than this.
    OuterFrame(QWidget &window, NativeWindow &native);

    Placement::DesktopPoint corner() const;
    // Kept until the window is shown, moved at once after.
    void moveTo(Placement::DesktopPoint corner);
    QSize size() const;
    // Gives the window that outer width, height or both (none: kept).
    void resize(std::optional<int> width, std::optional<int> height);
    // Neither maximised (along either axis), minimised nor full screen.
    bool isNormalState() const;
    // Shows the window where its corner is while its title bar is then on a monitor; otherwise
    // centred on the primary monitor. Where the window system tells the frame it will draw only
    // after a while, the window is shown once it has, as the event loop runs.
    void show();

private:
    // The frame around the client area in device pixels: as the window system tells it once the
    // window is shown, else as Qt measured it. The window system counts device pixels; whole
    // logical pixels cannot always express a frame edge at a fractional or even an integer scale
    // above 1.
    QMargins deviceFrame() const;
    // Resizes the client area, in logical pixels (none: kept), through the window system where it
    // can, so that the frame keeps its corner; through Qt elsewhere.
    void resizeClient(std::optional<int> width, std::optional<int> height);
    // Carries out the first showing, planned from the monitors there are then.
    void showAsPlanned();
    // After the window system told of a change that may matter to the frame being followed.
    void frameChanged();

    QWidget &window_;
    NativeWindow &native_;
    // where the frame is to be shown; the widget's own position means Qt's coordinates, which
    // depend on the monitor it is shown on
    Placement::DesktopPoint place_;
    // the outer size and corner the frame is given, and how far that is done; none until shown
    struct Following
    {
        QSize outerSize;
        Placement::DevicePoint corner;
        bool fitted = false;
        bool placed = false;
        // the window has no frame, as last read
        bool unframed = false;
    };
    std::optional<Following> following_;
};
