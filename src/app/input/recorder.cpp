// The recording is kept as the text a file of it holds, in parts: each part starts with the flight
// as it stood at its first event and holds the events after it, so that the oldest parts can be
// let go of while the newest still replays from its own start. A part ends after an event (never
// inside a step), once it holds an eighth of the bound.
#include "app/input/recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include "app/CNoticeBoard.h"
#include "app/flight/flightclock.h"
#include "app/flight/steps.h"
#include "app/input/flightstart.h"
#include "app/platform/newfile.h"
#include "app/platform/screenshot.h"

#ifndef HOVERDRIFT_VERSION
#error "the build hands the version over as HOVERDRIFT_VERSION"
#endif

namespace {

using Event = FlightLog::Event;
using Kind = FlightLog::Kind;

const char* const kFullNotice = "Flight recording full: r saves only its newest part";
const char* const kNamePrefix = "hoverdrift-flight-";
const char* const kNameExtension = ".txt";

struct Part {
  std::string start;   // the flight as it stood: its start lines
  std::string events;  // its events' lines
  std::size_t count = 0;
};

bool gOn = false;
std::deque<Part> gParts;
std::size_t gBytes = 0;  // of every part's lines
std::size_t gBound = kDefaultRecordingBound;
bool gToldFull = false;

RecordingClock gClock = nullptr;
Microseconds gOffset = 0;    // added to the clock's reading: the recording's time
Microseconds gLastTime = 0;  // the recording's time of its last event
Milliseconds gLastReading = 0;

// The step under way, from its beginning to its end, with the readings it has made.
bool gStepOpen = false;
Microseconds gStepTime = 0;
std::int32_t gStepReadings[FlightLog::kMaxReadingsPerStep];
int gStepReadingCount = 0;

RecordedEventListener gListener = nullptr;

Microseconds clockNow() {
  return gClock != nullptr ? gClock() : stepTime();
}

// The recording's time now: never before the event before.
Microseconds now() {
  const Microseconds t = clockNow() + gOffset;
  return t < gLastTime ? gLastTime : t;
}

std::size_t partBytes() {
  return gBound / 8;
}

void beginPart() {
  Part part;
  part.start = FlightLog::startLines(currentFlightStart(gLastReading));
  gBytes += part.start.size();
  gParts.push_back(std::move(part));
}

void record(Event e, Microseconds time, const std::int32_t* readings = nullptr) {
  e.after = time - gLastTime;
  gLastTime = time;
  Part& part = gParts.back();
  const std::size_t before = part.events.size();
  FlightLog::appendEvent(part.events, e, readings);
  part.count++;
  gBytes += part.events.size() - before;
  if (gListener != nullptr) {
    gListener(e.kind);
  }
  if (part.events.size() >= partBytes()) {
    // The oldest parts go, so that a new one fits within the bound.
    while (gParts.size() > 1 && gBytes + partBytes() > gBound) {
      gBytes -= gParts.front().start.size() + gParts.front().events.size();
      gParts.pop_front();
      if (!gToldFull) {
        gToldFull = true;
        NoticeBoard::post(kFullNotice, millisecondClock());
      }
    }
    beginPart();
  }
}

void record(Kind kind, int a = 0, int b = 0) {
  if (!gOn) {
    return;
  }
  Event e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  record(e, now());
}

// --- What the steps and the flight clock hand over ---

void readingMade(Milliseconds reading) {
  if (!gOn || !gStepOpen || gStepReadingCount == FlightLog::kMaxReadingsPerStep) {
    return;
  }
  Milliseconds step = reading - gLastReading;
  step = step < 0 ? 0 : step > FlightLog::kMaxReadingStep ? FlightLog::kMaxReadingStep : step;
  gStepReadings[gStepReadingCount++] = static_cast<std::int32_t>(step);
  gLastReading = reading;
}

void arrowLetGo(int glutKey) {
  recordRelease(glutKey);
}

void modifiersHeld(int modifiers) {
  recordModifiers(modifiers);
}

void demoTakenOver() {
  recordTakeOver();
}

void stepBegins() {
  if (!gOn) {
    return;
  }
  gStepOpen = true;
  gStepTime = now();
  gStepReadingCount = 0;
}

void stepEnds() {
  if (!gOn || !gStepOpen) {
    return;
  }
  gStepOpen = false;
  Event e;
  e.kind = Kind::kStep;
  e.b = gStepReadingCount;
  record(e, gStepTime, gStepReadings);
}

const StepWatch kWatch = {arrowLetGo, modifiersHeld, demoTakenOver, stepBegins, stepEnds};

std::string writeText(std::FILE* out, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    return std::strerror(errno);
  }
  return "";
}

}  // namespace

