// The program's one clock: elapsed wall-clock time from a monotonic source, counted from its first
// reading. The animations turn the rotors by its milliseconds, the step loop paces the steps by its
// microseconds and the frame counter counts frames on it, so the one offset below moves them all.
// C's clock() would count processor time, which stands still while the program waits for events.
#ifndef HOVERDRIFT_APP_PLATFORM_CLOCK_H
#define HOVERDRIFT_APP_PLATFORM_CLOCK_H

#include <cstdint>

using Milliseconds = std::int64_t;
using Microseconds = std::int64_t;

// Elapsed time since the clock's first reading, plus the offset. 64 bits: a demo left running for
// months never wraps (an int of milliseconds would after 24.8 days).
Milliseconds millisecondClock();
// The same reading in microseconds: millisecondClock() is its whole milliseconds.
Microseconds microsecondClock();

// Moves every later reading by `offset` milliseconds from the real elapsed time (0 puts it back):
// tests use it to run the program months into a run.
void setMillisecondClockOffset(Milliseconds offset);

// Stands the clock at `now` microseconds: every reading answers it (millisecondClock() its whole
// milliseconds) until the clock is stood somewhere else. A replay that draws its frames for a
// video (--frames) stands it at each moment of the flight in turn, so that what the frames show
// of time (a notice's two seconds, the frames a second) is the video's time, however long the
// frames take to draw. A clock stood once stays stood: the program ends after the video.
void standClockAt(Microseconds now);
// The clock runs again, from where it stood on (never back to a time it has read): for tests.
void runClockAgain();

#endif  // HOVERDRIFT_APP_PLATFORM_CLOCK_H
