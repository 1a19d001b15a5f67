#include "TPanel.h"

#include "runtime/Application.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws a bevel of the given width inside rect and returns what is left inside it.
QRect drawBevel(QPainter &painter, QRect rect, TBevelCut cut, int width)
{
    const QColor light = QColor::fromRgb(clBtnHighlight);
    const QColor shadow = QColor::fromRgb(clBtnShadow);
    const QColor &topLeft = cut == bvRaised ? light : shadow;
    const QColor &bottomRight = cut == bvRaised ? shadow : light;
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

} // namespace

TPanel::TPanel(QWidget *parent)
    : TControl<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::setCaption(const QString &caption)
{
    assign(caption_, caption);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TPanel::setColor(TColor color)
{
    assign(color_, color);
}

void TPanel::setBevelOuter(TBevelCut cut)
{
    const bool wasLowered = bevelOuter_ == bvLowered;
    assign(bevelOuter_, cut);
    if (accessibleRole_ == QAccessible::RadioButton && wasLowered != (cut == bvLowered)) {
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent event(this, checked);
        QAccessible::updateAccessibility(&event);
    }
}

void TPanel::setBevelInner(TBevelCut cut)
{
    assign(bevelInner_, cut);
}

void TPanel::setBevelWidth(int width)
{
    assign(bevelWidth_, width);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect inside = rect();
    if (bevelOuter_ != bvNone)
        inside = drawBevel(painter, inside, bevelOuter_, bevelWidth_);
    if (bevelInner_ != bvNone)
        inside = drawBevel(painter, inside, bevelInner_, bevelWidth_);
    painter.fillRect(inside, QColor::fromRgb(color_));
    // the active colour group, so a disabled panel draws its caption like an enabled one
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(inside, Qt::AlignCenter, caption_);
}

void TPanel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Click();
}

// Qt delivers the second press of a double-click as this event, to whatever panel is under the
// pointer by then. It starts no click: a double-click counts once, and never reaches a panel that
// the first click uncovered (the exit button beneath "OK").
void TPanel::mouseDoubleClickEvent(QMouseEvent *)
{
    pressed_ = false;
}

void TPanel::Click()
{
    if (isEnabled() && onClick_)
        Application::dispatch([this] { onClick_(this); });
}
