#include "app/platform/clock.h"

#include <chrono>

namespace {

// Added to every reading: 0 but in tests that move the clock to a far point of a long run.
Milliseconds gOffset = 0;

// Whether the clock stands, and where (standClockAt).
bool gStood = false;
Microseconds gStoodAt = 0;

constexpr Microseconds kMicrosecondsPerMillisecond = 1000;

// Real time since the first reading, never negative.
Microseconds elapsedMicroseconds() {
  using std::chrono::steady_clock;
  static const steady_clock::time_point origin = steady_clock::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - origin)
      .count();
}

}  // namespace

Microseconds microsecondClock() {
  if (gStood) {
    return gStoodAt;
  }
  return elapsedMicroseconds() + gOffset * kMicrosecondsPerMillisecond;
}

Milliseconds millisecondClock() {
  if (gStood) {
    return gStoodAt / kMicrosecondsPerMillisecond;
  }
  return elapsedMicroseconds() / kMicrosecondsPerMillisecond + gOffset;
}

void setMillisecondClockOffset(Milliseconds offset) {
  gOffset = offset;
}

void standClockAt(Microseconds now) {
  gStood = true;
  gStoodAt = now;
}

void runClockAgain() {
  if (!gStood) {
    return;
  }
  gStood = false;
  // The real time may be behind the time it stood at (a video's frames are drawn faster than
  // their flight): the offset takes it on from there.
  const Microseconds behind = gStoodAt - microsecondClock();
  if (behind > 0) {
    gOffset += (behind + kMicrosecondsPerMillisecond - 1) / kMicrosecondsPerMillisecond;
  }
}
