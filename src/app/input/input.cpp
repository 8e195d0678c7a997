// The input callbacks: the character keys, the arrow keys with their modifiers, held arrows, and
// the left-button drag that orbits the eye; the pause, and the short answers in the window to a key
// that does nothing now.
#include "app/input/input.h"

#include <GL/glut.h>

#include <cstdlib>

#include "app/CNoticeBoard.h"
#include "app/flight/CDemoFlight.h"
#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/arrows.h"
#include "app/flight/camera.h"
#include "app/flight/steps.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/framecount.h"
#include "app/overlay/helppanel.h"
#include "app/platform/clock.h"
#include "app/platform/screenshot.h"
#include "app/platform/sound.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "scene/CShadow.h"

namespace {

// The answers in the window, beside what the keys do.
const char* const kPausedNotice = "Paused: Space resumes";
const char* const kResumedNotice = "Resumed";
const char* const kPausedWhileHiddenNotice = "Paused while the window was hidden: Space resumes";
const char* const kFlyingAlreadyNotice = "Flying already: l lands";
const char* const kLandGroundedNotice = "On the ground: t takes off";
const char* const kLandTakingOffNotice = "Taking off: l lands once it flies";
const char* const kLandLandingNotice = "Landing already";
const char* const kMutedNotice = "Rotor sound muted";
const char* const kUnmutedNotice = "Rotor sound unmuted";

void say(const char* notice) {
  NoticeBoard::post(notice, millisecondClock());
}

// `l` in a phase that cannot land.
void sayWhyNoLanding() {
  switch (FlightState::phase()) {
    case FlightPhase::Grounded:
      say(kLandGroundedNotice);
      break;
    case FlightPhase::TakingOff:
      say(kLandTakingOffNotice);
      break;
    case FlightPhase::Landing:
      say(kLandLandingNotice);
      break;
    case FlightPhase::Flying:
      break;
  }
}

// The keys that fly the helicopter (t, l, and an arrow without CTRL alone): while paused they do
// nothing but say so. The camera's keys and the drag stay free.
bool fliesKey(unsigned char key) {
  return key == 't' || key == 'T' || key == 'l' || key == 'L';
}
bool fliesArrow(int modifiers) {
  return modifiers != GLUT_ACTIVE_CTRL;
}

// The keys that only look or say (the panel, the status line, the sound, a screenshot, full
// screen, the zoom, the shadow, the pause): they act while the demo flies without ending it.
bool onlyLooks(unsigned char key) {
  switch (key) {
    case 'h':
    case 'H':
    case 's':
    case 'S':
    case 'i':
    case 'I':
    case 'm':
    case 'M':
    case 'p':
    case 'P':
    case 'f':
    case 'F':
    case 'x':
    case 'X':
    case 'z':
    case 'Z':
    case kPauseKey:
      return true;
    default:
      return false;
  }
}
bool onlyLooksSpecial(int key) {
  return key == GLUT_KEY_F1 || key == GLUT_KEY_F11;
}

// The pause came from the window being hidden: shown again, the window says why it stands still.
bool gPausedByHiding = false;

// A window manager reports the window wholly covered for a moment as it maps it over other
// windows, restacks it or takes it into a frame of its own, and at once visible again; so a
// window reported covered pauses the program only once it has stayed covered this long, and only
// once the user has seen it (a frame drawn while it was reported visible). Iconified, it pauses
// at once.
constexpr unsigned int kCoveredPauseDelay = 2000;  // milliseconds
// Each report of the window's status counts one up: the delay's timer pauses only when no other
// report has come since it was armed.
int gStatusReports = 0;
bool gReportedVisible = false;
long gFramesWhenReportedVisible = 0;
bool gSeen = false;

void pauseByHiding() {
  if (!paused()) {
    setPaused(true);
    gPausedByHiding = true;
  }
}

void pauseIfStillCovered(int report) {
  if (report == gStatusReports) {
    pauseByHiding();
  }
}

// A left press is a click, which ends the demo, unless the pointer goes farther than this from
// where it was pressed before the release: then it was a drag, which orbits the camera.
constexpr int kClickSlop = 4;  // pixels
bool gClickPending = false;
int gPressX = 0, gPressY = 0;

}  // namespace

void keyboardAction(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
    case 'c':
    case 'C':
      setReferenceToHelicopter();
      break;
    case 't':
    case 'T':
      if (paused()) {
        say(kPausedNotice);
      } else if (!FlightState::startTakeOff()) {
        say(kFlyingAlreadyNotice);
      }
      break;
    case 'l':
    case 'L':
      if (paused()) {
        say(kPausedNotice);
      } else if (!FlightState::startLanding()) {
        sayWhyNoLanding();
      }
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
      say(soundMuted() ? kMutedNotice : kUnmutedNotice);
      break;
    case kPauseKey:
      togglePause();
      gPausedByHiding = false;
      say(paused() ? kPausedNotice : kResumedNotice);
      break;
    case 's':
    case 'S':
      Shadow::toggle();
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
    const int modifiers = glutGetModifiers();
    if (paused() && fliesArrow(modifiers)) {
      say(kPausedNotice);
    } else {
      arrowAction(key, modifiers, kArrowPress);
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
  // A key that flies does nothing while paused, the demo's flight included.
  if (!onlyLooks(key) && !(paused() && fliesKey(key))) {
    demoFlight().stop();
  }
  keyboardAction(key, x, y);
}

void specialKeyPressed(int key, int x, int y) {
  const bool arrow = HeldKeys::isArrow(key);
  const bool pausedArrow = arrow && paused() && fliesArrow(glutGetModifiers());
  if (!onlyLooksSpecial(key) && !pausedArrow) {
    demoFlight().stop();
  }
  if (arrow && !pausedArrow) {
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
  if (button == GLUT_LEFT_BUTTON) {
    // A drag orbits the camera while the demo flies; a click ends the demo, once it is let go.
    if (state == GLUT_DOWN) {
      gClickPending = true;
      gPressX = x;
      gPressY = y;
    } else if (gClickPending) {
      gClickPending = false;
      demoFlight().stop();
    }
  } else if (state == GLUT_DOWN && button != kWheelForwardButton && button != kWheelBackButton) {
    demoFlight().stop();
  }
  mouseAction(button, state, x, y);
}

void pointerMoved(int x, int y) {
  if (gClickPending && (std::abs(x - gPressX) > kClickSlop || std::abs(y - gPressY) > kClickSlop)) {
    gClickPending = false;
  }
  mouseMotion(x, y);
}

void windowStatus(int state) {
  gStatusReports++;
  // A frame drawn since the window was last reported visible has been seen.
  gSeen = gSeen || (gReportedVisible && framesDrawn() > gFramesWhenReportedVisible);
  gReportedVisible = state == GLUT_FULLY_RETAINED || state == GLUT_PARTIALLY_RETAINED;
  gFramesWhenReportedVisible = framesDrawn();
  if (state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED) {
    if (windowIconified()) {
      pauseByHiding();
    } else if (state == GLUT_FULLY_COVERED && gSeen && !paused()) {
      glutTimerFunc(kCoveredPauseDelay, pauseIfStillCovered, gStatusReports);
    }
  } else if (gPausedByHiding) {
    // Shown again: still paused, until Space.
    gPausedByHiding = false;
    say(kPausedWhileHiddenNotice);
    glutPostRedisplay();
  }
}

void menuStatus(int status, int /*x*/, int /*y*/) {
  if (status == GLUT_MENU_IN_USE) {
    demoFlight().stop();
    menuOpened();
  } else {
    menuClosed();
  }
}
