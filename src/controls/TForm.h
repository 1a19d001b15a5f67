#pragma once

#include "Announcer.h"
#include "TControl.h"
#include "placement/Placement.h"

#include <QWidget>

#include <memory>
#include <optional>

class NativeWindow;
class QScreen;

// A top-level window. Top and Left are its outer corner in desktop units: the desktop's pixels
// divided by the primary monitor's scale, so that at scale 1 they are the screen's pixels and at
// scale 2 half of them, one place on any monitor. Width and Height are its outer size in the
// logical pixels of the monitor it is on, so that it keeps its size on a monitor of another scale.
class TForm : public TControl<QWidget>
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    TColor Color() const { return color_; }
    void setColor(TColor color);
    int Top() const { return outerCorner().at.y(); }
    void setTop(int top);
    int Left() const { return outerCorner().at.x(); }
    void setLeft(int left);
    int Width() const;
    void setWidth(int width);
    int Height() const;
    void setHeight(int height);
    // Width and Height at once, as one change of the window's size.
    void SetSize(int width, int height);
    // true while the window is neither maximised (along either axis), minimised nor full screen
    bool isNormalState() const;
    const TNotifyEvent &OnCreate() const { return onCreate_; }
    void setOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
    // Asked before the window closes, however it is closed; a handler that clears CanClose keeps
    // it open.
    using TCloseQueryEvent = std::function<void(TObject *Sender, bool &CanClose)>;
    const TCloseQueryEvent &OnCloseQuery() const { return onCloseQuery_; }
    void setOnCloseQuery(TCloseQueryEvent handler) { onCloseQuery_ = std::move(handler); }
    // Runs when the user's session ends (logging off, shutting down), before the window closes.
    const TNotifyEvent &OnSessionEnd() const { return onSessionEnd_; }
    void setOnSessionEnd(TNotifyEvent handler) { onSessionEnd_ = std::move(handler); }

    // Why the user's session should wait for the program as it ends; empty where it need not.
    QString SessionEndReason() const { return sessionEndReason_; }
    void setSessionEndReason(const QString &reason);

    void Close() { close(); }
    // Has a screen reader speak the text now, wherever the keyboard focus is.
    void Announce(const QString &text) { announcer_->Announce(text); }
    // Shows the window where Top and Left put it while its title bar is then on a monitor;
    // otherwise centred on the primary monitor. Where the window system tells the frame it will
    // draw only after a while, the window is shown once it has, as the event loop runs.
    void ShowOnScreen();
    // Whether the top strip of an outer frame in desktop units, which a user needs to drag the
    // window back, is on one of the monitors there are now.
    static bool TitleBarOnScreen(const QRect &outer);
    // The monitors there are now, as the placement sees them.
    static Placement::MonitorLayout Monitors();

protected:
    // Runs OnCreate once the controls exist; a failure is reported and the window still built.
    void DoCreate();
    // Asks OnCloseQuery; a failure there lets the window close.
    void closeEvent(QCloseEvent *event) override;

private:
    // Qt's screens, in the order of Monitors().
    static QList<QScreen *> screens();
    // The frame around the client area in device pixels: as the window system tells it once the
    // window is shown, else as Qt measured it. The window system counts device pixels; whole
    // logical pixels cannot always express a frame edge at a fractional or even an integer scale
    // above 1.
    QMargins deviceFrame() const;
    // The frame's outer corner, from the device pixels the frame is at where it is known: a frame
    // edge of 1 device pixel at a scale of 2 has no place in whole logical pixels, and Qt's own
    // frame may miss a frame window's border. Before the window is shown, the place it is to be
    // shown at.
    Placement::DesktopPoint outerCorner() const;
    // Puts the frame's outer corner there: kept until the window is shown, moved at once after.
    void placeAt(Placement::DesktopPoint place);
    // The monitor the window is on, else the primary one; none without monitors.
    std::optional<Placement::Monitor> monitor() const;
    // The position Qt takes for a place in desktop units, for the window on its monitor; the place
    // as it is without a monitor.
    Placement::QtPoint qtPosition(Placement::DesktopPoint place) const;
    // And back.
    Placement::DesktopPoint desktopPosition(Placement::QtPoint position) const;
    // Gives the window that outer width, height or both, in logical pixels (none: kept).
    void resizeOuter(std::optional<int> width, std::optional<int> height);
    // Resizes the client area, in logical pixels (none: kept), through the window system where it
    // can, so that the frame keeps its corner; through Qt elsewhere.
    void resizeClient(std::optional<int> width, std::optional<int> height);
    // Shows the window with its outer frame there, in desktop units.
    void showAt(const QRect &outer);
    // Gives the framed window that outer size, and its frame that corner, as soon as the window
    // system has framed it.
    void followFrame(QSize outerSize, Placement::DevicePoint corner);
    // After the window system told of a change that may matter to the frame being followed.
    void frameChanged();
    TColor color_ = clWindow;
    // where the frame is to be shown; the widget's own position means Qt's coordinates, which
    // depend on the monitor it is shown on
    Placement::DesktopPoint place_;
    TNotifyEvent onCreate_;
    TCloseQueryEvent onCloseQuery_;
    TNotifyEvent onSessionEnd_;
    QString sessionEndReason_;
    // made first, so it lies beneath every control
    Announcer *announcer_ = new Announcer(this);
    // what the window system tells of the window, asked for from the first showing on
    std::unique_ptr<NativeWindow> native_;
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
