#pragma once

#include "TextAccessible.h"

class TMemo;

// How assistive technology sees a memo: multi-line text named by its accessible name, read line
// by line, each character where the memo paints it. Qt's own interface for a plain-text field
// places every line at the height of the first, so a screen reader's review of the screen reads
// the whole notice as one line; this one takes the places from the memo's own layout.
class MemoAccessible : public TextAccessible
{
public:
    explicit MemoAccessible(TMemo *memo);

    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    // A line without its line break. The bridge to AT-SPI measures a range up to and including
    // its end offset, so a line that ended after its break would measure into the next line, and
    // a review of the screen would run the lines together.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;

protected:
    QString content() const override;

private:
    TMemo *memo() const;
    // Where the character at offset lies in the memo's viewport; empty past the text.
    QRect characterRectInViewport(int offset) const;
};
