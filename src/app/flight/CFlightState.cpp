#include "app/flight/CFlightState.h"

#include "app/flight/animations.h"
#include "app/flight/camera.h"
#include "app/flight/pause.h"
#include "app/project_main.h"

FlightPhase FlightState::phase() {
  const AnimationStep step = installedAnimation();
  if (step == takeOffAnimation) {
    return FlightPhase::TakingOff;
  }
  if (step == landingAnimation) {
    return FlightPhase::Landing;
  }
  if (step == flyingAnimation || flight) {
    return FlightPhase::Flying;
  }
  return FlightPhase::Grounded;
}

const char* FlightState::phaseName(FlightPhase phase) {
  switch (phase) {
    case FlightPhase::Grounded:
      return "grounded";
    case FlightPhase::TakingOff:
      return "taking off";
    case FlightPhase::Flying:
      return "flying";
    case FlightPhase::Landing:
      return "landing";
  }
  return "grounded";
}

bool FlightState::rotorsTurning() {
  return installedAnimation() != nullptr;
}

double FlightState::rotorSpeed() {
  return rotorsTurning() && !paused() ? helispeed : 0.0;
}

bool FlightState::startTakeOff() {
  // flight turns true only once the climb is done, so a take-off or a landing in progress
  // starts the take-off again from where the helicopter hangs.
  if (flight) {
    return false;
  }
  height = 0;
  helispeed = kTakeOffStartSpeed;
  setAnimation(takeOffAnimation);
  return true;
}

bool FlightState::startLanding() {
  if (!flight) {
    return false;
  }
  flight = false;
  setAnimation(landingAnimation);
  return true;
}

void FlightState::climbed(GLdouble distance) {
  height += distance;
}

void FlightState::reset() {
  myWorld.resetWorld();
  resetCamera();
  myWorld.switchLighting(false);
  // Whatever animation ran stops at once. helispeed, height and the animations' clocks stay:
  // the next take-off sets the first two again.
  flight = false;
  setAnimation(nullptr);
}

FlightState::Saved FlightState::saved() {
  return {flight, helispeed, height, installedAnimation()};
}

void FlightState::restore(const Saved& saved) {
  flight = saved.flying;
  helispeed = saved.rotorSpeed;
  height = saved.height;
  setAnimation(saved.animation);
}
