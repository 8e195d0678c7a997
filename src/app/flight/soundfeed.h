// The rotor sound's feed: what the sound follows, handed to it (platform/sound.h) after every run
// of steps and whenever the flight changes outside one. The rotor speed is the one the rotors are
// drawn with (CFlightState::rotorSpeed, none while paused), heard from the camera.
#ifndef HOVERDRIFT_APP_FLIGHT_SOUNDFEED_H
#define HOVERDRIFT_APP_FLIGHT_SOUNDFEED_H

void feedSoundNow();

#endif  // HOVERDRIFT_APP_FLIGHT_SOUNDFEED_H
