// The rotor sound in the shell: started once the window is up, fed the rotor speed, the camera
// and the helicopter's place after every run of animation steps, muted and unmuted by `m`.
#ifndef HOVERDRIFT_APP_PLATFORM_SOUND_H
#define HOVERDRIFT_APP_PLATFORM_SOUND_H

// The line printed when there is no sound device; the program then runs as it does with one,
// silent.
extern const char* const kNoSoundDeviceLine;
// The line printed when the sound device goes away while the program runs.
extern const char* const kSoundDeviceGoneLine;

// Opens the sound device, muted from the start if `muted` (--mute), and closes it again when the
// program ends. Without a device, prints kNoSoundDeviceLine on standard output.
void startSound(bool muted);

// Hands the sound what it follows: the rotor speed as the rotors are drawn (helispeed while an
// animation turns them, 0 once none does), the camera and the helicopter's place. Returns at once;
// does nothing when no sound was started.
void feedSound();

// `m`: mutes, or unmutes, at once.
void toggleMute();
bool soundMuted();

#endif  // HOVERDRIFT_APP_PLATFORM_SOUND_H
