// The input callbacks: each finds its input in the table of controls and runs it. What stays
// here is what tells one input from another: a click from a drag, a press of the left button
// from its release.
#include "app/input/input.h"

#include <GL/glut.h>

#include <cstdlib>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/pause.h"
#include "app/flight/steps.h"
#include "app/input/controlruns.h"
#include "app/input/controls.h"
#include "app/input/dispatch.h"
#include "app/input/recorder.h"
#include "app/overlay/framecount.h"
#include "app/platform/window.h"
#include "app/project_main.h"

namespace {

const char* const kPausedWhileHiddenNotice = "Paused while the window was hidden: Space resumes";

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

void pauseIfStillCovered(int report) {
  // A replay under way does not pause for its window.
  if (report == gStatusReports && !replayInWindow()) {
    windowHiddenPauses();
  }
}

// A left press is a click, which ends the demo, unless the pointer goes farther than this from
// where it was pressed before the release: then it was a drag, which orbits the camera.
constexpr int kClickSlop = 4;  // pixels
bool gClickPending = false;
int gPressX = 0, gPressY = 0;

// True when some input of the table takes `key` only with certain modifiers: GLUT answers them
// only inside an input callback, for the event being delivered, so they are asked for no other.
bool takesModifiers(int key) {
  for (const Control& row : controls()) {
    for (const ControlInput& input : row.inputs) {
      if (input.device == InputDevice::kSpecialKey && input.code == key &&
          input.modifiers != ModifierRule::kAny) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void keyboardAction(unsigned char key, int x, int y) {
  const FoundControl found = findControl(InputDevice::kKey, key);
  if (found.row == nullptr) {
    runUnknownInput();
    return;
  }
  ControlPress press;
  press.x = x;
  press.y = y;
  runControl(*found.row, *found.input, press);
}

void processSpecialKeys(int key, int x, int y) {
  ControlPress press;
  press.modifiers = takesModifiers(key) ? glutGetModifiers() : 0;
  press.x = x;
  press.y = y;
  const FoundControl found = findControl(InputDevice::kSpecialKey, key, press.modifiers);
  if (found.row == nullptr) {
    runUnknownInput();
    return;
  }
  runControl(*found.row, *found.input, press);
}

void specialKeyReleased(int key, int /*x*/, int /*y*/) {
  // A replay's arrows are the recording's: a key the user lets go of (one held since before the
  // replay began) is none of them.
  if (replayInWindow()) {
    return;
  }
  if (heldKeys().down(key)) {
    heldKeys().release(key);
    recordRelease(key);
  }
}

void mouseAction(int button, int state, int x, int y) {
  if (button == GLUT_LEFT_BUTTON) {
    // The left button's press may start a drag, which orbits the camera while the demo flies; a
    // click ends the demo, once it is let go.
    if (state == GLUT_DOWN) {
      gClickPending = true;
      gPressX = x;
      gPressY = y;
      moving = 1;
      xBegin = x;
      yBegin = y;
    } else {
      moving = 0;
      if (gClickPending) {
        gClickPending = false;
        runUnknownInput();
        return;
      }
    }
    glutPostRedisplay();
    return;
  }
  // A wheel notch comes as a press and a release; the press is its input.
  if (state == GLUT_DOWN) {
    const FoundControl found = findControl(InputDevice::kMouseButton, button);
    if (found.row == nullptr) {
      runUnknownInput();
      return;
    }
    ControlPress press;
    press.x = x;
    press.y = y;
    runControl(*found.row, *found.input, press);
    return;
  }
  glutPostRedisplay();
}

void mouseMotion(GLint x, GLint y) {
  if (gClickPending && (std::abs(x - gPressX) > kClickSlop || std::abs(y - gPressY) > kClickSlop)) {
    gClickPending = false;
  }
  if (moving == 0) {
    return;
  }
  const FoundControl found = findControl(InputDevice::kDrag, 0);
  if (found.row == nullptr) {
    return;
  }
  ControlPress press;
  press.x = x;
  press.y = y;
  press.fromX = xBegin;
  press.fromY = yBegin;
  runControl(*found.row, *found.input, press);
}

void windowHiddenPauses() {
  if (pauseWhileHidden()) {
    recordWindowHidden();
    flightChanged();
  }
}

void windowShownAgain() {
  if (shownAgain()) {
    recordWindowShown();
    // Shown again: still paused, until Space.
    say(kPausedWhileHiddenNotice);
    glutPostRedisplay();
  }
}

void windowStatus(int state) {
  gStatusReports++;
  // A frame drawn since the window was last reported visible has been seen.
  gSeen = gSeen || (gReportedVisible && framesDrawn() > gFramesWhenReportedVisible);
  gReportedVisible = state == GLUT_FULLY_RETAINED || state == GLUT_PARTIALLY_RETAINED;
  gFramesWhenReportedVisible = framesDrawn();
  // A replay plays on whatever becomes of its window, as a film does: only Space pauses it.
  if (replayInWindow()) {
    return;
  }
  if (state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED) {
    if (windowIconified()) {
      windowHiddenPauses();
    } else if (state == GLUT_FULLY_COVERED && gSeen && !paused()) {
      glutTimerFunc(kCoveredPauseDelay, pauseIfStillCovered, gStatusReports);
    }
  } else {
    windowShownAgain();
  }
}

void menuStatus(int status, int /*x*/, int /*y*/) {
  if (status == GLUT_MENU_IN_USE) {
    // Opening the menu takes over, as a click does.
    takeOverFromReplay();
    takeControlsFromDemo();
    menuOpened();
  } else {
    menuClosed();
  }
}
