// The rotor sound, made from the rotor speed alone: the beat of the main rotor's four blades and
// the whine of the turbine that drives them. Nothing here knows of a sound device or of GL, so a
// test can listen to it sample by sample.
//
// The speed is helispeed's: degrees of rotor turn per millisecond (rotorspeed.h). A blade passes
// four times a revolution, so the beat comes at 4 * speed * 1000 / 360 a second (6.7 at the
// flying speed of about 0.6). The turbine's pitch and every part's loudness rise with the speed; at
// speed 0 every sample is 0. Blocks follow each other without a click: the speed moves evenly
// across a block from where the previous one ended, and every phase runs on from one block into the
// next.
#ifndef HOVERDRIFT_AUDIO_CROTORSYNTH_H
#define HOVERDRIFT_AUDIO_CROTORSYNTH_H

#include <cstdint>

#include "audio/rotorspeed.h"

class RotorSynth {
 public:
  static constexpr int kSampleRate = 22050;  // samples per second, one channel
  static constexpr int kBladesPerRotor = 4;  // beats per revolution of the main rotor
  static constexpr double kFullSpeed = rotorspeed::kFlyingSpeed;  // full loudness
  static constexpr double kLoudestSpeed = 0.7;     // degrees per millisecond: no louder beyond
  static constexpr double kTurbineIdleHz = 180.0;  // turbine pitch as the speed leaves 0
  static constexpr double kTurbineFullHz = 760.0;  // turbine pitch at kFullSpeed
  static constexpr double kThumpHz = 62.0;         // the pitch of each blade's thump
  static constexpr double kBeatPeak = 0.55;        // amplitude of a thump at kFullSpeed
  static constexpr double kTurbinePeak = 0.12;     // amplitude of the turbine at kFullSpeed
  static constexpr double kNoisePeak = 0.18;       // amplitude of the thump's rush at kFullSpeed

  RotorSynth() { reset(); }

  // Writes `count` samples in -1..1. The rotor speed moves evenly from the speed the previous
  // block ended at (0 at first) to `speed`, which a negative value counts as 0.
  void fill(double speed, float* samples, int count);

  // The rotor speed the last block ended at.
  double speed() const { return speed_; }
  // Back to rest: speed 0, every phase at its start.
  void reset();

  // Blade beats a second at this rotor speed (degrees per millisecond).
  static double beatsPerSecond(double speed);
  // Loudness 0..kLoudestSpeed / kFullSpeed: 0 at rest, 1 at kFullSpeed.
  static double level(double speed);
  // The turbine's pitch in hertz.
  static double turbineHz(double speed);

 private:
  double speed_ = 0;         // degrees per millisecond
  double beatPhase_ = 0;     // turns of the blade beat, 0..1
  double thumpPhase_ = 0;    // turns of the thump's tone, 0..1
  double turbinePhase_ = 0;  // turns of the turbine's tone, 0..1
  double rush_ = 0;          // the low-passed noise of the blades' rush
  std::uint32_t noise_ = 1;  // the noise generator's state
};

#endif  // HOVERDRIFT_AUDIO_CROTORSYNTH_H
