/*
 * Works out cover from the parent's child list and reports it as accessibility events, which are
 * sent only while accessibility is active. NotifyCoverChange walks the siblings beneath a control
 * and asks Covered about those it contains. One now in sight is first renewed by
 * NotifyCameIntoView, then told as showing.
 */
#include "Stacking.h"

#include <QAccessible>
#include <QWidget>

namespace Stacking {

bool Covered(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent || control->isWindow())
        return false;
    // A control not found here would give index -1, so i would start at 0 and the loop end at
    // once.
    const QObjectList &siblings = parent->children();
    // children are stacked in their order: those after the control lie above it
    for (qsizetype i = siblings.indexOf(control) + 1; i > 0 && i < siblings.size(); ++i) {
        const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
        if (above && !above->isHidden() && !above->isWindow()
            && above->geometry().contains(control->geometry()))
            return true;
    }
    return false;
}

void NotifyCameIntoView(QWidget *control)
{
    QAccessibleInterface *iface
        = QAccessible::isActive() ? QAccessible::queryAccessibleInterface(control) : nullptr;
    if (!iface)
        return;
    // The control with the keyboard focus keeps its identity, which the screen reader follows;
    // telling its focus again has its state read afresh.
    if (control->hasFocus()) {
        QAccessibleEvent focus(control, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        return;
    }
    // The old object is told gone while its interface still exists. Deleting that interface makes
    // the next query build another under a new id.
    QAccessibleEvent gone(control, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    QAccessibleEvent created(control, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
}

void NotifyCoverChange(QWidget *control)
{
    if (!QAccessible::isActive() || !control->parentWidget() || control->isWindow())
        return;
    const QObjectList &siblings = control->parentWidget()->children();
    const qsizetype position = siblings.indexOf(control);
    for (qsizetype i = 0; i < position; ++i) {
        auto *beneath = qobject_cast<QWidget *>(siblings.at(i));
        if (!beneath || beneath->isHidden() || !control->geometry().contains(beneath->geometry()))
            continue;
        // Hiding the control need not uncover this one: with two covering siblings above it,
        // hiding one leaves it covered by the other.
        const bool covered = Covered(beneath);
        if (!covered)
            NotifyCameIntoView(beneath);
        QAccessibleEvent event(
            beneath, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace Stacking
