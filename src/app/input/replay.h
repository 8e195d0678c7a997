// The replay of a recorded flight (--replay FILE), read and checked by replayload.h: the flight put
// back where the recording starts, and every recorded event run again in its order, at its time:
// each input of the table through the one way in (input/dispatch.h), each step through the step
// loop's own runStep with the flight-clock readings it made handed back (flight/flightclock.h). The
// frames are the recorded run's, step for step, the rotors too.
//
// In the window a replay keeps the recorded pace (or `speed` times it) by a timer of its own, and
// the demo's rules hold for the user: a line says it is a replay, the inputs that only look act,
// Space and a pad's Start pause the replay and resume it, and any other input takes over from
// where the replay is. Its window hidden or covered does not pause it. When the last event has
// run the flight is the user's. For a video (--frames) nothing runs by itself: advanceReplayTo
// runs the flight to each frame's moment, with the program's clock stood at each event's time.
//
// The replay is recorded as it runs, as any flight is: `r` saves it again, with whatever the user
// did after taking over.
#ifndef HOVERDRIFT_APP_INPUT_REPLAY_H
#define HOVERDRIFT_APP_INPUT_REPLAY_H

#include <string>

#include "app/flightlog/CFlightLog.h"
#include "app/platform/clock.h"

// The fastest and slowest a replay plays, as times the recorded pace.
constexpr double kSlowestReplay = 0.1;
constexpr double kFastestReplay = 100;

// Flies `log` in the window, `speed` times as fast as it was recorded (kSlowestReplay to
// kFastestReplay), from its start. Needs the window, and the input callbacks installed.
void startReplay(const FlightLog& log, double speed);
// Puts `log`'s start back for a video of it (--frames), its events to be run by
// advanceReplayTo; the program's clock stands from now on.
void startReplayForFrames(const FlightLog& log, double speed);

// A video's replay: runs every event up to `time` microseconds into the recorded flight, the
// program's clock stood at the moment of each, as `speed` times the pace gives it; then stands it
// at `time`'s moment.
void advanceReplayTo(Microseconds time);
// The recorded flight's length in microseconds: the time of its last event.
Microseconds replayLength();
// True while events are left to run.
bool replaying();

#endif  // HOVERDRIFT_APP_INPUT_REPLAY_H
