// The flight's recording. From the program's start, and again from each Reset, the program keeps
// what drives the flight: every input of the table of controls that is part of it (its row's
// input, with the modifiers, a stick's share, a drag's points), the steps on which held arrows
// went down and up and the modifiers changed, the demo taken over, the pause and the window's
// hiding, each animation step with the flight-clock readings it made, so that the rotors turn as
// they did, and the time of each. It keeps them in memory as the text of a recording
// (app/CFlightLog.h), bounded: past kDefaultBound bytes it lets go of the oldest part, which it
// says once in the window, and keeps the newest, which starts from the flight as it stood there.
// `r` writes it to hoverdrift-flight-NNN.txt; `--replay FILE` flies it again (input/replay.h).
//
// The one way in (input/dispatch.h) hands it the inputs it runs; the steps, the flight clock and
// the input callbacks hand it the rest. What it costs a step is a line of text.
#ifndef HOVERDRIFT_APP_INPUT_RECORDER_H
#define HOVERDRIFT_APP_INPUT_RECORDER_H

#include <cstddef>
#include <string>

#include "app/CFlightLog.h"
#include "app/controls.h"
#include "app/platform/clock.h"

// The most bytes the recording holds: about two and a half hours of flight.
constexpr std::size_t kDefaultRecordingBound = 8u << 20;

// Starts the recording afresh from the flight as it stands now. Nothing is recorded before the
// first call: the program makes it once it has set up, and a replay once it has put its start
// back.
void startRecording();
bool recordingStarted();
// A Reset: the recording starts afresh, as startRecording does, if it had started.
void restartRecording();

// An input of the table that ran (input/dispatch.h); one no flight is made of
// (ControlInput::recorded false) is left out.
void recordInput(const ControlInput& input, const ControlPress& press);
// What changes the flight beside the table's rows: an arrow let go, the modifiers held with the
// arrows changed, the controls taken from the demo, the window hidden pausing the flight, and
// shown again after that.
void recordRelease(int glutArrow);
void recordModifiers(int modifiers);
void recordTakeOver();
void recordWindowHidden();
void recordWindowShown();

// The text of the recording as it stands: the file `r` writes.
std::string recordedFlight();
// `r`: writes recordedFlight() to the first free hoverdrift-flight-NNN.txt in the working
// directory, never over a file and never half, and says its full path, or why it could not, in
// the window and on the terminal.
void saveRecordedFlight();

// The recording's times come from a clock of its own choosing: by default the steps' (stepTime:
// a step's due time, the program's clock between steps); a replay hands its own, the recorded
// flight's time as it replays it, and nullptr hands the steps' back. A new clock goes on from the
// old one's time now.
using RecordingClock = Microseconds (*)();
void recordingClock(RecordingClock clock);

// For tests and the benchmark: the bound in bytes (kDefaultRecordingBound unless set), the bytes
// held now, and a listener told of every event as it is recorded, after it ran (nullptr: none).
void setRecordingBound(std::size_t bytes);
std::size_t recordingBytes();
using RecordedEventListener = void (*)(FlightLog::Kind kind);
void onEventRecorded(RecordedEventListener listener);
// Ends the recording: nothing more is recorded until startRecording. For tests.
void stopRecording();

#endif  // HOVERDRIFT_APP_INPUT_RECORDER_H
