/*
 * Copies the lines into the text widget lazily: a change while hidden only clears linesShown_, and
 * the next show event copies them.
 */
#include "TMemo.h"

TMemo::TMemo(QWidget *parent)
    : TControl<QPlainTextEdit>(parent)
{
    setTabChangesFocus(true);
    setColor(clWindow);
    lines_.setOnChange([this] {
        linesShown_ = false;
        if (isVisible())
            showLines();
    });
}

void TMemo::showEvent(QShowEvent *event)
{
    if (!linesShown_)
        showLines();
    TControl<QPlainTextEdit>::showEvent(event);
}

void TMemo::showLines()
{
    // Replaces the whole document, which also drops its undo history.
    setPlainText(lines_.List().join(u'\n'));
    linesShown_ = true;
}

void TMemo::setColor(TColor color)
{
    color_ = color;
    setPaletteColor(QPalette::Base, color);
}
