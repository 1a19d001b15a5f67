#pragma once

#include <QAccessible>

class QWidget;

// How assistive technology (screen readers, through AT-SPI) sees the control kinds.
namespace Accessibility {

// Installs the interfaces of the control kinds. Idempotent; every control calls it, so no
// start-up code has to remember it.
void RegisterKinds();

// Whether a visible sibling stacked above it hides all of the control (the shown notice does):
// such a control is reported as not showing, and a panel there takes no press.
bool Covered(const QWidget *control);

// Tells assistive technology of an event of a control.
void Notify(QWidget *control, QAccessible::Event type);

// Tells assistive technology which controls a control that was just shown or hidden covers or
// uncovers.
void VisibilityChanged(QWidget *control);

} // namespace Accessibility
