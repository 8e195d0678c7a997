// The one way in: every input, whatever gave it (a key, a special key, the mouse, the menu, a
// pad's button or stick), is looked up in the table of controls (input/controls.h) and run by
// runControl, which applies the row's kind (what the pause and the demo make of it) and then runs
// what the input names. A recorder of the flight sits beside runControl; a replay calls it.
#ifndef HOVERDRIFT_APP_INPUT_DISPATCH_H
#define HOVERDRIFT_APP_INPUT_DISPATCH_H

#include "app/controls.h"
#include "app/platform/CGamepads.h"

// The row and the input of the table that `device` and `code` give, with `modifiers` for a
// special key; both null when no row names it.
struct FoundControl {
  const Control* row = nullptr;
  const ControlInput* input = nullptr;
};
FoundControl findControl(InputDevice device, int code, int modifiers = 0);

// Runs `input` of `row` with `press`: a row that flies does nothing while paused but say so; a
// row that does not only look ends the demo; an arrow that holds starts its hold, and is nothing
// more when it is the keyboard's repeat of an arrow already held. Then the input's function runs,
// the step loop is woken for whatever now wants steps, and the window is drawn again. False for a
// repeat, which does nothing at all.
bool runControl(const Control& row, const ControlInput& input, const ControlPress& press);

// An input no row names (a letter that does nothing, the middle button): it takes the controls
// from the demo, and the window is drawn again.
void runUnknownInput();

// A pad's button pressed, and one step of the pads' sticks: the table's rows for them, run.
void padButtonPressed(PadButton button);
void padSticksStep(const PadSticks& sticks);
// Hands both to the step loop, which polls the pads (flight/padpolling.h). Called once, where the
// program starts.
void listenToPads();

#endif  // HOVERDRIFT_APP_INPUT_DISPATCH_H
