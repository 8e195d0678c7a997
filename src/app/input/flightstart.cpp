/*
 * Copies the running flight into a FlightLog::Start and back. currentFlightStart and
 * restoreFlightStart go through the same parts in the same order, so a part added to one has to be
 * added to the other. Small helpers between them convert what the two sides hold in different
 * forms, such as matrices and animation steps. No flight state is kept here. unreachableStart is
 * to be asked before restoreFlightStart, which checks nothing itself.
 */
#include "app/input/flightstart.h"

#include <GL/glut.h>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/animations.h"
#include "app/flight/camera.h"
#include "app/flight/pause.h"
#include "app/flight/steps.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/project_main.h"
#include "scene/CShadow.h"

namespace {

using Start = FlightLog::Start;

// Modifier bits pass between HeldKeys and the recording as a plain int, with no translation, so
// the two sets of values must be equal.
static_assert(FlightLog::kShift == GLUT_ACTIVE_SHIFT && FlightLog::kCtrl == GLUT_ACTIVE_CTRL &&
                  FlightLog::kAlt == GLUT_ACTIVE_ALT,
              "a recording's modifiers are GLUT's");
// Stages are cast by number in both directions. Without this check, reordering either enum would
// still compile and a replay would resume in another stage.
static_assert(static_cast<int>(FlightLog::DemoStage::kResting) ==
                      static_cast<int>(DemoFlight::Stage::Resting) &&
                  static_cast<int>(FlightLog::DemoStage::kTakingOff) ==
                      static_cast<int>(DemoFlight::Stage::TakingOff) &&
                  static_cast<int>(FlightLog::DemoStage::kTouring) ==
                      static_cast<int>(DemoFlight::Stage::Touring) &&
                  static_cast<int>(FlightLog::DemoStage::kLanding) ==
                      static_cast<int>(DemoFlight::Stage::Landing),
              "a recording's demo stages are the demo's");
static_assert(static_cast<int>(FlightLog::Pause::kNone) == static_cast<int>(PauseReason::kNone) &&
                  static_cast<int>(FlightLog::Pause::kAsked) ==
                      static_cast<int>(PauseReason::kAsked) &&
                  static_cast<int>(FlightLog::Pause::kHidden) ==
                      static_cast<int>(PauseReason::kHidden),
              "a recording's pauses are the pause's reasons");

// The arrows in the order a recording lists them.
constexpr int kArrowKeys[FlightLog::kArrows] = {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT,
                                                GLUT_KEY_RIGHT};

// Row by row: the element at row 2, column 3 comes from values[2 * 4 + 3], that is values[11].
// `values` must hold 16 doubles, and fromMatrix has to keep the same order.
void toMatrix(const double* values, Matrix& m) {
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      m.mat[r][c] = values[r * 4 + c];
    }
  }
}
void fromMatrix(const Matrix& m, double* values) {
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      values[r * 4 + c] = m.mat[r][c];
    }
  }
}

// A recording can't hold a function's address, so the step is named by comparison. A step that is
// none of these three, null included, becomes kNone, which stepOf turns back into null.
FlightLog::Animation animationOf(AnimationStep step) {
  if (step == takeOffAnimation) {
    return FlightLog::Animation::kTakeOff;
  }
  if (step == flyingAnimation) {
    return FlightLog::Animation::kFlying;
  }
  if (step == landingAnimation) {
    return FlightLog::Animation::kLanding;
  }
  return FlightLog::Animation::kNone;
}

AnimationStep stepOf(FlightLog::Animation animation) {
  switch (animation) {
    case FlightLog::Animation::kTakeOff:
      return takeOffAnimation;
    case FlightLog::Animation::kFlying:
      return flyingAnimation;
    case FlightLog::Animation::kLanding:
      return landingAnimation;
    case FlightLog::Animation::kNone:
      break;
  }
  return nullptr;
}

// Filled by position, so the order must follow DemoFlight::Saved: swapping the two leading flags
// would still compile. The check and the restore both use this, so what is tested is what is put
// back.
DemoFlight::Saved demoOf(const Start& s) {
  return {s.demoRunning, s.demoFirstRound, static_cast<DemoFlight::Stage>(s.demoStage),
          s.demoStageSteps, s.demoLeg};
}

}  // namespace

