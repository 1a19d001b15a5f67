#pragma once

#include "TextAccessible.h"

class TEdit;

// How assistive technology sees a field: editable text named by its accessible name, whose text
// can be read and set (as a paste sets it), and which is not showing while something covers it.
// Qt's own line-edit interface is internal to Qt Widgets, so it can be neither extended nor
// wrapped, and it would call a field beneath the notice showing; this one answers the same
// questions from the field's public API.
class EditAccessible : public TextAccessible, public QAccessibleEditableTextInterface
{
public:
    explicit EditAccessible(TEdit *edit);

    void *interface_cast(QAccessible::InterfaceType t) override;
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

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

protected:
    QString content() const override;

private:
    TEdit *edit() const;
    // Where character offset lies in the field, in its own coordinates; empty past the text.
    QRect characterRectInField(int offset) const;
};
