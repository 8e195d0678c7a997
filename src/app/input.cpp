// The input callbacks: the character keys, the arrow keys with their modifiers, and the left-button
// drag that orbits the eye.
#include <GL/glut.h>

#include "app/camera.h"
#include "app/helppanel.h"
#include "app/project_main.h"
#include "app/screenshot.h"
#include "app/sound.h"

namespace {

// A step of the helicopter within the flight limits; the eye follows only an accepted step, and
// the camera looks at the helicopter in any case (undoing a CTRL pan). True if accepted.
bool flyStep(GLdouble tx, GLdouble ty, GLdouble tz) {
  const bool accepted = myWorld.moveHelicopter(tx, ty, tz);
  if (accepted) {
    moveEyeWithHelicopter(tx, ty, tz);
  }
  setReferenceToHelicopter();
  return accepted;
}

// The zoom keys keep the field of view within 19..160 degrees; nothing else clamps it.
void clampFieldOfView() {
  if (vangle < kMinFieldOfView) {
    vangle = kMinFieldOfView;
  } else if (vangle > kMaxFieldOfView) {
    vangle = kMaxFieldOfView;
  }
}

bool isArrowKey(int key) {
  return key == GLUT_KEY_UP || key == GLUT_KEY_DOWN || key == GLUT_KEY_LEFT ||
         key == GLUT_KEY_RIGHT;
}

// CTRL and an arrow: the camera target moves, the helicopter does not.
void panTarget(int key) {
  switch (key) {
    case GLUT_KEY_UP:
      zref += kPanStep;
      break;
    case GLUT_KEY_DOWN:
      zref -= kPanStep;
      break;
    case GLUT_KEY_LEFT:
      xref += kPanStep;
      break;
    case GLUT_KEY_RIGHT:
      xref -= kPanStep;
      break;
  }
}

// SHIFT and an arrow while flying: climb, descend, or turn about the helicopter's own vertical
// axis with the eye turning along (by 0.7 of the request, so it lags the helicopter a little).
void climbOrTurn(int key) {
  switch (key) {
    case GLUT_KEY_UP:
      if (flyStep(0, kShiftClimbStep, 0)) {
        height += kShiftClimbStep;
      }
      break;
    case GLUT_KEY_DOWN:
      if (flyStep(0, -kShiftClimbStep, 0)) {
        height -= kShiftClimbStep;
      }
      break;
    case GLUT_KEY_LEFT:
      myWorld.modelRotate(1, -kShiftTurn);
      turnEyeAboutHelicopter(-kShiftEyeTurnRequest, 1);
      break;
    case GLUT_KEY_RIGHT:
      myWorld.modelRotate(1, kShiftTurn);
      turnEyeAboutHelicopter(kShiftEyeTurnRequest, 1);
      break;
  }
}

// An arrow without a modifier (or with one that means nothing alone) while flying: one step
// along the helicopter's nose or its side.
void flyAlong(int key) {
  switch (key) {
    case GLUT_KEY_UP:
      flyStep(0, 0, kFlyStep);
      break;
    case GLUT_KEY_DOWN:
      flyStep(0, 0, -kFlyStep);
      break;
    case GLUT_KEY_LEFT:
      flyStep(kFlyStep, 0, 0);
      break;
    case GLUT_KEY_RIGHT:
      flyStep(-kFlyStep, 0, 0);
      break;
  }
}
}  // namespace

void keyboardAction(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
    case 'c':
    case 'C':
      setReferenceToHelicopter();
      break;
    case 't':
    case 'T':
      // flight turns true only once the climb is done, so a take-off or a landing in progress
      // starts the take-off again from where the helicopter hangs.
      if (!flight) {
        setAnimation(takeOffAnimation);
        height = 0;
        helispeed = kTakeOffStartSpeed;
      }
      break;
    case 'l':
    case 'L':
      if (flight) {
        setAnimation(landingAnimation);
        flight = false;
      }
      break;
    case 'x':
    case 'X':
      vangle = vangle + kZoomStep;
      clampFieldOfView();
      break;
    case 'z':
    case 'Z':
      vangle = vangle - kZoomStep;
      clampFieldOfView();
      break;
    case 'f':
    case 'F':
      toggleFullScreen();
      break;
    case 'h':
    case 'H':
      toggleHelp();
      break;
    case 'p':
    case 'P':
      requestScreenshot();
      break;
    case 'm':
    case 'M':
      toggleMute();
      break;
    case kEscapeKey:
      quit();
      break;
    default:
      break;
  }
  glutPostRedisplay();
}

void processSpecialKeys(int key, int /*x*/, int /*y*/) {
  if (key == GLUT_KEY_F1) {
    toggleHelp();
  } else if (key == GLUT_KEY_F11) {
    toggleFullScreen();
  } else if (isArrowKey(key)) {
    // GLUT answers this only inside an input callback, for the event being delivered.
    const int mod = glutGetModifiers();
    if (mod == GLUT_ACTIVE_CTRL) {
      panTarget(key);
    } else if (!flight) {
      // On the ground, taking off or landing the arrows do nothing.
    } else if (mod == GLUT_ACTIVE_SHIFT) {
      climbOrTurn(key);
    } else {
      // No modifier, ALT, or SHIFT with CTRL: the plain move.
      flyAlong(key);
    }
  }
  glutPostRedisplay();
}

void mouseAction(int button, int state, int x, int y) {
  if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
    moving = 1;
    xBegin = x;
    yBegin = y;
  }
  if (button == GLUT_LEFT_BUTTON && state == GLUT_UP) {
    moving = 0;
  }
  glutPostRedisplay();
}

void mouseMotion(GLint x, GLint y) {
  if (moving == 0) {
    return;
  }
  // Only the direction of the pointer's motion counts, not its size.
  const GLdouble thetax = (x > xBegin) ? 1.0 : (x < xBegin) ? -1.0 : 0.0;
  const GLdouble thetay = (y > yBegin) ? 1.0 : (y < yBegin) ? -1.0 : 0.0;
  xBegin = x;
  yBegin = y;

  // Vertical pointer motion turns the eye about the line through the helicopter parallel to the
  // world x axis, then horizontal motion about the vertical one. The eye never goes underground.
  turnEyeAboutHelicopter(thetay * kDragTurnRequest, 0);
  if (yeye < kLowestEyeHeight) {
    yeye = kLowestEyeHeight;
  }
  myWorld.updateEye(xeye, yeye, zeye);

  turnEyeAboutHelicopter(thetax * kDragTurnRequest, 1);
  if (yeye < kLowestEyeHeight) {
    yeye = kLowestEyeHeight;
  }
  myWorld.updateEye(xeye, yeye, zeye);

  glutPostRedisplay();
}
