#include "app/input/controlruns.h"

#include <GL/glut.h>

#include "app/CNoticeBoard.h"
#include "app/flight/CFlightState.h"
#include "app/flight/arrows.h"
#include "app/flight/camera.h"
#include "app/flight/pause.h"
#include "app/input/recorder.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/clock.h"
#include "app/platform/screenshot.h"
#include "app/platform/sound.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "scene/CShadow.h"

namespace {

// The answers in the window, beside what the controls do.
const char* const kFlyingAlreadyNotice = "Flying already: l lands";
const char* const kLandGroundedNotice = "On the ground: t takes off";
const char* const kLandTakingOffNotice = "Taking off: l lands once it flies";
const char* const kLandLandingNotice = "Landing already";
const char* const kMutedNotice = "Rotor sound muted";
const char* const kUnmutedNotice = "Rotor sound unmuted";

// A stick's share: the held arrow's step in proportion, the arrow `argument` for a share above 0
// and the opposite one below.
int oppositeArrow(int arrow) {
  switch (arrow) {
    case GLUT_KEY_UP:
      return GLUT_KEY_DOWN;
    case GLUT_KEY_DOWN:
      return GLUT_KEY_UP;
    case GLUT_KEY_LEFT:
      return GLUT_KEY_RIGHT;
    default:
      return GLUT_KEY_LEFT;
  }
}
void stickShare(const ControlInput& input, const ControlPress& press, int modifiers) {
  const int arrow = press.share > 0 ? input.argument : oppositeArrow(input.argument);
  arrowShare(arrow, modifiers, press.share > 0 ? press.share : -press.share);
}

}  // namespace

const char* const kPausedNotice = "Paused: Space resumes";
const char* const kResumedNotice = "Resumed";

void say(const char* notice) {
  NoticeBoard::post(notice, millisecondClock());
}

namespace controlruns {

void takeOff(const ControlInput&, const ControlPress&) {
  if (!FlightState::startTakeOff()) {
    say(kFlyingAlreadyNotice);
  }
}

void land(const ControlInput&, const ControlPress&) {
  if (FlightState::startLanding()) {
    return;
  }
  // A phase that cannot land says why.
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

// An arrow pressed, with the modifiers of its event: a whole step of what the arrow does.
void arrowPressed(const ControlInput& input, const ControlPress& press) {
  arrowAction(input.code, press.modifiers, kArrowPress);
}

// CTRL and an arrow: the camera's target moves, by the same rules.
void arrowPans(const ControlInput& input, const ControlPress& press) {
  arrowAction(input.code, press.modifiers, kArrowPress);
}

void stickFlies(const ControlInput& input, const ControlPress& press) {
  stickShare(input, press, 0);
}
void stickTurnsOrClimbs(const ControlInput& input, const ControlPress& press) {
  stickShare(input, press, GLUT_ACTIVE_SHIFT);
}

void aimCamera(const ControlInput&, const ControlPress&) {
  setReferenceToHelicopter();
}

// `argument` is +1 to widen the view, -1 to narrow it.
void zoomView(const ControlInput& input, const ControlPress&) {
  zoom(input.argument * kZoomStep);
}

// One motion event of a left drag, from where the pointer was to where it is: only the direction
// of the pointer's motion counts, not its size.
void orbit(const ControlInput&, const ControlPress& press) {
  const GLdouble thetax = (press.x > press.fromX) ? 1.0 : (press.x < press.fromX) ? -1.0 : 0.0;
  const GLdouble thetay = (press.y > press.fromY) ? 1.0 : (press.y < press.fromY) ? -1.0 : 0.0;
  xBegin = press.x;
  yBegin = press.y;
  orbitEye(thetax, thetay);
}

void resetFlight(const ControlInput&, const ControlPress&) {
  FlightState::reset();
}
void switchLights(const ControlInput&, const ControlPress&) {
  myWorld.switchLighting(myWorld.lightsOn == 0);
}
void fullScreen(const ControlInput&, const ControlPress&) {
  toggleFullScreen();
}
void screenshot(const ControlInput&, const ControlPress&) {
  requestScreenshot();
}
void saveFlight(const ControlInput&, const ControlPress&) {
  saveRecordedFlight();
}
void help(const ControlInput&, const ControlPress&) {
  toggleHelp();
}
void statusLine(const ControlInput&, const ControlPress&) {
  StatusLine::toggle();
}
void mute(const ControlInput&, const ControlPress&) {
  toggleMute();
  say(soundMuted() ? kMutedNotice : kUnmutedNotice);
}
void shadow(const ControlInput&, const ControlPress&) {
  Shadow::toggle();
}
void pause(const ControlInput&, const ControlPress&) {
  togglePause();
  say(paused() ? kPausedNotice : kResumedNotice);
}
void quitProgram(const ControlInput&, const ControlPress&) {
  quit();
}

}  // namespace controlruns
