// The flight's animations: the one installed at a time, and the constants they fly by, each with
// its unit. The three animations themselves are declared with the program's entry points
// (project_main.h) and defined in animations.cpp.
#ifndef HOVERDRIFT_APP_FLIGHT_ANIMATIONS_H
#define HOVERDRIFT_APP_FLIGHT_ANIMATIONS_H

#include <GL/gl.h>

#include "app/platform/clock.h"
#include "audio/rotorspeed.h"

// Clock: the animations' elapsed time is counted in ticks of one millisecond. A step after a longer
// pause than this counts only this many, so the rotors do not jump by more than this many ticks.
constexpr int kMaxTicksPerStep = 1500;  // milliseconds

// Rotor speed: helispeed is in degrees of rotor turn per millisecond (audio/rotorspeed.h).
constexpr GLfloat kTakeOffStartSpeed = 0.05f;  // degrees per millisecond, set by `t`
// degrees per millisecond: spin-up while at or below
constexpr double kSpinUpEndSpeed = rotorspeed::kFlyingSpeed;
constexpr double kSpinUpGrowthPerStep = 0.01;  // fraction of helispeed added per spin-up step
constexpr double kSpinDownPerStep = 0.005;     // degrees per millisecond taken off per step

// Climb and descent of the take-off and landing: a fixed distance per step, so their pace is the
// pace of the steps (kStepsPerSecond); only the rotors follow the clock.
constexpr double kLiftStep = 0.05;             // world units per take-off or landing step
constexpr double kTakeOffHeight = 4.0;         // world units climbed before flying starts
constexpr double kClimbWideningPerStep = 0.2;  // degrees of field of view added per climb step

// The pace of the animations: steps per second of wall-clock time whatever the frame rate, so a
// take-off's 331 steps take about 5.5 s on any machine (the step loop, steps.h, keeps it).
constexpr int kStepsPerSecond = 60;  // animation steps per second

// The animation that runs, one of the three or none (nullptr). The keys, the menu, the demo and
// the animations themselves install and remove it; installing one replaces the one before. The
// step loop runs its steps at kStepsPerSecond from the first step of a run, which is due at once:
// a change made outside a step tells it (flightChanged, steps.h), one made in a step it sees.
using AnimationStep = void (*)();
void setAnimation(AnimationStep step);
AnimationStep installedAnimation();

// Each animation turns the rotors by the flight clock's time since its own last step: the clock's
// last reading it took, which it has none of until its first step (which then turns them by
// nothing). A recording of the flight starts from them, and a replay puts them back.
struct AnimationClock {
  bool set = false;       // false until the animation's first step
  Milliseconds last = 0;  // the flight clock's reading at its last step
};
struct AnimationClocks {
  AnimationClock takeOff, flying, landing;
};
AnimationClocks animationClocks();
void setAnimationClocks(const AnimationClocks& clocks);

// Whoever wants to see every change of the installed animation as it is made (a test, a
// recorder of the flight) is handed it here; the program itself hands nothing. Told after the
// change, with the flight's state already set.
using AnimationChanged = void (*)(AnimationStep before, AnimationStep after);
void onAnimationChanged(AnimationChanged listener);

#endif  // HOVERDRIFT_APP_FLIGHT_ANIMATIONS_H
