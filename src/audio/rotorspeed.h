// The rotor speed's unit, the one place it is written: degrees of rotor turn a millisecond, as
// the flight holds it (helispeed) and hands it to the sound and the status line, with what it is
// in revolutions a minute and in blade beats a second. It stands at the bottom of the house, so
// that the flight, the overlays and the sound all read it.
#ifndef HOVERDRIFT_AUDIO_ROTORSPEED_H
#define HOVERDRIFT_AUDIO_ROTORSPEED_H

namespace rotorspeed {

constexpr double kDegreesPerTurn = 360.0;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kMillisecondsPerMinute = 60.0 * kMillisecondsPerSecond;

// The speed the take-off's spin-up ends at, and so the one the helicopter flies with (a little
// above it, as the last spin-up step passes it).
constexpr double kFlyingSpeed = 0.6;  // degrees per millisecond

// Revolutions a minute at `degreesPerMillisecond`.
constexpr double rpm(double degreesPerMillisecond) {
  return degreesPerMillisecond * kMillisecondsPerMinute / kDegreesPerTurn;
}
// Revolutions a second.
constexpr double turnsPerSecond(double degreesPerMillisecond) {
  return degreesPerMillisecond * kMillisecondsPerSecond / kDegreesPerTurn;
}
// Blade beats a second of a rotor of `blades` blades: each passes once a revolution.
constexpr double beatsPerSecond(double degreesPerMillisecond, int blades) {
  return blades * turnsPerSecond(degreesPerMillisecond);
}

}  // namespace rotorspeed

#endif  // HOVERDRIFT_AUDIO_ROTORSPEED_H
