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

// --- Gamepads and joysticks ---------------------------------------------------------------------
// Polled once a step, so that the sticks fly through the same steps as the held arrows. With a
// pad plugged in the steps run whether or not anything moves, so that its buttons are seen while
// the helicopter stands too. With none, no step runs for the pads: a slow timer, kPadWatchInterval
// apart, asks SDL whether one has been plugged in (and only once startGamepads has started SDL).

// Milliseconds between two looks for a newly plugged pad while none is plugged in and nothing
// else runs the steps: four a second.
constexpr unsigned int kPadWatchInterval = 250;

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
