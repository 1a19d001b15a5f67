/*
 * Answers a screen reader's questions about text, selection and position from the memo's own
 * document, cursor and layout. Offsets into the string from content() are used directly as
 * QTextCursor positions. Methods that move the cursor or select clamp their offsets through
 * range(), while the lookups by offset or point answer with an empty rectangle or -1 when nothing
 * is there. Geometry is worked out in viewport coordinates and turned to or from screen
 * coordinates in characterRect() and offsetAtPoint().
 */
#include "MemoAccessible.h"

#include "controls/TMemo.h"

#include <QTextBlock>
#include <QTextCursor>

MemoAccessible::MemoAccessible(TMemo *memo)
    : TextAccessible(memo, QAccessible::EditableText)
{ }

TMemo *MemoAccessible::memo() const
{
    // The constructor takes nothing but a TMemo, so the cast needs no check.
    return static_cast<TMemo *>(widget());
}

QString MemoAccessible::content() const
{
    return memo()->toPlainText();
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State s = TextAccessible::state();
    s.multiLine = true;
    s.readOnly = memo()->isReadOnly();
    s.editable = !memo()->isReadOnly();
    return s;
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = memo()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int MemoAccessible::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // textCursor() returns a copy, so the memo's selection changes only once setTextCursor() hands
    // it back.
    QTextCursor cursor = memo()->textCursor();
    cursor.clearSelection();
    memo()->setTextCursor(cursor);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const auto [start, end] = range(startOffset, endOffset);
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(start);
    // start becomes the anchor and end the cursor, so cursorPosition() then reports end; equal
    // offsets leave nothing selected.
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

int MemoAccessible::cursorPosition() const
{
    return memo()->textCursor().position();
}

void MemoAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = memo()->textCursor();
    // An end of -1 stands for the text's end, so in a text of 10 characters position 15 becomes 10
    // and -3 becomes 0.
    cursor.setPosition(range(position, -1).first);
    memo()->setTextCursor(cursor);
}

QRect MemoAccessible::characterRectInViewport(int offset) const
{
    // The offset just past the last character is a valid cursor position but has no character to
    // measure. offsetAtPoint() relies on this check when it tries -1 or the text's end.
    if (offset < 0 || offset >= characterCount())
        return QRect();
    QTextCursor cursor(memo()->document());
    cursor.setPosition(offset);
    const QRect before = memo()->cursorRect(cursor);
    const QChar character = memo()->document()->characterAt(offset);
    // a line's end takes no room of its own
    const int width = character == QChar::ParagraphSeparator || character == u'\n'
        ? 0
        : memo()->fontMetrics().horizontalAdvance(character);
    // A width of at least 1 keeps the box of a line break from being empty, so contains() can
    // still match it.
    return QRect(before.left(), before.top(), qMax(width, 1), before.height());
}

QRect MemoAccessible::characterRect(int offset) const
{
    const QRect inViewport = characterRectInViewport(offset);
    if (inViewport.isNull())
        return QRect();
    return inViewport.translated(memo()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inViewport = memo()->viewport()->mapFromGlobal(point);
    // cursorForPosition() finds a nearest position even for a point outside, so such points are
    // turned away first.
    if (!memo()->viewport()->rect().contains(inViewport))
        return -1;
    // the character whose box holds the point: the nearest cursor position, or the one before
    const int nearest = memo()->cursorForPosition(inViewport).position();
    // A point in the right half of character 4 is nearest to position 5, one in its left half to
    // position 4, so both neighbours are tried.
    for (int offset : {nearest - 1, nearest}) {
        const QRect box = characterRectInViewport(offset);
        if (box.contains(inViewport))
            return offset;
    }
    return -1;
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const auto [start, end] = range(startIndex, endIndex);
    QTextCursor cursor(memo()->document());
    // The end is scrolled to first and the start last, so the start stays in view when the range
    // is too long to fit. The text cursor is left at start.
    cursor.setPosition(end);
    memo()->setTextCursor(cursor);
    memo()->ensureCursorVisible();
    cursor.setPosition(start);
    memo()->setTextCursor(cursor);
    memo()->ensureCursorVisible();
}

QString MemoAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    const QString all = content();
    // An offset equal to the size is accepted, since the cursor can stand after the last
    // character.
    if (offset < 0 || offset > all.size()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    // the line that holds offset; a break belongs to the line it ends
    const qsizetype start = offset == 0 ? 0 : all.lastIndexOf(u'\n', offset - 1) + 1;
    // In "ab\ncd", offset 2 gives start 0 and end 2, which is "ab". Offset 3 gives start 3, and as
    // no break follows, end becomes the size, 5.
    qsizetype end = all.indexOf(u'\n', start);
    if (end < 0)
        end = all.size();
    *startOffset = int(start);
    *endOffset = int(end);
    return all.mid(start, end - start);
}
