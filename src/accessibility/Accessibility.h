#pragma once

// How assistive technology (screen readers, through AT-SPI) sees the control kinds: the accessible
// interfaces stand above the controls they describe, which only send Qt's accessibility events.
namespace Accessibility {

// Installs the factory of the control kinds' interfaces. Called once where the program (or a
// test) starts, before any window is shown.
void Install();

} // namespace Accessibility
