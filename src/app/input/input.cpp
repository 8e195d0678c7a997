// The input callbacks: the character keys, the arrow keys with their modifiers, held arrows, and
// the left-button drag that orbits the eye.
#include "app/input/input.h"

#include <GL/glut.h>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/arrows.h"
#include "app/flight/camera.h"
#include "app/flight/steps.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/screenshot.h"
#include "app/platform/sound.h"
#include "app/platform/window.h"
#include "app/project_main.h"

void keyboardAction(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
    case 'c':
    case 'C':
      setReferenceToHelicopter();
      break;
    case 't':
    case 'T':
      FlightState::startTakeOff();
      break;
    case 'l':
    case 'L':
      FlightState::startLanding();
      break;
    case 'x':
    case 'X':
      zoom(kZoomStep);
      break;
    case 'z':
    case 'Z':
      zoom(-kZoomStep);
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
    case 'i':
    case 'I':
      StatusLine::toggle();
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
  } else if (HeldKeys::isArrow(key)) {
    // GLUT answers this only inside an input callback, for the event being delivered.
    arrowAction(key, glutGetModifiers(), kArrowPress);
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
  // A wheel notch comes as a press and a release; the press zooms, as z and x do.
  if (button == kWheelForwardButton && state == GLUT_DOWN) {
    zoom(-kZoomStep);
  }
  if (button == kWheelBackButton && state == GLUT_DOWN) {
    zoom(kZoomStep);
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
  orbitEye(thetax, thetay);
  glutPostRedisplay();
}

void keyPressed(unsigned char key, int x, int y) {
  demoFlight().stop();
  keyboardAction(key, x, y);
}

void specialKeyPressed(int key, int x, int y) {
  demoFlight().stop();
  if (HeldKeys::isArrow(key)) {
    if (!heldKeys().press(key)) {
      // The keyboard's auto-repeat: the hold moves the helicopter, the repeats add nothing.
      return;
    }
    // The press acts at once; the steps carry the hold on after the delay.
    heldKeys().setModifiers(glutGetModifiers());
    wakeSteps();
  }
  processSpecialKeys(key, x, y);
}

void specialKeyReleased(int key, int /*x*/, int /*y*/) {
  heldKeys().release(key);
}

void mouseButton(int button, int state, int x, int y) {
  if (state == GLUT_DOWN) {
    demoFlight().stop();
  }
  mouseAction(button, state, x, y);
}

void menuStatus(int status, int /*x*/, int /*y*/) {
  if (status == GLUT_MENU_IN_USE) {
    demoFlight().stop();
  }
}
