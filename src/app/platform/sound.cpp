// The rotor sound in the program: one RotorFeeder, started at start and stopped at the end,
// handed what the step loop publishes. Its thread plays the sound; this file only hands over.
#include "app/platform/sound.h"

#include <cstdio>
#include <cstdlib>

#include "audio/CRotorFeeder.h"

const char* const kNoSoundDeviceLine = "Hoverdrift: no sound device; the rotors are not heard.";
const char* const kSoundDeviceGoneLine =
    "Hoverdrift: the sound device has gone; the rotors are no longer heard.";

namespace {

// Muted or not whether or not a device was found, so that `m` answers the same without one.
RotorFeeder gFeeder;
bool gSaidGone = false;

// Every way out of the program ends in exit(): Esc and Quit (quit()), the window closed (GLUT's
// GLUT_ACTION_EXIT), the X server gone (Xlib's handler). The thread is stopped and joined then,
// and the device let go of, before the sound library's own statics go.
void stopSound() {
  gFeeder.stop();
}

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

void startSound(bool muted) {
  if (!gFeeder.start(muted)) {
    say(kNoSoundDeviceLine);
    return;
  }
  std::atexit(stopSound);
}

void feedSound(double rotorSpeed, const RotorSound::Placement& placement) {
  if (!gFeeder.started() || gSaidGone) {
    return;
  }
  if (gFeeder.deviceLost()) {
    say(kSoundDeviceGoneLine);
    gSaidGone = true;
    return;
  }
  gFeeder.publish(rotorSpeed, placement);
}

void toggleMute() {
  gFeeder.setMuted(!gFeeder.muted());
}

bool soundMuted() {
  return gFeeder.muted();
}
