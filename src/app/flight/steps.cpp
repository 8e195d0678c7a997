// The animation that runs, at a steady pace: the keys, the menu and the animations themselves
// install and remove it, and a GLUT timer runs its steps as the clock makes them due. Between
// steps GLUT's loop sleeps until the timer or an event, so a fast machine does not draw frames
// nobody sees. Held arrows and the demo flight move in the same steps; with no animation, no
// arrow held and no demo no timer is armed: the program waits for input.
#include <GL/glut.h>

#include <chrono>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/CPace.h"
#include "app/platform/sound.h"
#include "app/project_main.h"

namespace {

AnimationStep gAnimation = nullptr;
Pace gPace(kStepsPerSecond, kMaxStepsPerFrame);
// True while a run of steps goes on: a timer is armed for it.
bool gRunning = false;
// Timers cannot be cancelled: a timer armed for an earlier run of steps carries an older number
// and does nothing when it fires.
int gTimerRun = 0;

Pace::Microseconds now() {
  using std::chrono::steady_clock;
  return std::chrono::duration_cast<std::chrono::microseconds>(
             steady_clock::now().time_since_epoch())
      .count();
}

void runDueSteps(int run);

bool stepsWanted() {
  return gAnimation != nullptr || heldKeys().any() || demoFlight().running();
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
  const int steps = gPace.stepsDue(now());
  for (int i = 0; i < steps && stepsWanted(); i++) {
    runStep();
  }
  // The sound follows the steps: its buffers last several steps, so once a run is enough.
  feedSound();
  if (stepsWanted()) {
    armTimer(gPace.untilNextStep(now()));
  } else {
    gRunning = false;
  }
}

}  // namespace

void wakeSteps() {
  if (!gRunning && stepsWanted()) {
    // A new run: its first step is due at once.
    gRunning = true;
    gPace.start(now());
    gTimerRun++;
    armTimer(0);
  }
}

void setAnimation(AnimationStep step) {
  const bool turning = gAnimation != nullptr;
  gAnimation = step;
  if (step == nullptr && turning) {
    // The rotors stop turning (landed, or Reset): the sound falls to silence, as no step will
    // feed it until the next take-off.
    feedSound();
  }
  if (stepsWanted()) {
    wakeSteps();
  } else {
    // Nothing left to step: the next animation starts a new run, due at once.
    gRunning = false;
  }
}

void runStep() {
  if (demoFlight().running()) {
    demoFlight().step();
  } else {
    syncHeldKeysWithKeyboard(heldKeys());
  }
  heldKeys().step();
  if (gAnimation != nullptr) {
    gAnimation();
  }
  heldMotionStep();
}

AnimationStep installedAnimation() {
  return gAnimation;
}
