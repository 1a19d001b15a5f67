#include "ScreenReaderPath.h"

// Orca hears a notification as it shows: no value is told beside it.
QStringList toldAsValues(const QStringList &)
{
    return {};
}
