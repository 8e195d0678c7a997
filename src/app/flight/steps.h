// The step loop: everything that moves, moved in animation steps at a steady pace. The installed
// animation, the held arrows and the demo flight each want steps; while one does, a GLUT timer runs
// the steps as the clock makes them due, and after each run of them the loop hands the sound what
// it follows. The loop sits at the top of the flight's room: it steps the rest and nothing below
// calls it.
#ifndef HOVERDRIFT_APP_FLIGHT_STEPS_H
#define HOVERDRIFT_APP_FLIGHT_STEPS_H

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
// One step of everything that moves: the demo flight or the keyboard's state brought into the
// held keys, the installed animation, then the held motion.
void runStep();

// The pause. While paused nothing moves: no step runs (no timer is armed, so the program uses no
// processor for them), neither the installed animation nor the held arrows nor the demo flight,
// and the rotor sound falls silent; the flight's clock stands still (flightclock.h), so that a
// take-off paused half-way goes on from where it stood and the rotors do not jump. The camera
// stays free. Resumed, the steps start again at once, and a take-off needs the same steps to the
// top as one never paused. Space pauses and resumes through togglePause(); anything else that
// pauses (the window hidden, another input's pause button) calls the same functions.
bool paused();
void togglePause();
// Pauses or resumes; a call that asks for the state already held changes nothing.
void setPaused(bool pause);

#endif  // HOVERDRIFT_APP_FLIGHT_STEPS_H
