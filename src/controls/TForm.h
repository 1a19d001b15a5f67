#pragma once

#include "Announcer.h"
#include "OuterFrame.h"
#include "TControl.h"

#include <QWidget>

#include <memory>
#include <optional>

class NativeWindow;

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
    int Top() const { return frame_.corner().at.y(); }
    void setTop(int top);
    int Left() const { return frame_.corner().at.x(); }
    void setLeft(int left);
    int Width() const { return frame_.size().width(); }
    void setWidth(int width) { frame_.resize(width, std::nullopt); }
    int Height() const { return frame_.size().height(); }
    void setHeight(int height) { frame_.resize(std::nullopt, height); }
    // Width and Height at once, as one change of the window's size.
    void SetSize(int width, int height) { frame_.resize(width, height); }
    // true while the window is neither maximised (along either axis), minimised nor full screen
    bool isNormalState() const { return frame_.isNormalState(); }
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
    void ShowOnScreen() { frame_.show(); }

protected:
    // Runs OnCreate once the controls exist; a failure is reported and the window still built.
    void DoCreate();
    // Asks OnCloseQuery; a failure there lets the window close.
    void closeEvent(QCloseEvent *event) override;

private:
    TColor color_ = clWindow;
    TNotifyEvent onCreate_;
    TCloseQueryEvent onCloseQuery_;
    TNotifyEvent onSessionEnd_;
    QString sessionEndReason_;
    // made first, so it lies beneath every control
    Announcer *announcer_ = new Announcer(this);
    // what the window system tells of the window, asked for while the window builds its controls:
    // the frame it will get
    std::unique_ptr<NativeWindow> native_;
    OuterFrame frame_;
};
