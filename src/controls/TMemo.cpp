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
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor::fromRgb(color));
    setPalette(p);
}
