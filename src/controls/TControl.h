#pragma once

#include "Colors.h"
#include "Stacking.h"
#include "TNotifyEvent.h"

#include <QEvent>
#include <QFont>
#include <QPalette>

// What every control kind shares, on top of the Qt widget it wraps.
template<class Widget>
class TControl : public Widget
{
public:
    using Widget::Widget;

    // A control's own flag, as set by setVisible(); independent of whether its window is shown.
    bool Visible() const { return !this->isHidden(); }
    bool Enabled() const { return this->isEnabled(); }

    // Font: the window's family and weight; only the pixel height and the colour differ.
    void setFontHeight(int pixels)
    {
        QFont f = this->font();
        f.setPixelSize(pixels);
        this->setFont(f);
    }
    TColor FontColor() const
    {
        return this->palette().color(QPalette::Active, QPalette::WindowText).rgb();
    }
    void setFontColor(TColor color)
    {
        setPaletteColor(QPalette::WindowText, color);
        setPaletteColor(QPalette::Text, color);
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = Widget::event(event);
        if (event->type() == QEvent::Show && !this->isWindow())
            Stacking::NotifyCameIntoView(this);
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            Stacking::NotifyCoverChange(this);
        return handled;
    }

    void setPaletteColor(QPalette::ColorRole role, TColor color)
    {
        QPalette p = this->palette();
        p.setColor(role, QColor::fromRgb(color));
        this->setPalette(p);
    }
};
