/*
 * Works out a panel's role, state, name and action from its current properties at each query, so
 * nothing has to be updated when the panel changes. pressable() decides both whether the press
 * action is offered and whether it is carried out.
 */
#include "PanelAccessible.h"

#include "controls/Stacking.h"
#include "controls/TPanel.h"

PanelAccessible::PanelAccessible(TPanel *panel)
    : QAccessibleWidget(panel)
{ }

TPanel *PanelAccessible::panel() const
{
    return static_cast<TPanel *>(widget());
}

bool PanelAccessible::pressable() const
{
    return panel()->OnClick() && panel()->isEnabled() && !Stacking::Covered(panel());
}

QAccessible::Role PanelAccessible::role() const
{
    // A role set on the panel wins; without one the click handler decides.
    if (panel()->AccessibleRole() != QAccessible::NoRole)
        return panel()->AccessibleRole();
    return panel()->OnClick() ? QAccessible::Button : QAccessible::StaticText;
}

QAccessible::State PanelAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.offscreen = Stacking::Covered(panel());
    // The bevel counts as a checked state for radio buttons alone; a lowered panel of another role
    // is not reported as checked.
    switch (role()) {
    case QAccessible::RadioButton:
        s.checkable = true;
        s.checked = panel()->BevelOuter() == bvLowered;
        break;
    default:
        break;
    }
    return s;
}

QString PanelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return panel()->accessibleName().isEmpty() ? panel()->Caption() : panel()->accessibleName();
    return QAccessibleWidget::text(t);
}

QStringList PanelAccessible::actionNames() const
{
    return pressable() ? QStringList {pressAction()} : QStringList();
}

void PanelAccessible::doAction(const QString &actionName)
{
    // Tested again here because the panel may have been disabled or covered since the action names
    // were read.
    if (actionName == pressAction() && pressable())
        panel()->Click();
}
