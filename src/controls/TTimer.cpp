/*
 * Runs the OnTimer handler at each timeout through Application::dispatch, so a failing handler is
 * reported and the timer goes on.
 */
#include "TTimer.h"

#include "runtime/Application.h"

TTimer::TTimer(QObject *parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, [this] {
        if (onTimer_)
            Application::dispatch([this] { onTimer_(this); });
    });
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled)
        start();
    else
        stop();
}
