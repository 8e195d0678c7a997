/*
 * Answers the flight's time from one of two sources: the live clock less its pauses, or readings
 * that a replay queues. Holding and releasing still update the pause state while fed, but the
 * answers ignore it until feeding stops. Feeding has to start before readings are queued, because
 * starting empties the queue.
 */
#include "app/flight/flightclock.h"

#include <algorithm>

namespace {

// Milliseconds of the pauses that have ended.
Milliseconds gPausedBefore = 0;
bool gHeld = false;
Milliseconds gHeldSince = 0;

FlightClockListener gListener = nullptr;

// A replay's readings.
bool gFed = false;
Milliseconds gLastFed = 0;
Milliseconds gReadings[kMostFedReadings];
int gReadingCount = 0;
int gNextReading = 0;

Milliseconds liveReading() {
  const Milliseconds now = millisecondClock();
  return (gHeld ? gHeldSince : now) - gPausedBefore;
}

}  // namespace

Milliseconds flightMilliseconds() {
  Milliseconds reading;
  if (gFed) {
    if (gNextReading < gReadingCount) {
      gLastFed = gReadings[gNextReading++];
    }
    reading = gLastFed;
  } else {
    reading = liveReading();
  }
  if (gListener != nullptr) {
    gListener(reading);
  }
  return reading;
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
    // Held at 1000 and released at 1500, this adds 500, so the reading carries on from where it
    // stood.
    gPausedBefore += millisecondClock() - gHeldSince;
  }
}

void onFlightClockRead(FlightClockListener listener) {
  gListener = listener;
}

Milliseconds flightClockNow() {
  return gFed ? gLastFed : liveReading();
}

void feedFlightClock(Milliseconds from) {
  gFed = true;
  gLastFed = from;
  gReadingCount = 0;
  gNextReading = 0;
}

void nextFlightClockReadings(const Milliseconds* readings, int count) {
  // A negative count queues nothing, and readings past kMostFedReadings are dropped.
  gReadingCount = std::min(std::max(count, 0), kMostFedReadings);
  std::copy(readings, readings + gReadingCount, gReadings);
  gNextReading = 0;
}

void stopFeedingFlightClock() {
  if (!gFed) {
    return;
  }
  gFed = false;
  // From here the live reading goes on from the last fed one: now, or where the pause holds it.
  const Milliseconds now = millisecondClock();
  if (gHeld) {
    gHeldSince = now;
  }
  // With now at 9000 and the last fed reading 2000, this becomes 7000, so the live reading resumes
  // at 2000.
  gPausedBefore = now - gLastFed;
}
