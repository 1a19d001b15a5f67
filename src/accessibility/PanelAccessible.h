#pragma once

#include <QAccessibleWidget>

class TPanel;

// How assistive technology sees a panel: named by its accessible name, else by its caption; a
// button (or a radio button, checked while lowered) with a press action while it can be clicked,
// otherwise a text.
class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(TPanel *panel);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    TPanel *panel() const;
    // enabled, with a click handler and not covered: what a mouse click would reach
    bool pressable() const;
};
