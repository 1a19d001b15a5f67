#pragma once

#include <QAccessibleWidget>

#include <utility>

// What the interfaces of the text controls share: a widget whose text (its value) a screen reader
// reads through the text interface, with one selection at most, no text attributes, and the state
// of a text that is not showing while something covers it.
class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    TextAccessible(QWidget *widget, QAccessible::Role role);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

protected:
    // All of the control's text.
    virtual QString content() const = 0;
    // start and end clamped to the text, in order; an end below 0 is the text's end
    std::pair<int, int> range(int startOffset, int endOffset) const;
};
