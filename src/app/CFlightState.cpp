/*
 * Each call works the phase out afresh from the installed animation step and the flag, so no copy
 * is kept, and a phase converts to fixed words.
 */
#include "app/CFlightState.h"

#include "app/project_main.h"

FlightPhase FlightState::phase() {
  const AnimationStep step = installedAnimation();
  if (step == takeOffAnimation) {
    return FlightPhase::TakingOff;
  }
  if (step == landingAnimation) {
    return FlightPhase::Landing;
  }
  // Take-off and landing are ruled out above, so the flag alone, even with no step installed,
  // means flying.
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