void startRecording() {
  gOn = true;
  gParts.clear();
  gBytes = 0;
  gStepOpen = false;
  gOffset = -clockNow();
  gLastTime = 0;
  gLastReading = flightClockNow();
  beginPart();
  onFlightClockRead(readingMade);
  watchSteps(&kWatch);
}

bool recordingStarted() {
  return gOn;
}

void restartRecording() {
  if (gOn) {
    startRecording();
  }
}

void stopRecording() {
  gOn = false;
  gParts.clear();
  gBytes = 0;
  gStepOpen = false;
  onFlightClockRead(nullptr);
  watchSteps(nullptr);
}

void recordInput(const ControlInput& input, const ControlPress& press) {
  if (!gOn || !input.recorded) {
    return;
  }
  Event e;
  e.a = input.code;
  switch (input.device) {
    case InputDevice::kKey:
      e.kind = Kind::kKey;
      break;
    case InputDevice::kSpecialKey:
      e.kind = Kind::kSpecial;
      e.b = press.modifiers;
      break;
    case InputDevice::kMouseButton:
      e.kind = Kind::kButton;
      break;
    case InputDevice::kDrag:
      e.kind = Kind::kDrag;
      e.a = press.x;
      e.b = press.y;
      e.c = press.fromX;
      e.d = press.fromY;
      break;
    case InputDevice::kMenuEntry:
      e.kind = Kind::kMenu;
      break;
    case InputDevice::kPadButton:
      e.kind = Kind::kPad;
      break;
    case InputDevice::kPadAxis:
      e.kind = Kind::kStick;
      e.share = press.share;
      break;
  }
  record(e, now());
}

void recordRelease(int glutArrow) {
  record(Kind::kRelease, glutArrow);
}

void recordModifiers(int modifiers) {
  record(Kind::kModifiers, modifiers);
}

void recordTakeOver() {
  record(Kind::kTakeOver);
}

void recordWindowHidden() {
  record(Kind::kWindowHidden);
}

void recordWindowShown() {
  record(Kind::kWindowShown);
}

std::string recordedFlight() {
  std::string text = FlightLog::headerLine(HOVERDRIFT_VERSION);
  std::size_t count = 0;
  if (gParts.empty()) {
    text += FlightLog::startLines(currentFlightStart(flightClockNow()));
  } else {
    text += gParts.front().start;
  }
  for (const Part& part : gParts) {
    text += part.events;
    count += part.count;
  }
  return text + FlightLog::endLine(count);
}

void saveRecordedFlight() {
  const std::string text = recordedFlight();
  std::string error;
  const std::string path = writeNumberedFile(
      "", kNamePrefix, kNameExtension, [&](std::FILE* out) { return writeText(out, text); }, error);
  // The full path on the terminal as in the window: a recording is meant to be found again.
  const std::string folder = workingFolder();
  if (path.empty()) {
    std::fprintf(stderr, "Error: Could not save the flight in %s: %s.\n", folder.c_str(),
                 error.c_str());
    NoticeBoard::post("Could not save the flight in " + folder + ": " + error, millisecondClock());
  } else {
    const std::string full = folder + "/" + path;
    std::printf("Flight saved: %s\n", full.c_str());
    std::fflush(stdout);
    NoticeBoard::post("Flight saved: " + full, millisecondClock());
  }
}

void recordingClock(RecordingClock clock) {
  const Microseconds at = clockNow() + gOffset;
  gClock = clock;
  gOffset = at - clockNow();
}

void setRecordingBound(std::size_t bytes) {
  gBound = bytes;
}

std::size_t recordingBytes() {
  return gBytes;
}

void onEventRecorded(RecordedEventListener listener) {
  gListener = listener;
}
