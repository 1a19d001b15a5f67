#include "ScreenReaders.h"

#include <QAccessible>
#include <QWidget>

// Qt's UI Automation bridge forwards nothing of a notification's showing. A text value that
// changes it raises as a UI Automation notification (UiaRaiseNotificationEvent, from Windows 10
// 1709 on; before that as a change of the value property), which Narrator and NVDA speak
// wherever the keyboard focus is.
void tellScreenReaders(QWidget *notification, const QString &text)
{
    QAccessibleValueChangeEvent event(notification, text);
    QAccessible::updateAccessibility(&event);
}
