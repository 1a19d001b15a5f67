#pragma once

class QWidget;

// Which controls hide which: a visible sibling stacked above a control that contains all of it
// covers it, as the shown notice covers the window's controls.
namespace Stacking {

// Whether a visible sibling stacked above it hides all of the control. Such a control is not
// showing for assistive technology, and a panel there takes no press.
bool Covered(const QWidget *control);

// Tells assistive technology which controls beneath a control that was just shown or hidden went
// out of view or came back.
void NotifyCoverChange(QWidget *control);

// Tells assistive technology that a control came into view, shown or uncovered, as a new object:
// a screen reader that read its state while it was out of view keeps it "not visible", since
// AT-SPI passes on only that it is showing again; a new object's state is read afresh. The
// control with the keyboard focus has its focus told again instead.
void NotifyCameIntoView(QWidget *control);

} // namespace Stacking
