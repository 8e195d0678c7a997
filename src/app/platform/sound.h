// The rotor sound in the program: started once the window is up, handed the rotor speed, the
// camera and the helicopter's place by the step loop after every run of animation steps, muted and
// unmuted by `m`. The sound itself lives in src/audio.
#ifndef HOVERDRIFT_APP_PLATFORM_SOUND_H
#define HOVERDRIFT_APP_PLATFORM_SOUND_H

#include "audio/CRotorSound.h"

// The line printed when there is no sound device; the program then runs as it does with one,
// silent.
extern const char* const kNoSoundDeviceLine;
// The line printed when the sound device goes away while the program runs.
extern const char* const kSoundDeviceGoneLine;

// Opens the sound device, muted from the start if `muted` (--mute), and closes it again when the
// program ends. Without a device, prints kNoSoundDeviceLine on standard output.
void startSound(bool muted);

// Hands the sound what it follows: the rotor speed as the rotors are drawn, in degrees of rotor
// turn a millisecond (0 while nothing turns them), and where the listener and the helicopter
// are. Returns at once; does nothing when no sound was started.
void feedSound(double rotorSpeed, const RotorSound::Placement& placement);

// `m`: mutes, or unmutes, at once.
void toggleMute();
bool soundMuted();

#endif  // HOVERDRIFT_APP_PLATFORM_SOUND_H
