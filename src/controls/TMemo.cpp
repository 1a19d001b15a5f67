#include "TMemo.h"

TMemo::TMemo(QWidget *parent)
    : TControl<QPlainTextEdit>(parent)
{
    setTabChangesFocus(true);
    setColor(clWindow);
    lines_.setOnChange([this] { setPlainText(lines_.List().join(u'\n')); });
}

void TMemo::setColor(TColor color)
{
    color_ = color;
    setPaletteColor(QPalette::Base, color);
}
