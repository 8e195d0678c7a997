// The rotor sound in the shell: what the camera, the helicopter and the rotors are is read from
// the shell's globals and handed to the sound, which lives below the shell in src/audio.
#include "app/platform/sound.h"

#include <cstdio>
#include <cstdlib>

#include "app/project_main.h"
#include "audio/CRotorSound.h"

const char* const kNoSoundDeviceLine = "Hoverdrift: no sound device; the rotors are not heard.";
const char* const kSoundDeviceGoneLine =
    "Hoverdrift: the sound device has gone; the rotors are no longer heard.";

namespace {

// Muted or not whether or not a device was found, so that `m` answers the same without one.
RotorSound gSound;

void stopSound() {
  gSound.close();
}

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

void startSound(bool muted) {
  gSound.setMuted(muted);
  if (!gSound.open()) {
    say(kNoSoundDeviceLine);
    return;
  }
  // quit() and GLUT's window close end the program with exit(): the device is let go of then,
  // before the sound library's own statics go.
  std::atexit(stopSound);
}

void feedSound() {
  if (!gSound.isOpen()) {
    return;
  }
  // Without an installed animation nothing turns the rotors, whatever helispeed holds (a Reset
  // stops them where they are).
  const double speed = installedAnimation() != nullptr ? helispeed : 0.0;
  const auto& m = myWorld.myHelicopter->MC.mat;
  const RotorSound::Placement placement = {
      {static_cast<float>(xeye), static_cast<float>(yeye), static_cast<float>(zeye)},
      {xref, yref, zref},
      {Vx, Vy, Vz},
      {static_cast<float>(m[0][3]), static_cast<float>(m[1][3]), static_cast<float>(m[2][3])}};
  if (!gSound.update(speed, placement)) {
    say(kSoundDeviceGoneLine);
  }
}

void toggleMute() {
  gSound.setMuted(!gSound.muted());
}

bool soundMuted() {
  return gSound.muted();
}
