// The clock the flight's animations turn the rotors by: the program's one clock with the time spent
// paused left out. A step after a pause of any length turns the rotors by the time since the step
// before it less the pause, as if the pause had never been, so they do not jump when the flight
// goes on. Without a pause it reads as the program's clock does.
//
// It is also the one seam through which a recorded flight keeps its rotors: whoever records the
// flight is handed every reading the steps make (onFlightClockRead), and a replay hands those
// readings back in their place (feedFlightClock), so that the rotors of a replay stand at the
// recorded angles in every step, whatever the replay's own pace.
#ifndef HOVERDRIFT_APP_FLIGHT_FLIGHTCLOCK_H
#define HOVERDRIFT_APP_FLIGHT_FLIGHTCLOCK_H

#include "app/platform/clock.h"

// The program's millisecondClock() less every pause so far, and less the one under way; while a
// replay feeds the clock, the next of the readings it handed over.
Milliseconds flightMilliseconds();

// A pause begins: the flight's clock stands still from now. Called by the pause alone (steps.h);
// a second call while it stands changes nothing.
void holdFlightClock();
// The pause ends: the flight's clock runs on from where it stood.
void releaseFlightClock();

// --- Recording and replaying its readings
// -----------------------------------------------------------

// Every reading flightMilliseconds() answers is handed to `listener` as well (nullptr: to nobody).
using FlightClockListener = void (*)(Milliseconds reading);
void onFlightClockRead(FlightClockListener listener);

// The reading flightMilliseconds() would answer now, handed to no listener: where a recording of
// the flight starts from. While the clock is fed, the last reading handed out (or `from`).
Milliseconds flightClockNow();

// A replay: from now on flightMilliseconds() answers the readings handed over by
// nextFlightClockReadings, one a call, and once those are used up (or before any) the last one
// answered, starting from `from`.
void feedFlightClock(Milliseconds from);
// The readings of the step that runs next, at most kMostFedReadings of them.
constexpr int kMostFedReadings = 8;
void nextFlightClockReadings(const Milliseconds* readings, int count);
// The replay has ended: the clock runs on from the last reading it answered, paused or not as
// the pause has it, so that the rotors go on as if the replay's readings had been its own.
void stopFeedingFlightClock();

#endif  // HOVERDRIFT_APP_FLIGHT_FLIGHTCLOCK_H
