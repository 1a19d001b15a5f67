#include "TForm.h"

#include "runtime/Application.h"
#include "windowsystem/NativeWindowFactory.h"

#include <QCloseEvent>
#include <QGuiApplication>

using namespace Placement;

namespace {

// Far off every screen, yet far from where Qt's geometry arithmetic would overflow; a position
// beyond it is taken as this one, which counts as off the screens like any other.
constexpr int farthestPosition = 1 << 24;

int placeable(int position)
{
    return qBound(-farthestPosition, position, farthestPosition);
}

} // namespace

TForm::~TForm() = default;

TForm::TForm(QWidget *parent)
    : TControl<QWidget>(parent)
    , native_(nativeWindowOf(this))
    , frame_(*this, *native_)
{
    setAutoFillBackground(true);
    setColor(clWindow);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] {
        if (!onSessionEnd_)
            return;
        // the system takes no input while it asks the program to finish: a box that waited for a
        // click would hold the session up, unanswered
        const Application::ReportingWithoutWaiting whileTheSessionEnds;
        Application::dispatch([this] { onSessionEnd_(this); });
    });
}

void TForm::setSessionEndReason(const QString &reason)
{
    if (reason == sessionEndReason_)
        return;
    sessionEndReason_ = reason;
    native_->setSessionEndReason(reason);
}

void TForm::setColor(TColor color)
{
    color_ = color;
    setPaletteColor(QPalette::Window, color);
}

void TForm::setTop(int top)
{
    frame_.moveTo(DesktopPoint {QPoint(Left(), placeable(top))});
}

void TForm::setLeft(int left)
{
    frame_.moveTo(DesktopPoint {QPoint(placeable(left), Top())});
}

void TForm::DoCreate()
{
    if (onCreate_)
        Application::dispatch([this] { onCreate_(this); });
}

void TForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (onCloseQuery_)
        Application::dispatch([this, &canClose] { onCloseQuery_(this, canClose); });
    if (canClose)
        QWidget::closeEvent(event);
    else
        event->ignore();
}
