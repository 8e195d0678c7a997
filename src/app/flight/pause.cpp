/*
 * Keeps one pause reason, from which paused() is derived, and holds or releases the flight clock
 * and asks for a redraw as pauses begin and end.
 */
#include "app/flight/pause.h"

#include <GL/glut.h>

#include "app/flight/flightclock.h"

namespace {

PauseReason gReason = PauseReason::kNone;

void pauseFor(PauseReason reason) {
  gReason = reason;
  holdFlightClock();
  glutPostRedisplay();
}

}  // namespace

bool paused() {
  return gReason != PauseReason::kNone;
}

PauseReason pauseReason() {
  return gReason;
}

void togglePause() {
  setPaused(!paused());
}

void setPaused(bool pause) {
  // A repeated request keeps the reason: asking again while kHidden does not make it kAsked.
  if (pause == paused()) {
    return;
  }
  if (pause) {
    pauseFor(PauseReason::kAsked);
  } else {
    gReason = PauseReason::kNone;
    releaseFlightClock();
    glutPostRedisplay();
  }
}

bool pauseWhileHidden() {
  if (paused()) {
    return false;
  }
  pauseFor(PauseReason::kHidden);
  return true;
}

bool shownAgain() {
  if (gReason != PauseReason::kHidden) {
    return false;
  }
  // The clock is held already, so only the reason changes.
  gReason = PauseReason::kAsked;
  return true;
}

void restorePause(PauseReason reason) {
  if (reason == PauseReason::kNone) {
    setPaused(false);
  } else {
    pauseFor(reason);
  }
}
