// The flight animations: take-off, flying and landing, one step per call, the rotors turning by
// the clock time since each animation's own previous step.
#include <GL/glut.h>

#include <chrono>

#include "app/camera.h"
#include "app/project_main.h"

namespace {

// The rotor turn of one animation step, in degrees: the clock ticks since that animation's
// previous step (at most kMaxTicksPerStep) times the rotor speed before this step changes it.
// oldTime and newTime are the calling animation's own clock memories.
GLdouble rotorTurnOfStep(int& oldTime, int& newTime) {
  newTime = millisecondClock();
  int time = newTime - oldTime;
  if (time > kMaxTicksPerStep) {
    time = kMaxTicksPerStep;
  }
  oldTime = newTime;
  // The tick count is widened to float, and the float product kept as a double.
  const GLdouble theta = time * helispeed;
  return theta;
}
}  // namespace

int millisecondClock() {
  using std::chrono::steady_clock;
  static const steady_clock::time_point origin = steady_clock::now();
  // An int holds 24 days of milliseconds, far beyond any session.
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - origin).count());
}

void takeOffAnimation() {
  static int oldTime = millisecondClock();
  static int newTime = oldTime;
  const GLdouble theta = rotorTurnOfStep(oldTime, newTime);

  // helispeed is widened to double for the comparison and the growth, as the speeds were tuned.
  if (helispeed <= kSpinUpEndSpeed) {
    helispeed = helispeed + helispeed * kSpinUpGrowthPerStep;
    myWorld.animate(theta);
  } else {
    myWorld.animate(theta);
    myWorld.translate(0, kLiftStep, 0);
    height = height + kLiftStep;
    vangle = vangle + kClimbWideningPerStep;
    moveEyeWithHelicopter(0, kLiftStep, 0);
    setReferenceToHelicopter();
  }
  // 0.05 is not exact in single precision: 80 steps fall just short of 4, the 81st passes it.
  if (height >= kTakeOffHeight) {
    setAnimation(flyingAnimation);
    flight = true;
  }
  glutPostRedisplay();
}

void flyingAnimation() {
  static int oldTime = millisecondClock();
  static int newTime = oldTime;
  const GLdouble theta = rotorTurnOfStep(oldTime, newTime);

  myWorld.animate(theta);
  glutPostRedisplay();
}

void landingAnimation() {
  static int oldTime = millisecondClock();
  static int newTime = oldTime;
  const GLdouble theta = rotorTurnOfStep(oldTime, newTime);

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
    setAnimation(nullptr);
    helispeed = 0;
    height = 0;
  }
  glutPostRedisplay();
}
