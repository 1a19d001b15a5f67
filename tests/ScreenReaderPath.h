#pragma once

#include <QStringList>

// What the words of the notifications spoken are also told as, beside each notification's
// showing: the text values that the system's screen readers hear them through, if any.
QStringList toldAsValues(const QStringList &spoken);
