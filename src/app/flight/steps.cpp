// The step loop. Between steps GLUT's loop sleeps until the timer or an event, so a fast machine
// does not draw frames nobody sees; with no animation, no arrow held, no demo and no pad plugged in
// no step timer is armed: the program waits for input, and looks for a newly plugged pad four
// times a second (once SDL has started).
#include "app/flight/steps.h"

#include <GL/glut.h>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/CPace.h"
#include "app/flight/animations.h"
#include "app/flight/arrows.h"
#include "app/flight/soundfeed.h"
#include "app/platform/clock.h"
#include "app/platform/xkeyboard.h"

namespace {

Pace gPace(kStepsPerSecond, kMaxStepsPerFrame);
// True while a run of steps goes on: a timer is armed for it.
bool gRunning = false;
// Timers cannot be cancelled: a timer armed for an earlier run of steps carries an older number
// and does nothing when it fires.
int gTimerRun = 0;

// True while a timer is armed to look for a newly plugged pad.
bool gWatching = false;

const StepWatch* gWatch = nullptr;
bool gReplayed = false;
// The due time of the step the loop runs, while it runs one.
bool gInLoopStep = false;
Microseconds gStepDue = 0;

void runDueSteps(int run);

bool stepsWanted() {
  return !gReplayed && !paused() &&
         (installedAnimation() != nullptr || heldKeys().any() || demoFlight().running() ||
          gamepads().count() > 0);
}

void watchPads(int);

// Arms the look for a newly plugged pad, or while paused for a plugged one's buttons, unless one
// is armed or SDL has not started.
void watchForPads() {
  if (!gWatching && gamepads().started()) {
    gWatching = true;
    glutTimerFunc(gamepads().count() > 0 ? kPadPausedInterval : kPadWatchInterval, watchPads, 0);
  }
}

void watchPads(int) {
  gWatching = false;
  if (gRunning) {
    // The steps poll the pads themselves; the watch comes back once they stop.
    return;
  }
  // Paused, the sticks move nothing: only the buttons act, Start among them.
  pollPads();
  if (stepsWanted()) {
    wakeSteps();
  } else {
    watchForPads();
  }
}

// No step is wanted any more: the run of steps ends, and the watch for pads takes over.
void endRun() {
  gRunning = false;
  watchForPads();
}

void armTimer(Pace::Microseconds wait) {
  // GLUT's timers count whole milliseconds; rounding up never fires before the step is due.
  const auto milliseconds = static_cast<unsigned int>((wait + 999) / 1000);
  glutTimerFunc(milliseconds, runDueSteps, gTimerRun);
}

void runDueSteps(int run) {
  if (run != gTimerRun || !gRunning) {
    return;
  }
  // A step may install the next animation (the take-off hands over to flying) or remove itself
  // (the landing, once down), and a held key may be let go: the steps still due go to whatever
  // is left.
  const int steps = gPace.stepsDue(microsecondClock());
  for (int i = 0; i < steps && stepsWanted(); i++) {
    gInLoopStep = true;
    gStepDue = gPace.handedDueTime(i);
    runStep();
    gInLoopStep = false;
  }
  // The sound's buffers last several steps, so once a run is enough.
  feedSoundNow();
  if (stepsWanted()) {
    armTimer(gPace.untilNextStep(microsecondClock()));
  } else {
    endRun();
  }
}

// Brings the held arrows in line with the keyboard as X has it now: an arrow X has up is released
// (its release went to another window, which had the focus), and the modifiers are the ones held
// now. Asks X nothing while no arrow is held.
void syncHeldKeysWithKeyboard(HeldKeys& keys) {
  ArrowKeysNow now{};
  if (!keys.any() || !readArrowKeys(now)) {
    return;
  }
  for (int key : {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT}) {
    if (keys.down(key) && !now.isDown(key)) {
      keys.release(key);
      if (gWatch != nullptr) {
        gWatch->arrowLetGo(key);
      }
    }
  }
  if (now.modifiersKnown && now.modifiers != keys.modifiers()) {
    keys.setModifiers(now.modifiers);
    if (gWatch != nullptr) {
      gWatch->modifiersHeld(now.modifiers);
    }
  }
}

}  // namespace

HeldKeys& heldKeys() {
  static HeldKeys keys(kHoldDelaySteps);
  return keys;
}

DemoFlight& demoFlight() {
  static DemoFlight demo(heldKeys());
  return demo;
}

void wakeSteps() {
  if (!gRunning && stepsWanted()) {
    flightChanged();
  }
}

void flightChanged() {
  if (stepsWanted()) {
    if (!gRunning) {
      // A new run: its first step is due at once.
      gRunning = true;
      gPace.start(microsecondClock());
      gTimerRun++;
      glutTimerFunc(0, runDueSteps, gTimerRun);
    }
    return;
  }
  if (gRunning) {
    // The timer armed for the run under way finds it over and does nothing; the pads' buttons are
    // still looked at (Start resumes).
    gTimerRun++;
    endRun();
  }
  // The rotors stopped (landed, Reset) or paused: the sound falls to silence at once, as no step
  // will feed it until the next run.
  feedSoundNow();
}

void startGamepads(double deadZone) {
  if (gamepads().start(deadZone)) {
    // The pads plugged in already are taken up by the first look, at once if the steps run.
    watchForPads();
  }
}

void runStep() {
  pollPads();
  if (paused()) {
    // Paused, by a pad's Start in this very poll (the loop runs no step while paused otherwise):
    // nothing more moves in this step.
    return;
  }
  DemoFlight& demo = demoFlight();
  HeldKeys& keys = heldKeys();
  // A stick pushed gives control back, as a key does.
  if (demo.running() && gamepads().sticks().any()) {
    demo.stop();
    if (gWatch != nullptr) {
      gWatch->demoTakenOver();
    }
  }
  if (demo.running()) {
    demo.step();
  } else if (!gReplayed) {
    syncHeldKeysWithKeyboard(keys);
  }
  if (gWatch != nullptr) {
    gWatch->stepBegins();
  }
  keys.step();
  if (installedAnimation() != nullptr) {
    installedAnimation()();
  }
  heldMotionStep(keys);
  if (gWatch != nullptr) {
    gWatch->stepEnds();
  }
  stepPadSticks();
}

void watchSteps(const StepWatch* watch) {
  gWatch = watch;
}

Microseconds stepTime() {
  return gInLoopStep ? gStepDue : microsecondClock();
}

void replaySteps(bool replayed) {
  gReplayed = replayed;
}

bool stepsReplayed() {
  return gReplayed;
}
