// The one way in: every input, whatever gave it (a key, a special key, the mouse, the menu, a
// pad's button or stick), is looked up in the table of controls (input/controls.h) and run by
// runControl, which applies the row's kind (what the pause and the demo make of it) and then runs
// what the input names. The flight's recorder (input/recorder.h) is handed each input it ran; a
// replay of a recorded flight (input/replay.h) runs the recorded inputs through it again.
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
// the recorder is handed it (the menu's Reset starts the recording afresh instead), the step loop
// is woken for whatever now wants steps, and the window is drawn again. False for a repeat, which
// does nothing at all.
bool runControl(const Control& row, const ControlInput& input, const ControlPress& press);

// An input no row names (a letter that does nothing, the middle button): it takes the controls
// from the demo (and from a replay), and the window is drawn again.
void runUnknownInput();
// The controls taken from the demo by such an input, the menu opened or a recorded take-over:
// the demo stops, and the recording says so.
void takeControlsFromDemo();

// --- A replay of a recorded flight
// ----------------------------------------------------------------- While one runs in the window,
// the user's own inputs follow the demo's rules: one that only looks acts and the replay goes on;
// Space and a pad's Start pause and resume the replay itself; any other (a key that flies, a click,
// the menu) takes over from where the replay is. The replay hands over what to do for those
// (input/replay.h). The inputs of the recording it runs through runRecordedControl, as the flight's
// own: they follow the rules of the recorded run instead.
struct ReplayControls {
  void (*takeOver)();     // the user takes over: the replay ends where it is
  void (*togglePause)();  // Space or Start: the replay pauses, or goes on
};
void replayUnder(const ReplayControls* controls);  // nullptr once no replay runs in the window
bool replayInWindow();
// The user takes over from the replay, if one runs and the input being run is the user's.
void takeOverFromReplay();
// Runs an input of the recorded flight as runControl does (as the flight's own, not the user's:
// the keyboard is not asked whether it holds an arrow, since the recording says what it held).
bool runRecordedControl(const Control& row, const ControlInput& input, const ControlPress& press);

// A pad's button pressed, and one step of the pads' sticks: the table's rows for them, run.
void padButtonPressed(PadButton button);
void padSticksStep(const PadSticks& sticks);
// Hands both to the step loop, which polls the pads (flight/padpolling.h). Called once, where the
// program starts.
void listenToPads();

#endif  // HOVERDRIFT_APP_INPUT_DISPATCH_H
