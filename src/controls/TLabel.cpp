/*
 * Refits the label to its text when a caption is set under auto-sizing or auto-sizing is switched
 * on.
 */
#include "TLabel.h"

TLabel::TLabel(QWidget *parent)
    : TControl<QLabel>(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    if (autoSize_)
        adjustSize();
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize_)
        adjustSize();
}
