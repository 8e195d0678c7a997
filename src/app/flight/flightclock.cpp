/*
 * Subtracts the ended pauses from the program's clock and freezes the reading during a pause.
 */
#include "app/flight/flightclock.h"

namespace {

// Milliseconds of the pauses that have ended.
Milliseconds gPausedBefore = 0;
bool gHeld = false;
Milliseconds gHeldSince = 0;

}  // namespace

Milliseconds flightMilliseconds() {
  const Milliseconds now = millisecondClock();
  return (gHeld ? gHeldSince : now) - gPausedBefore;
}

void holdFlightClock() {
  if (!gHeld) {
    gHeld = true;
    gHeldSince = millisecondClock();
  }
}

void releaseFlightClock() {
  if (gHeld) {
    gHeld = false;
    // Held at 1000 and released at 1400, this adds 400, so 1400 reads as 1000.
    gPausedBefore += millisecondClock() - gHeldSince;
  }
}
