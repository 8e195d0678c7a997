// What the arrow keys do, pressed once or held: the camera target's pan, the climb and the turn,
// and the moves along the helicopter's axes, with the rules of when each may happen. A press and
// a step of a hold differ only in their amounts.
#include "app/flight/arrows.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/CNoticeBoard.h"
#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/camera.h"
#include "app/platform/clock.h"
#include "app/project_main.h"

const ArrowAmounts kArrowPress = {kFlyStep, kShiftClimbStep, kShiftTurn, kShiftEyeTurnRequest,
                                  kPanStep};

// A step of a hold is a kStepsPerSecond-th of a second at the held speeds; the eye's share of the
// turn is the press's.
const ArrowAmounts kArrowHeldStep = {
    kHeldFlySpeed / kStepsPerSecond, kHeldClimbSpeed / kStepsPerSecond,
    kHeldTurnSpeed / kStepsPerSecond,
    kHeldTurnSpeed / kStepsPerSecond*(kShiftEyeTurnRequest / kShiftTurn),
    static_cast<GLfloat>(kHeldPanSpeed / kStepsPerSecond)};

namespace {

// Each held arrow moves in this order within a step.
constexpr int kArrowKeys[] = {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT};

// The answers in the window to an arrow that does nothing: not flying, or at a flight limit.
const char* const kArrowGroundedNotice = "On the ground: t takes off first";
const char* const kArrowTakingOffNotice = "Taking off: the arrows fly once it flies";
const char* const kArrowLandingNotice = "Landing: t takes off again";

void say(const std::string& notice) {
  NoticeBoard::post(notice, millisecondClock());
}

// Which limit the refused step (tx, ty, tz) along the helicopter's axes would have crossed.
void sayWhichLimit(GLdouble tx, GLdouble ty, GLdouble tz) {
  const World::Position at = myWorld.helicopterPosition();
  GLdouble to[4] = {at.x, at.y, at.z, 0};
  myWorld.translateEye(to, tx, ty, tz);
  char notice[80];
  if (std::sqrt(to[0] * to[0] + to[2] * to[2]) >= World::kMaxHorizontalDistance) {
    std::snprintf(notice, sizeof notice, "Range limit: %.0f units from the middle",
                  static_cast<double>(World::kMaxHorizontalDistance));
  } else {
    std::snprintf(notice, sizeof notice, "Height limit: between %.0f and %.0f", World::kMinHeight,
                  World::kMaxHeight);
  }
  say(notice);
}

// A step of the helicopter within the flight limits; the eye follows only an accepted step, and
// the camera looks at the helicopter in any case (undoing a CTRL pan). True if accepted; a refused
// step says which limit it met.
bool flyStep(GLdouble tx, GLdouble ty, GLdouble tz) {
  const bool accepted = myWorld.moveHelicopter(tx, ty, tz);
  if (accepted) {
    moveEyeWithHelicopter(tx, ty, tz);
  } else {
    sayWhichLimit(tx, ty, tz);
  }
  setReferenceToHelicopter();
  return accepted;
}

// An arrow while the helicopter does not fly.
void sayWhyNotFlying() {
  switch (FlightState::phase()) {
    case FlightPhase::Grounded:
      say(kArrowGroundedNotice);
      break;
    case FlightPhase::TakingOff:
      say(kArrowTakingOffNotice);
      break;
    case FlightPhase::Landing:
      say(kArrowLandingNotice);
      break;
    case FlightPhase::Flying:
      break;
  }
}

// CTRL and an arrow: the camera target moves, the helicopter does not.
void panTarget(int key, GLfloat pan) {
  switch (key) {
    case GLUT_KEY_UP:
      moveTarget(2, pan);
      break;
    case GLUT_KEY_DOWN:
      moveTarget(2, -pan);
      break;
    case GLUT_KEY_LEFT:
      moveTarget(0, pan);
      break;
    case GLUT_KEY_RIGHT:
      moveTarget(0, -pan);
      break;
  }
}

// SHIFT and an arrow while flying: climb, descend, or turn about the helicopter's own vertical
// axis with the eye turning along (by 0.7 of the request, so it lags the helicopter a little).
void climbOrTurn(int key, const ArrowAmounts& a) {
  switch (key) {
    case GLUT_KEY_UP:
      if (flyStep(0, a.climb, 0)) {
        FlightState::climbed(a.climb);
      }
      break;
    case GLUT_KEY_DOWN:
      if (flyStep(0, -a.climb, 0)) {
        FlightState::climbed(-a.climb);
      }
      break;
    case GLUT_KEY_LEFT:
      myWorld.modelRotate(1, -a.turn);
      turnEyeAboutHelicopter(-a.eyeTurnRequest, 1);
      break;
    case GLUT_KEY_RIGHT:
      myWorld.modelRotate(1, a.turn);
      turnEyeAboutHelicopter(a.eyeTurnRequest, 1);
      break;
  }
}

// An arrow without a modifier (or with one that means nothing alone) while flying: a step along
// the helicopter's nose or its side.
void flyAlong(int key, GLdouble distance) {
  switch (key) {
    case GLUT_KEY_UP:
      flyStep(0, 0, distance);
      break;
    case GLUT_KEY_DOWN:
      flyStep(0, 0, -distance);
      break;
    case GLUT_KEY_LEFT:
      flyStep(distance, 0, 0);
      break;
    case GLUT_KEY_RIGHT:
      flyStep(-distance, 0, 0);
      break;
  }
}

}  // namespace

void arrowAction(int key, int modifiers, const ArrowAmounts& amounts) {
  if (modifiers == GLUT_ACTIVE_CTRL) {
    panTarget(key, amounts.pan);
  } else if (FlightState::phase() != FlightPhase::Flying) {
    // On the ground, taking off or landing the arrows do nothing but say why.
    sayWhyNotFlying();
  } else if (modifiers == GLUT_ACTIVE_SHIFT) {
    climbOrTurn(key, amounts);
  } else {
    // No modifier, ALT, or SHIFT with CTRL: the plain move.
    flyAlong(key, amounts.fly);
  }
}

void arrowShare(int key, int modifiers, double share) {
  const ArrowAmounts& full = kArrowHeldStep;
  const ArrowAmounts scaled = {full.fly * share, full.climb * share, full.turn * share,
                               full.eyeTurnRequest * share, static_cast<GLfloat>(full.pan * share)};
  arrowAction(key, modifiers, scaled);
}

void heldMotionStep(const HeldKeys& keys) {
  bool moved = false;
  for (int key : kArrowKeys) {
    if (keys.moving(key)) {
      arrowAction(key, keys.modifiers(), kArrowHeldStep);
      moved = true;
    }
  }
  if (moved) {
    glutPostRedisplay();
  }
}
