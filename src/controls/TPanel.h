#pragma once

#include "TControl.h"

#include <QAccessible>
#include <QWidget>

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A panel that serves as a button: bevel, colour and caption are its only look; a click runs
// OnClick while it is enabled, and a disabled panel looks the same as an enabled one. A
// double-click counts as one click.
class TPanel : public TControl<QWidget>
{
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent);

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    TColor Color() const { return color_; }
    void setColor(TColor color);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return bevelInner_; }
    void setBevelInner(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);
    // What a screen reader takes the panel for; NoRole: a button with OnClick, else a text.
    // A RadioButton is checked while lowered.
    QAccessible::Role AccessibleRole() const { return accessibleRole_; }
    void setAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }
    const TNotifyEvent &OnClick() const { return onClick_; }
    void setOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

    // What a mouse click does: runs OnClick while the panel is enabled.
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Stores a property's value and repaints.
    template<class T>
    void assign(T &member, T value)
    {
        member = value;
        update();
    }

    QString caption_;
    TColor color_ = clSilver;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    bool pressed_ = false;
    QAccessible::Role accessibleRole_ = QAccessible::NoRole;
    TNotifyEvent onClick_;
};
