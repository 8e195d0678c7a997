#include "audio/CRotorSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// How sharp each thump stands out of the beat: the raised cosine of the beat's phase to this
// power. Smooth at every phase, so the beat has no edge to click on.
constexpr int kThumpSharpness = 6;
// The thump never falls quite silent between blades: a rotor in the air keeps a low roar.
constexpr double kThumpFloor = 0.12;
// The turbine's second harmonic, relative to its first: a thinner, more mechanical whine.
constexpr double kTurbineSecondHarmonic = 0.35;
// The blades' rush: white noise through a one-pole low-pass of this coefficient (about 90 Hz at
// kSampleRate), scaled back up to about the amplitude of the noise it came from.
constexpr double kRushSmoothing = 0.025;
constexpr double kRushGain = 5.0;
// A 32-bit linear congruential generator (Numerical Recipes' constants): cheap, and the same
// sound every run.
constexpr std::uint32_t kNoiseMultiplier = 1664525u;
constexpr std::uint32_t kNoiseIncrement = 1013904223u;
constexpr double kNoiseScale = 1.0 / 2147483648.0;  // 2^-31: the state to -1..1

double wrap(double turns) {
  return turns - std::floor(turns);
}

}  // namespace

double RotorSynth::beatsPerSecond(double speed) {
  return rotorspeed::beatsPerSecond(std::max(speed, 0.0), kBladesPerRotor);
}

double RotorSynth::level(double speed) {
  return std::clamp(speed, 0.0, kLoudestSpeed) / kFullSpeed;
}

double RotorSynth::turbineHz(double speed) {
  return kTurbineIdleHz + (kTurbineFullHz - kTurbineIdleHz) * level(speed);
}

void RotorSynth::reset() {
  speed_ = 0;
  beatPhase_ = thumpPhase_ = turbinePhase_ = 0;
  rush_ = 0;
  noise_ = 1;
}

void RotorSynth::fill(double speed, float* samples, int count) {
  const double from = speed_;
  const double to = std::max(speed, 0.0);
  for (int i = 0; i < count; i++) {
    // The speed reaches `to` at the block's last sample, so the next block starts one step on.
    const double s = from + (to - from) * (i + 1) / count;
    const double loudness = level(s);

    beatPhase_ = wrap(beatPhase_ + beatsPerSecond(s) / kSampleRate);
    thumpPhase_ = wrap(thumpPhase_ + kThumpHz / kSampleRate);
    turbinePhase_ = wrap(turbinePhase_ + turbineHz(s) / kSampleRate);
    noise_ = noise_ * kNoiseMultiplier + kNoiseIncrement;
    const double white = static_cast<std::int32_t>(noise_) * kNoiseScale;
    rush_ += kRushSmoothing * (white - rush_);

    const double raised = 0.5 + 0.5 * std::cos(kTwoPi * beatPhase_);
    const double thump = kThumpFloor + (1 - kThumpFloor) * std::pow(raised, kThumpSharpness);
    const double blades =
        thump * (kBeatPeak * std::sin(kTwoPi * thumpPhase_) + kNoisePeak * kRushGain * rush_);
    const double turbine =
        kTurbinePeak * (std::sin(kTwoPi * turbinePhase_) +
                        kTurbineSecondHarmonic * std::sin(2 * kTwoPi * turbinePhase_));
    samples[i] = static_cast<float>(loudness * (blades + turbine));
  }
  if (count > 0) {
    speed_ = to;
  }
}
