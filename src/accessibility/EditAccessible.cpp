/*
 * Lets assistive technology read, select and edit the text of a TEdit. Text, selection and cursor
 * are asked from the field at each call and not kept here, so there is no copy to fall out of
 * step. Positions of characters are worked out from the field's own cursor hit test, and the
 * editing calls all end in replaceText.
 */
#include "EditAccessible.h"

#include "controls/TEdit.h"

EditAccessible::EditAccessible(TEdit *edit)
    : TextAccessible(edit, QAccessible::EditableText)
{ }

TEdit *EditAccessible::edit() const
{
    return static_cast<TEdit *>(widget());
}

QString EditAccessible::content() const
{
    return edit()->Text();
}

void *EditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Adds the editing interface to those the base class offers; without this, callers would find
    // the text readable only.
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return TextAccessible::interface_cast(t);
}

QAccessible::State EditAccessible::state() const
{
    QAccessible::State s = TextAccessible::state();
    s.editable = !edit()->isReadOnly();
    return s;
}

void EditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, number 0; for any other number, or with nothing
    // selected, both offsets stay 0.
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = int(edit()->selectionStart());
    *endOffset = int(edit()->selectionEnd());
}

int EditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void EditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const auto [start, end] = range(startOffset, endOffset);
    // The field wants a start and a length, not an end: offsets 2 to 5 become start 2, length 3.
    edit()->setSelection(start, end - start);
}

int EditAccessible::cursorPosition() const
{
    return int(edit()->cursorPosition());
}

void EditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(range(position, -1).first);
}

namespace {

// The x in the field at which the cursor position nearest to a point turns from offset to
// offset + 1: the middle of the character at offset, as the field itself lays out its text.
int middleOf(QLineEdit *field, int offset, int textWidth)
{
    // A binary search for the smallest x whose cursor position lies beyond offset. The limits
    // reach a full text width past the field on both sides, because a scrolled text may begin or
    // end outside it.
    int low = -textWidth - field->width();
    int high = textWidth + field->width();
    while (low < high) {
        const int x = low + (high - low) / 2;
        if (field->cursorPositionAt(QPoint(x, field->height() / 2)) > offset)
            high = x;
        else
            low = x + 1;
    }
    return low;
}

} // namespace

QRect EditAccessible::characterRectInField(int offset) const
{
    const QString text = content();
    if (offset < 0 || offset >= text.size())
        return QRect();
    const QFontMetrics metrics = edit()->fontMetrics();
    const int width = metrics.horizontalAdvance(text.mid(offset, 1));
    // Steps back half a width from the middle: a middle at 40 and a width of 10 give a left edge
    // of 35.
    const int left = middleOf(edit(), offset, metrics.horizontalAdvance(text)) - width / 2;
    const int top = (edit()->height() - metrics.height() + 1) / 2;
    return QRect(left, top, width, metrics.height());
}

QRect EditAccessible::characterRect(int offset) const
{
    const QRect inField = characterRectInField(offset);
    return inField.isNull() ? QRect() : inField.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int EditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inField = edit()->mapFromGlobal(point);
    if (!edit()->rect().contains(inField))
        return -1;
    // the character whose box holds the point: the nearest cursor position, or the one before
    const int nearest = int(edit()->cursorPositionAt(inField));
    // A point in the right half of character 2 is nearest to cursor position 3, one in its left
    // half to position 2, so both candidates are tried.
    for (int offset : {nearest - 1, nearest}) {
        const QRect box = characterRectInField(offset);
        if (inField.x() >= box.left() && inField.x() <= box.right())
            return offset;
    }
    return -1;
}

void EditAccessible::scrollToSubstring(int, int) { }

void EditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Insertion and deletion pass through here too, so this one check keeps a read-only or
    // disabled field unchanged for all three.
    if (edit()->isReadOnly() || !edit()->isEnabled())
        return;
    const auto [start, end] = range(startOffset, endOffset);
    QString value = content();
    value.replace(start, end - start, text);
    // as a paste from the field's context menu leaves it
    edit()->setText(value);
}
