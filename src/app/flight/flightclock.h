// The clock the flight's animations turn the rotors by: the program's one clock with the time spent
// paused left out. A step after a pause of any length turns the rotors by the time since the step
// before it less the pause, as if the pause had never been, so they do not jump when the flight
// goes on. Without a pause it reads as the program's clock does.
#ifndef HOVERDRIFT_APP_FLIGHT_FLIGHTCLOCK_H
#define HOVERDRIFT_APP_FLIGHT_FLIGHTCLOCK_H

#include "app/platform/clock.h"

// The program's millisecondClock() less every pause so far, and less the one under way.
Milliseconds flightMilliseconds();

// A pause begins: the flight's clock stands still from now. Called by the pause alone (steps.h);
// a second call while it stands changes nothing.
void holdFlightClock();
// The pause ends: the flight's clock runs on from where it stood.
void releaseFlightClock();

#endif  // HOVERDRIFT_APP_FLIGHT_FLIGHTCLOCK_H
