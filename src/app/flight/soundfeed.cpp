#include "app/flight/soundfeed.h"

#include "app/flight/CFlightState.h"
#include "app/platform/sound.h"
#include "app/project_main.h"

void feedSoundNow() {
  const World::Position helicopter = myWorld.helicopterPosition();
  const RotorSound::Placement placement = {
      {static_cast<float>(xeye), static_cast<float>(yeye), static_cast<float>(zeye)},
      {xref, yref, zref},
      {Vx, Vy, Vz},
      {static_cast<float>(helicopter.x), static_cast<float>(helicopter.y),
       static_cast<float>(helicopter.z)}};
  // Paused, the rotors stand as far as the ear goes: the sound falls to silence, and rises again
  // from it when the steps go on.
  feedSound(FlightState::rotorSpeed(), placement);
}
