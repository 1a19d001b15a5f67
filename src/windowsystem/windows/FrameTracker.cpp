#include "windowsystem/FrameTracker.h"

// On Windows nothing is tracked beside Qt: Qt's own frame geometry is the window's outer
// rectangle as Windows reports it.

FrameTracker::FrameTracker(QWidget *, bool, QList<uint32_t>) { }

FrameTracker::~FrameTracker() = default;

FrameTracker::Framing FrameTracker::framing()
{
    return Framing::NotKnownYet;
}

bool FrameTracker::extentsSet()
{
    return false;
}

QMargins FrameTracker::frame()
{
    return {};
}

std::optional<QPoint> FrameTracker::clientCorner()
{
    return std::nullopt;
}

std::optional<QPoint> FrameTracker::outerCorner()
{
    return std::nullopt;
}

bool FrameTracker::maximised()
{
    return false;
}

bool FrameTracker::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}
