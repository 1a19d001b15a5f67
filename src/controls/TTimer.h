/*
 * Gives QTimer property-style names; QTimer itself holds the interval and the running state, and
 * only the handler is stored here.
 */
#pragma once

#include "TNotifyEvent.h"

#include <QTimer>

// Runs OnTimer every Interval milliseconds while enabled.
class TTimer : public QTimer
{
    Q_OBJECT

public:
    explicit TTimer(QObject *parent);

    int Interval() const { return interval(); }
    void setInterval(int milliseconds) { QTimer::setInterval(milliseconds); }
    bool Enabled() const { return isActive(); }
    // Enabling a timer that already runs starts its interval afresh.
    void setEnabled(bool enabled);
    const TNotifyEvent &OnTimer() const { return onTimer_; }
    void setOnTimer(TNotifyEvent handler) { onTimer_ = std::move(handler); }

private:
    TNotifyEvent onTimer_;
};
