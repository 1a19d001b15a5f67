#pragma once

#include <QString>
#include <QtGlobal>

// Plain decimal text: a minus sign for negatives, no leading zeros, no blanks.
QString IntToStr(qint64 value);

// Optional leading blanks, an optional sign, then decimal digits (leading zeros allowed), within
// the 32-bit signed range; anything else throws EConvertError.
qint32 StrToInt(const QString &text);
