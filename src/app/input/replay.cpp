#include "app/input/replay.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/flight/CHeldKeys.h"
#include "app/flight/flightclock.h"
#include "app/flight/pause.h"
#include "app/flight/soundfeed.h"
#include "app/flight/steps.h"
#include "app/input/controlruns.h"
#include "app/input/controls.h"
#include "app/input/dispatch.h"
#include "app/input/flightstart.h"
#include "app/input/input.h"
#include "app/input/recorder.h"
#include "app/overlay/CDemoLine.h"

namespace {

using Event = FlightLog::Event;
using Kind = FlightLog::Kind;

static_assert(FlightLog::kMaxReadingsPerStep == kMostFedReadings,
              "the flight clock takes every reading a recorded step holds");

const char* const kEndedLine = "Hoverdrift: the replay has ended; the flight is yours.";
const char* const kTakenOverLine = "Hoverdrift: replay taken over; the flight is yours.";

// The longest a timer waits before it looks again: a recorded flight may stand still for days.
constexpr double kLongestWait = 3600e6;  // microseconds

FlightLog gLog;
bool gActive = false;    // events are left to run
bool gInWindow = false;  // paced by its own timer, the user's input under the demo's rules
double gSpeed = 1;
std::size_t gNext = 0;           // the next event to run
Microseconds gAt = 0;            // the recorded time of the last event run
Milliseconds gClockReading = 0;  // the flight clock's last recorded reading
bool gRunningEvent = false;      // while an event of the recording runs
Microseconds gLength = 0;

// In the window: the program's clock when the recorded time was 0, moved on by every pause of the
// replay and every slip behind; the replay's own pause.
Microseconds gWallStart = 0;
bool gHeld = false;
Microseconds gHeldSince = 0;
bool gPausedTheFlight = false;  // the replay's pause paused the flight, which was not paused
int gTimerRun = 0;

// For a video: where the program's clock stood when the replay began.
Microseconds gClockBase = 0;

// The recorded time now, as the replay plays it.
Microseconds timelineNow() {
  const Microseconds wall = gHeld ? gHeldSince : microsecondClock();
  return static_cast<Microseconds>(static_cast<double>(wall - gWallStart) * gSpeed);
}

// The recording's clock while it replays: the recorded time of the event that runs, and for the
// user's input between them the recorded time the replay has reached.
Microseconds replayClock() {
  if (!gInWindow || gRunningEvent) {
    return gAt;
  }
  return std::max(gAt, timelineNow());
}

// How long into the video a recorded time comes.
Microseconds videoTime(Microseconds recorded) {
  return static_cast<Microseconds>(static_cast<double>(recorded) / gSpeed);
}

const ControlInput* pauseInput() {
  return findControl(InputDevice::kKey, kPauseKey).input;
}

void endReplay(bool takenOver);

// An input of the recording, through the one way in.
void runInput(InputDevice device, int code, const ControlPress& press) {
  const FoundControl found = findControl(device, code, press.modifiers);
  if (found.row != nullptr) {
    runRecordedControl(*found.row, *found.input, press);
  }
}

void runEvent() {
  const Event& e = gLog.events[gNext++];
  gAt += e.after;
  gRunningEvent = true;
  ControlPress press;
  switch (e.kind) {
    case Kind::kStep: {
      Milliseconds readings[kMostFedReadings];
      const int count = std::min<int>(e.b, kMostFedReadings);
      for (int i = 0; i < count; i++) {
        gClockReading += gLog.readings[static_cast<std::size_t>(e.a) + i];
        readings[i] = gClockReading;
      }
      nextFlightClockReadings(readings, count);
      runStep();
      break;
    }
    case Kind::kKey:
      runInput(InputDevice::kKey, e.a, press);
      break;
    case Kind::kSpecial:
      press.modifiers = e.b;
      runInput(InputDevice::kSpecialKey, e.a, press);
      break;
    case Kind::kButton:
      runInput(InputDevice::kMouseButton, e.a, press);
      break;
    case Kind::kDrag:
      press.x = e.a;
      press.y = e.b;
      press.fromX = e.c;
      press.fromY = e.d;
      runInput(InputDevice::kDrag, 0, press);
      break;
    case Kind::kMenu:
      runInput(InputDevice::kMenuEntry, e.a, press);
      break;
    case Kind::kPad:
      runInput(InputDevice::kPadButton, e.a, press);
      break;
    case Kind::kStick:
      press.share = e.share;
      runInput(InputDevice::kPadAxis, e.a, press);
      break;
    case Kind::kRelease:
      heldKeys().release(e.a);
      recordRelease(e.a);
      break;
    case Kind::kModifiers:
      heldKeys().setModifiers(e.a);
      recordModifiers(e.a);
      break;
    case Kind::kTakeOver:
      takeControlsFromDemo();
      break;
    case Kind::kWindowHidden:
      windowHiddenPauses();
      break;
    case Kind::kWindowShown:
      windowShownAgain();
      break;
  }
  gRunningEvent = false;
}

void runDueEvents(int run);

void armTimer() {
  if (gNext >= gLog.events.size()) {
    endReplay(false);
    return;
  }
  const Microseconds due = gAt + gLog.events[gNext].after;
  const double wait =
      std::min(kLongestWait, static_cast<double>(gWallStart - microsecondClock()) + due / gSpeed);
  // GLUT's timers count whole milliseconds; rounding up never fires before the event is due.
  const unsigned int milliseconds =
      wait <= 0 ? 0 : static_cast<unsigned int>(std::ceil(wait / 1000));
  glutTimerFunc(milliseconds, runDueEvents, gTimerRun);
}

void runDueEvents(int run) {
  if (run != gTimerRun || !gActive || gHeld) {
    return;
  }
  const Microseconds now = timelineNow();
  // As many steps before a frame as the step loop runs, at the pace asked for.
  const int most = kMaxStepsPerFrame * std::max(1, static_cast<int>(std::ceil(gSpeed)));
  int steps = 0;
  while (gActive && gNext < gLog.events.size()) {
    const Event& e = gLog.events[gNext];
    if (gAt + e.after > now) {
      break;
    }
    if (e.kind == Kind::kStep) {
      if (steps == most) {
        // Too far behind: the recorded time goes on from here, as the step loop lets go of the
        // steps it cannot catch up.
        gWallStart = microsecondClock() - videoTime(gAt);
        break;
      }
      steps++;
    }
    runEvent();
  }
  if (!gActive) {
    return;  // the user took over, with an input that came during a step
  }
  feedSoundNow();
  glutPostRedisplay();
  armTimer();
}

void takeOver() {
  endReplay(true);
}

// Space or Start: the replay, and the flight with it, stand still; again, both go on.
void togglePause() {
  if (!gHeld) {
    gHeld = true;
    gHeldSince = microsecondClock();
    gTimerRun++;
    gPausedTheFlight = !paused();
    if (gPausedTheFlight) {
      setPaused(true);
      flightChanged();
    }
    say(kPausedNotice);
  } else {
    gHeld = false;
    gWallStart += microsecondClock() - gHeldSince;
    if (gPausedTheFlight && paused()) {
      setPaused(false);
      flightChanged();
    }
    gPausedTheFlight = false;
    say(kResumedNotice);
    gTimerRun++;
    armTimer();
  }
}

const ReplayControls kControls = {takeOver, togglePause};

void endReplay(bool takenOver) {
  if (!gActive) {
    return;
  }
  gActive = false;
  gTimerRun++;
  if (gInWindow) {
    if (takenOver && gHeld && gPausedTheFlight) {
      // The flight stays paused, as the user left it: the recording says so, as Space.
      recordInput(*pauseInput(), {});
    }
    gHeld = false;
    replayUnder(nullptr);
    DemoLine::showReplay(false);
  }
  replaySteps(false);
  stopFeedingFlightClock();
  recordingClock(nullptr);
  if (takenOver) {
    // The replay lets go of its keys, as the demo does.
    HeldKeys& keys = heldKeys();
    for (int arrow : {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT}) {
      if (keys.down(arrow)) {
        keys.release(arrow);
        recordRelease(arrow);
      }
    }
    if (keys.modifiers() != 0) {
      keys.setModifiers(0);
      recordModifiers(0);
    }
  }
  flightChanged();
  if (gInWindow) {
    std::printf("%s\n", takenOver ? kTakenOverLine : kEndedLine);
    std::fflush(stdout);
  }
  glutPostRedisplay();
}

// Puts the start back and sets the replay going, recorded as it runs.
void begin(const FlightLog& log, double speed, bool inWindow) {
  gLog = log;
  gSpeed = std::min(std::max(speed, kSlowestReplay), kFastestReplay);
  gNext = 0;
  gAt = 0;
  gClockReading = log.start.clock;
  gLength = 0;
  for (const Event& e : log.events) {
    gLength += e.after;
  }
  gActive = true;
  gInWindow = inWindow;
  gHeld = false;
  gPausedTheFlight = false;
  // The recorded time 0 is now: the recording starts from it.
  gWallStart = microsecondClock();
  restoreFlightStart(log.start);
  feedFlightClock(log.start.clock);
  replaySteps(true);
  // A run of the loop's own steps ends here.
  flightChanged();
  // The recording starts at the recorded time 0, the start's own.
  gRunningEvent = true;
  recordingClock(replayClock);
  startRecording();
  gRunningEvent = false;
}

}  // namespace

void startReplay(const FlightLog& log, double speed) {
  begin(log, speed, true);
  replayUnder(&kControls);
  DemoLine::showReplay(true);
  gTimerRun++;
  armTimer();
  glutPostRedisplay();
}

void startReplayForFrames(const FlightLog& log, double speed) {
  gClockBase = microsecondClock();
  standClockAt(gClockBase);
  begin(log, speed, false);
}

void advanceReplayTo(Microseconds time) {
  while (gActive && gNext < gLog.events.size() && gAt + gLog.events[gNext].after <= time) {
    standClockAt(gClockBase + videoTime(gAt + gLog.events[gNext].after));
    runEvent();
  }
  if (gActive && gNext >= gLog.events.size()) {
    endReplay(false);
  }
  standClockAt(gClockBase + videoTime(time));
}

Microseconds replayLength() {
  return gLength;
}

bool replaying() {
  return gActive;
}