// The recorder calls this for each new part, also in the middle of a flight, so arrows held and a
// half-finished animation have to be caught too.
Start currentFlightStart(Milliseconds clock) {
  Start s;
  const CameraPlace camera = cameraPlace();
  for (int i = 0; i < 3; i++) {
    s.eye[i] = camera.eye[i];
    s.reference[i] = camera.reference[i];
    s.up[i] = camera.up[i];
  }
  s.fieldOfView = camera.fieldOfView;
  s.nearPlane = camera.nearPlane;
  s.farPlane = camera.farPlane;

  const World::State world = myWorld.state();
  fromMatrix(world.helicopter, s.helicopter);
  fromMatrix(world.mainRotor, s.mainRotor);
  fromMatrix(world.tailRotor, s.tailRotor);
  fromMatrix(world.lightMarker, s.lightMarker);
  for (int i = 0; i < 4; i++) {
    s.lightPosition[i] = world.lightPosition[i];
  }
  for (int i = 0; i < 3; i++) {
    s.worldEye[i] = world.eye[i];
    s.worldReference[i] = world.ref[i];
  }
  // Just the value 1 counts as on; restoring writes back 1 or 0.
  s.lightsOn = world.lightsOn == 1;

  const FlightState::Saved flightState = FlightState::saved();
  s.flying = flightState.flying;
  s.rotorSpeed = flightState.rotorSpeed;
  s.height = flightState.height;
  s.animation = animationOf(flightState.animation);

  // Later readings are recorded as differences from this one: after a clock of 5000, a reading of
  // 5016 is kept as 16.
  s.clock = clock;
  const AnimationClocks clocks = animationClocks();
  // The order take-off, flying, landing gives each clock its index in the recording;
  // restoreFlightStart must list them alike.
  const AnimationClock* each[FlightLog::kRotorClocks] = {&clocks.takeOff, &clocks.flying,
                                                         &clocks.landing};
  for (int i = 0; i < FlightLog::kRotorClocks; i++) {
    s.rotorClockSet[i] = each[i]->set;
    s.rotorClock[i] = each[i]->last;
  }

  const HeldKeys& keys = heldKeys();
  for (int i = 0; i < FlightLog::kArrows; i++) {
    // -1 marks an arrow that is up, because 0 is a valid count for one that is down.
    s.heldSteps[i] = keys.down(kArrowKeys[i]) ? keys.heldSteps(kArrowKeys[i]) : -1;
  }
  s.heldModifiers = keys.modifiers();

  const DemoFlight::Saved demo = demoFlight().saved();
  s.demoRunning = demo.running;
  s.demoFirstRound = demo.firstRound;
  s.demoStage = static_cast<FlightLog::DemoStage>(demo.stage);
  s.demoStageSteps = demo.stageSteps;
  s.demoLeg = demo.leg;

  s.pause = static_cast<FlightLog::Pause>(pauseReason());
  s.help = helpShown();
  s.statusLine = StatusLine::shown();
  s.shadow = Shadow::shown();
  return s;
}

std::string unreachableStart(const Start& start) {
  if (!DemoFlight::reachable(demoOf(start))) {
    return "demo: the demo's tour has no such leg or step";
  }
  return "";
}

void restoreFlightStart(const Start& s) {
  CameraPlace camera;
  for (int i = 0; i < 3; i++) {
    camera.eye[i] = s.eye[i];
    camera.reference[i] = s.reference[i];
    camera.up[i] = s.up[i];
  }
  camera.fieldOfView = s.fieldOfView;
  camera.nearPlane = s.nearPlane;
  camera.farPlane = s.farPlane;
  setCameraPlace(camera);

  World::State world;
  toMatrix(s.helicopter, world.helicopter);
  toMatrix(s.mainRotor, world.mainRotor);
  toMatrix(s.tailRotor, world.tailRotor);
  toMatrix(s.lightMarker, world.lightMarker);
  for (int i = 0; i < 4; i++) {
    world.lightPosition[i] = s.lightPosition[i];
  }
  for (int i = 0; i < 3; i++) {
    world.eye[i] = s.worldEye[i];
    world.ref[i] = s.worldReference[i];
  }
  world.lightsOn = s.lightsOn ? 1 : 0;
  myWorld.restoreState(world);
  // The state restored above holds the flag; this call switches the lighting in GL as well, hence
  // the need for the window's context.
  myWorld.switchLighting(s.lightsOn);

  FlightState::restore({s.flying, s.rotorSpeed, s.height, stepOf(s.animation)});
  AnimationClocks clocks;
  AnimationClock* each[FlightLog::kRotorClocks] = {&clocks.takeOff, &clocks.flying,
                                                   &clocks.landing};
  for (int i = 0; i < FlightLog::kRotorClocks; i++) {
    each[i]->set = s.rotorClockSet[i];
    each[i]->last = s.rotorClock[i];
  }
  setAnimationClocks(clocks);

  HeldKeys& keys = heldKeys();
  // The loop below only presses arrows, so one held before the restore would otherwise stay down.
  // With heldSteps of 5, -1, -1, 0, Up is held at 5 steps and Right at 0, while Down and Left stay
  // up.
  keys.releaseAll();
  for (int i = 0; i < FlightLog::kArrows; i++) {
    if (s.heldSteps[i] >= 0) {
      keys.hold(kArrowKeys[i], s.heldSteps[i]);
    }
  }
  keys.setModifiers(s.heldModifiers);
  demoFlight().restore(demoOf(s));

  restorePause(static_cast<PauseReason>(s.pause));
  // The overlays are set by toggling, so each is flipped only when it differs from the recording:
  // help already shown and wanted shown would be hidden by an unconditional toggle.
  if (helpShown() != s.help) {
    toggleHelp();
  }
  if (StatusLine::shown() != s.statusLine) {
    StatusLine::toggle();
  }
  if (Shadow::shown() != s.shadow) {
    Shadow::toggle();
  }
}
