// The step loop: everything that moves, moved in animation steps at a steady pace. The installed
// animation, the held arrows, the demo flight and a gamepad plugged in each want steps; while one
// does, a GLUT timer runs the steps as the clock makes them due, and after each run of them the
// loop hands the sound what it follows. The loop sits at the top of the flight's room: it steps the
// rest and nothing below calls it.
#ifndef HOVERDRIFT_APP_FLIGHT_STEPS_H
#define HOVERDRIFT_APP_FLIGHT_STEPS_H

#include "app/platform/CGamepads.h"

class HeldKeys;
class DemoFlight;

// A machine that draws slower than the steps' pace runs several steps before a frame, at most this
// many: 60 steps a second hold down to 15 frames a second, and a longer stall is not caught up.
constexpr int kMaxStepsPerFrame = 4;  // animation steps run before one frame, at most

// The arrows held down, read by the steps; filled in by the key callbacks or the demo flight.
HeldKeys& heldKeys();
// The flight --demo flies by itself.
DemoFlight& demoFlight();

// Starts a run of steps if none runs and something needs them: called after a key press starts a
// hold, and after the demo begins. (A change of the installed animation starts one by itself.)
void wakeSteps();
// One step of everything that moves: the gamepads polled and their presses handed over, the demo
// flight or the keyboard's state brought into the held keys, the installed animation, then the
// held motion and the sticks' motion (padmotion.h).
void runStep();

// The pause. While paused nothing moves: no step runs (no timer is armed, so the program uses no
// processor for them), neither the installed animation nor the held arrows nor the demo flight,
// and the rotor sound falls silent; the flight's clock stands still (flightclock.h), so that a
// take-off paused half-way goes on from where it stood and the rotors do not jump. The camera
// stays free. Resumed, the steps start again at once, and a take-off needs the same steps to the
// top as one never paused. Space pauses and resumes through togglePause(); anything else that
// pauses (the window hidden, a gamepad's Start) calls the same functions.
bool paused();
void togglePause();
// Pauses or resumes; a call that asks for the state already held changes nothing.
void setPaused(bool pause);

// --- Gamepads and joysticks ---------------------------------------------------------------------
// Polled once a step, so that the sticks fly through the same steps as the held arrows. With a
// pad plugged in the steps run whether or not anything moves, so that its buttons are seen while
// the helicopter stands too. With none, no step runs for the pads: a slow timer, kPadWatchInterval
// apart, asks SDL whether one has been plugged in (and only once startGamepads has started SDL).
// While paused no step runs either: the same timer, kPadPausedInterval apart while a pad is
// plugged in, hands over its buttons' presses alone.

// Milliseconds between two looks for a newly plugged pad while none is plugged in and nothing
// else runs the steps: four a second.
constexpr unsigned int kPadWatchInterval = 250;
// Milliseconds between two looks at a plugged pad's buttons while paused, when no step runs: ten
// a second, so that Start resumes within a tenth of a second and the sticks move nothing.
constexpr unsigned int kPadPausedInterval = 100;

// The program's gamepads (platform/CGamepads.h).
Gamepads& gamepads();
// Starts SDL's joystick subsystems with the dead zone given (a share of a stick's travel) and the
// watch for pads. Without SDL's subsystems it does nothing more and prints nothing.
void startGamepads(double deadZone);

// What the loop does with a pad's button press: the input room, above the loop, hands it a
// function once (input/padbuttons.h), which does what the button's key does. Until then a press
// does nothing.
using PadButtonAction = void (*)(PadButton button);
void onPadButton(PadButtonAction action);

#endif  // HOVERDRIFT_APP_FLIGHT_STEPS_H
