/*
 * Converts between integers and decimal text; StrToInt reads once from left to right, so a blank
 * after the digits fails like any other non-digit.
 */
#include "Convert.h"

#include "Exceptions.h"

#include <limits>

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

qint32 StrToInt(const QString &text)
{
    const auto fail = [&text]() {
        return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Catches empty text, blanks alone and a sign without digits.
    if (i == text.size())
        throw fail();
    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the 32-bit range.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw fail();
        // magnitude is at most 2147483648 before each step, so this cannot overflow 64 bits.
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            throw fail();
    }
    // "-2147483648" passes, but "2147483648" throws.
    if (!negative && magnitude == limit)
        throw fail();
    return qint32(negative ? -magnitude : magnitude);
}
