#include "ScreenReaderPath.h"

// Narrator and NVDA hear nothing of a notification's showing through Qt's UI Automation bridge;
// each text value a notification changes to is raised as a UI Automation notification.
QStringList toldAsValues(const QStringList &spoken)
{
    return spoken;
}
