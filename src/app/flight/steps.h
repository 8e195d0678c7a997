// The step loop: everything that moves, moved in animation steps at a steady pace. The installed
// animation, the held arrows, the demo flight and a gamepad plugged in each want steps; while one
// does, a GLUT timer runs the steps as the clock makes them due (CPace.h), and after each run of
// them the loop hands the sound what it follows (soundfeed.h). The loop sits at the top of the
// flight's room: it steps the rest and nothing below calls it. What changes the flight outside a
// step (a key, the menu, the window hidden) tells it so afterwards, through flightChanged.
#ifndef HOVERDRIFT_APP_FLIGHT_STEPS_H
#define HOVERDRIFT_APP_FLIGHT_STEPS_H

#include "app/flight/padpolling.h"
#include "app/flight/pause.h"
#include "app/platform/clock.h"

class HeldKeys;
class DemoFlight;

// A machine that draws slower than the steps' pace runs several steps before a frame, at most this
// many: 60 steps a second hold down to 15 frames a second, and a longer stall is not caught up.
constexpr int kMaxStepsPerFrame = 4;  // animation steps run before one frame, at most

// The arrows held down, read by the steps; filled in by the key callbacks or the demo flight.
HeldKeys& heldKeys();
// The flight --demo flies by itself.
DemoFlight& demoFlight();

// Starts a run of steps if none runs and something needs them, its first step due at once.
void wakeSteps();
// The flight has changed outside a step, after its state was set (an animation installed or
// removed, a hold begun, the pause): the loop wakes if anything now wants steps, and otherwise
// ends its run and hands the sound the rotors as they stand.
void flightChanged();
// One step of everything that moves: the gamepads polled and their presses handed over, the demo
// flight or the keyboard's state brought into the held keys, the installed animation, then the
// held motion and the sticks' motion.
void runStep();

// --- Gamepads and joysticks ---------------------------------------------------------------------
// Polled once a step (padpolling.h), so that the sticks fly through the same steps as the held
// arrows. With a pad plugged in the steps run whether or not anything moves, so that its buttons
// are seen while the helicopter stands too. With none, no step runs for the pads: a slow timer,
// kPadWatchInterval apart, asks SDL whether one has been plugged in (and only once startGamepads
// has started SDL). While paused no step runs either: the same timer, kPadPausedInterval apart
// while a pad is plugged in, hands over its buttons' presses alone.

// Milliseconds between two looks for a newly plugged pad while none is plugged in and nothing
// else runs the steps: four a second.
constexpr unsigned int kPadWatchInterval = 250;
// Milliseconds between two looks at a plugged pad's buttons while paused, when no step runs: ten
// a second, so that Start resumes within a tenth of a second and the sticks move nothing.
constexpr unsigned int kPadPausedInterval = 100;

// Starts SDL's joystick subsystems with the dead zone given (a share of a stick's travel) and the
// watch for pads. Without SDL's subsystems it does nothing more and prints nothing.
void startGamepads(double deadZone);

// --- A recording of the flight, and its replay
// ---------------------------------------------------- What drives the flight comes through the
// table of controls (input/dispatch.h), where a recorder of the flight sees it, and through what
// the steps take in themselves: X's keyboard, when it has an arrow up or other modifiers held than
// the held keys have, and a pad's stick pushed during the demo. The recorder is told of those, and
// of each step, here.
struct StepWatch {
  void (*arrowLetGo)(int glutKey);       // the keyboard has an arrow up: the hold ends
  void (*modifiersHeld)(int modifiers);  // the keyboard holds other modifiers with the arrows
  void (*demoTakenOver)();               // a stick pushed took the controls from the demo
  // The step begins to move things (after the pads' presses and the keyboard are taken in),
  // then has moved everything but the sticks, whose shares come through the table after it.
  void (*stepBegins)();
  void (*stepEnds)();
};
// `watch` stays the caller's; nullptr: nobody watches.
void watchSteps(const StepWatch* watch);

// When the step that runs now was due, in microsecondClock()'s microseconds: the steady times of
// the pace, whatever the timer's lateness; outside a step, the clock's time now.
Microseconds stepTime();

// While a recorded flight is replayed (input/replay.h), the replay runs each recorded step
// through runStep, and the loop runs none of its own; and since the recording holds what the
// keyboard did, the steps take nothing from X's keyboard.
void replaySteps(bool replayed);
bool stepsReplayed();

#endif  // HOVERDRIFT_APP_FLIGHT_STEPS_H
