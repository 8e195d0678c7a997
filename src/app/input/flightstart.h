// The flight as a recording of it starts (app/CFlightLog.h): taken from the program as it stands
// (the camera, the world, the flight and its rotors' clocks, the arrows held, the demo, the pause,
// and what h, i and s show), and put back by a replay, each part through the room that owns it.
#ifndef HOVERDRIFT_APP_INPUT_FLIGHTSTART_H
#define HOVERDRIFT_APP_INPUT_FLIGHTSTART_H

#include <string>

#include "app/CFlightLog.h"
#include "app/platform/clock.h"

// The flight as it stands now, with `clock` as the flight clock's last reading.
FlightLog::Start currentFlightStart(Milliseconds clock);

// What keeps the program from standing where `start` says (a demo's leg beyond its tour), or an
// empty string.
std::string unreachableStart(const FlightLog::Start& start);

// Puts the flight where `start` says; `start` is reachable. Needs the window's GL context (the
// lighting is switched in GL too).
void restoreFlightStart(const FlightLog::Start& start);

#endif  // HOVERDRIFT_APP_INPUT_FLIGHTSTART_H
