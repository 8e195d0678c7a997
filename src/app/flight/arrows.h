// What the arrow keys do, pressed once or held, with the amounts of a press and of one step of a
// hold, and the rules of when each may happen.
#ifndef HOVERDRIFT_APP_FLIGHT_ARROWS_H
#define HOVERDRIFT_APP_FLIGHT_ARROWS_H

#include <GL/gl.h>

#include "app/flight/animations.h"

class HeldKeys;

// Arrow keys while flying.
constexpr GLdouble kFlyStep = 1.0;              // world units along the helicopter's own axes
constexpr GLdouble kShiftClimbStep = 0.05;      // world units up or down with SHIFT
constexpr GLdouble kShiftTurn = 3.0;            // degrees the helicopter turns with SHIFT
constexpr GLdouble kShiftEyeTurnRequest = 4.0;  // rotateEye angle; the eye turns 0.7 of it
constexpr GLfloat kPanStep = 1.0f;              // world units the target moves with CTRL

// Arrow keys held down: after the hold delay (about X's own) they go on moving every animation
// step, at the speed a default X desktop's auto-repeat of 25 presses a second gave: the same on
// every machine, whatever its repeat rate or frame rate.
constexpr double kHoldDelaySeconds = 0.5;  // seconds an arrow is held before it moves every step
constexpr int kHoldDelaySteps = 30;        // kHoldDelaySeconds in animation steps
static_assert(kHoldDelaySteps == kHoldDelaySeconds * kStepsPerSecond,
              "the hold delay in steps follows the delay in seconds");
constexpr double kHeldFlySpeed = 25.0;    // world units per second along the helicopter's axes
constexpr double kHeldClimbSpeed = 1.25;  // world units per second up or down with SHIFT
constexpr double kHeldTurnSpeed = 75.0;   // degrees per second the helicopter turns with SHIFT
constexpr double kHeldPanSpeed = 25.0;    // world units per second the target moves with CTRL

// What one arrow does once: a press, or one step of a hold. The eye turns 0.7 of eyeTurnRequest
// (rotateEye's angle) as the helicopter turns by `turn`.
struct ArrowAmounts {
  GLdouble fly;             // world units along the helicopter's own axes
  GLdouble climb;           // world units up or down with SHIFT
  GLdouble turn;            // degrees the helicopter turns with SHIFT
  GLdouble eyeTurnRequest;  // rotateEye angle that goes with the turn
  GLfloat pan;              // world units the target moves with CTRL
};
// A press does a whole unit; a step of a hold does a 1 / kStepsPerSecond share of the speeds.
extern const ArrowAmounts kArrowPress;
extern const ArrowAmounts kArrowHeldStep;

// One arrow's action with the modifiers `modifiers` (GLUT_ACTIVE_* bits): CTRL alone pans the
// target at any time; otherwise only while flying, SHIFT alone climbs, descends or turns, and
// anything else moves along the helicopter's axes, within the flight limits. An arrow that does
// nothing, as the helicopter does not fly or a limit stops it, says why in the window
// (app/CNoticeBoard.h).
void arrowAction(int key, int modifiers, const ArrowAmounts& amounts);

// A share (0 .. 1) of one held step of `key` with `modifiers`, through arrowAction: a stick pushed
// that far, so that every rule of the arrows holds for it, and one pushed all the way moves as
// fast as the held arrow does.
void arrowShare(int key, int modifiers, double share);

// Each arrow of `keys` held past the hold delay does its step of motion, with the modifiers held
// now.
void heldMotionStep(const HeldKeys& keys);

#endif  // HOVERDRIFT_APP_FLIGHT_ARROWS_H
