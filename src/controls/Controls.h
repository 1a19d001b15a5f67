#pragma once

// The control kinds the window is built from, each a thin layer over a Qt widget.
//
// One property convention holds for all of them: a property Name is read with Name() and written
// with setName(value), e.g. Caption() / setCaption(), Color() / setColor(), OnClick() /
// setOnClick(). Visible and Enabled are written with the widget's own setVisible() / setEnabled().
// Event handlers run through Application::dispatch, so a failure in one is reported in the error
// box and never crosses the event loop.

#include "Colors.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TStrings.h"
#include "TTimer.h"
#include "runtime/Application.h"
#include "runtime/Convert.h"
#include "runtime/Exceptions.h"
#include "runtime/Random.h"
