// The flight animations: take-off, flying and landing, one step per call, the rotors turning by
// the clock time since each animation's own previous step; and the one that is installed.
#include "app/flight/animations.h"

#include <GL/glut.h>

#include "app/flight/camera.h"
#include "app/flight/flightclock.h"
#include "app/project_main.h"

namespace {

AnimationClocks gClocks;

// The rotor turn of one animation step, in degrees: the clock ticks since that animation's
// previous step (at most kMaxTicksPerStep) times the rotor speed before this step changes it.
// `clock` is the calling animation's own clock memory; on its first step it takes its first
// reading, so that step turns the rotors by the ticks between two readings in a row.
GLdouble rotorTurnOfStep(AnimationClock& clock) {
  if (!clock.set) {
    clock.set = true;
    clock.last = flightMilliseconds();
  }
  Milliseconds& oldTime = clock.last;
  const Milliseconds newTime = flightMilliseconds();
  // The difference is taken in 64 bits, which no run of the program can overflow; only the
  // capped count, at most kMaxTicksPerStep, is narrowed to the int the speeds were tuned with.
  const Milliseconds elapsed = newTime - oldTime;
  const int time = elapsed > kMaxTicksPerStep ? kMaxTicksPerStep : static_cast<int>(elapsed);
  oldTime = newTime;
  // The tick count is widened to float, and the float product kept as a double.
  const GLdouble theta = time * helispeed;
  return theta;
}

AnimationStep gAnimation = nullptr;
AnimationChanged gListener = nullptr;

}  // namespace

void setAnimation(AnimationStep step) {
  const AnimationStep before = gAnimation;
  gAnimation = step;
  if (gListener != nullptr) {
    gListener(before, step);
  }
}

AnimationStep installedAnimation() {
  return gAnimation;
}

void onAnimationChanged(AnimationChanged listener) {
  gListener = listener;
}

AnimationClocks animationClocks() {
  return gClocks;
}

void setAnimationClocks(const AnimationClocks& clocks) {
  gClocks = clocks;
}

void takeOffAnimation() {
  const GLdouble theta = rotorTurnOfStep(gClocks.takeOff);

  // helispeed is widened to double for the comparison and the growth, as the speeds were tuned.
  if (helispeed <= kSpinUpEndSpeed) {
    helispeed = helispeed + helispeed * kSpinUpGrowthPerStep;
    myWorld.animate(theta);
  } else {
    myWorld.animate(theta);
    myWorld.translate(0, kLiftStep, 0);
    height = height + kLiftStep;
    widenView(kClimbWideningPerStep);
    moveEyeWithHelicopter(0, kLiftStep, 0);
    setReferenceToHelicopter();
  }
  // 0.05 is not exact in single precision: 80 steps fall just short of 4, the 81st passes it.
  if (height >= kTakeOffHeight) {
    flight = true;
    setAnimation(flyingAnimation);
  }
  glutPostRedisplay();
}

void flyingAnimation() {
  const GLdouble theta = rotorTurnOfStep(gClocks.flying);

  myWorld.animate(theta);
  glutPostRedisplay();
}

void landingAnimation() {
  const GLdouble theta = rotorTurnOfStep(gClocks.landing);

  if (height >= 0) {
    // The rotors keep the flying speed until the helicopter is down.
    myWorld.animate(theta);
    myWorld.translate(0, -kLiftStep, 0);
    height = height - kLiftStep;
    moveEyeWithHelicopter(0, -kLiftStep, 0);
    setReferenceToHelicopter();
  } else {
    helispeed = helispeed - kSpinDownPerStep;
    myWorld.animate(theta);
  }
  if (helispeed <= 0) {
    helispeed = 0;
    height = 0;
    setAnimation(nullptr);
  }
  glutPostRedisplay();
}
