#pragma once

#include <QAccessibleWidget>

class TPanel;

// How assistive technology sees a panel: a button named by its caption with a press action when
// it has a click handler, otherwise a text.
class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(TPanel *panel);

    // Idempotent; called by every panel, so no start-up code has to remember it.
    static void registerFactory();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    TPanel *panel() const;
};
