// The rotor sound in the program: one RotorSound, opened at start and let go of at the end, fed
// what the step loop hands it.
#include "app/platform/sound.h"

#include <cstdio>
#include <cstdlib>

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

void feedSound(double rotorSpeed, const RotorSound::Placement& placement) {
  if (!gSound.isOpen()) {
    return;
  }
  if (!gSound.update(rotorSpeed, placement)) {
    say(kSoundDeviceGoneLine);
  }
}

void toggleMute() {
  gSound.setMuted(!gSound.muted());
}

bool soundMuted() {
  return gSound.muted();
}
