/*
 * Builds the shared text answers on two things a subclass supplies: content() for the text and
 * setSelection() for selecting. range() turns requested offsets into valid ones before the text is
 * cut.
 */
#include "TextAccessible.h"

#include "controls/Stacking.h"

TextAccessible::TextAccessible(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{ }

void *TextAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The pointer leaves as void *, so it must first be converted to the text interface base,
    // whose address differs from that of the widget base.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString TextAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return content();
    return QAccessibleWidget::text(t);
}

QString TextAccessible::text(int startOffset, int endOffset) const
{
    const auto [start, end] = range(startOffset, endOffset);
    return content().mid(start, end - start);
}

int TextAccessible::characterCount() const
{
    return int(content().size());
}

QAccessible::State TextAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.selectableText = true;
    s.offscreen = Stacking::Covered(widget());
    return s;
}

void TextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

// Without attributes the whole text is a single run, reported with an empty string.
QString TextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = qMax(characterCount(), offset);
    return QString();
}

std::pair<int, int> TextAccessible::range(int startOffset, int endOffset) const
{
    const int count = characterCount();
    // The end is settled first because it bounds the start. With 10 characters, (8, 20) gives (8,
    // 10), and (7, 4) gives (4, 4) rather than a swapped pair.
    if (endOffset < 0 || endOffset > count)
        endOffset = count;
    startOffset = qBound(0, startOffset, endOffset);
    return {startOffset, endOffset};
}
