#include "app/platform/clock.h"

#include <chrono>

namespace {

// Added to every reading: 0 but in tests that move the clock to a far point of a long run.
Milliseconds gOffset = 0;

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
  return elapsedMicroseconds() + gOffset * kMicrosecondsPerMillisecond;
}

Milliseconds millisecondClock() {
  return elapsedMicroseconds() / kMicrosecondsPerMillisecond + gOffset;
}

void setMillisecondClockOffset(Milliseconds offset) {
  gOffset = offset;
}
