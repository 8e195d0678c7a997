// The pause, its one owner: Space and a gamepad's Start ask for it and end it, and the window
// hidden pauses by itself; each pause keeps its reason. While paused nothing moves: the step loop
// runs no step (steps.h), so no timer is armed for them and the program uses no processor for
// them, neither the installed animation nor the held arrows nor the demo flight; the rotors stand
// still as far as the eye and the ear go (the status line and the sound are handed no speed,
// CFlightState::rotorSpeed); the flight's clock stands still (flightclock.h), so that a take-off
// paused half-way goes on from where it stood and the rotors do not jump. The camera stays free.
// Resumed, a take-off needs the same steps to the top as one never paused.
//
// The pause is told nothing of the loop: whatever pauses or resumes from outside a step wakes or
// stops the loop after it (flightChanged, steps.h), as the input's rows do.
#ifndef HOVERDRIFT_APP_FLIGHT_PAUSE_H
#define HOVERDRIFT_APP_FLIGHT_PAUSE_H

enum class PauseReason {
  kNone,    // not paused
  kAsked,   // Space or Start, or the window shown again after a pause of its own
  kHidden,  // the window iconified or wholly hidden
};

bool paused();
PauseReason pauseReason();

// Space and Start: pauses, or resumes whatever paused.
void togglePause();
// Pauses or resumes as asked; a call that asks for the state held changes nothing.
void setPaused(bool pause);

// The window hidden: pauses unless paused already. True if it paused.
bool pauseWhileHidden();
// The window shown again: true if the hiding paused it, which the window then says. It stays
// paused, now as if asked, until Space.
bool shownAgain();

// The pause as a replay of a recorded flight starts: paused for `reason`, or not at all.
void restorePause(PauseReason reason);

#endif  // HOVERDRIFT_APP_FLIGHT_PAUSE_H
