// The sticks' motion: each share becomes the held arrow's step scaled by it, so every rule of the
// arrows holds for the sticks too.
#include "app/flight/padmotion.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>

#include "app/flight/arrows.h"
#include "app/platform/CGamepads.h"

namespace {

// One held step of `positive` (for a share above 0) or `negative` (below), with `modifiers`, at
// the share's size of the held step. True if the share asked for motion.
bool shareStep(double share, int positive, int negative, int modifiers) {
  if (share == 0) {
    return false;
  }
  const double s = std::abs(share);
  const ArrowAmounts& full = kArrowHeldStep;
  const ArrowAmounts scaled = {full.fly * s, full.climb * s, full.turn * s, full.eyeTurnRequest * s,
                               static_cast<GLfloat>(full.pan * s)};
  arrowAction(share > 0 ? positive : negative, modifiers, scaled);
  return true;
}

}  // namespace

bool padMotionStep(const PadSticks& sticks) {
  const double climb =
      std::max(-1.0, std::min(1.0, sticks.rightY + sticks.rightTrigger - sticks.leftTrigger));
  bool asked = false;
  // Along the nose, then across, then the turn and the climb.
  asked |= shareStep(sticks.leftY, GLUT_KEY_UP, GLUT_KEY_DOWN, 0);
  asked |= shareStep(sticks.leftX, GLUT_KEY_RIGHT, GLUT_KEY_LEFT, 0);
  asked |= shareStep(sticks.rightX, GLUT_KEY_RIGHT, GLUT_KEY_LEFT, GLUT_ACTIVE_SHIFT);
  asked |= shareStep(climb, GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_ACTIVE_SHIFT);
  if (asked) {
    glutPostRedisplay();
  }
  return asked;
}
