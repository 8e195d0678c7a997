// The rotor sound's synthesis alone, without any sound device: silent at rest, the blades' beat at
// four times the rotor's revolutions a second, louder and higher as the rotor speeds up, and
// blocks that follow each other without a click while the speed changes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/CRotorSynth.h"
#include "support/SoundAnalysis.h"

namespace {

constexpr int kRate = RotorSynth::kSampleRate;
constexpr int kBlock = 882;  // the sound device layer's block: 40 ms

// `seconds` of sound at a steady `speed`, after a first block that takes the synth from rest to
// it.
std::vector<float> steady(double speed, double seconds) {
  RotorSynth synth;
  std::vector<float> warmUp(kBlock);
  synth.fill(speed, warmUp.data(), kBlock);
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t at = 0; at < out.size(); at += kBlock) {
    const int n = static_cast<int>(std::min<std::size_t>(kBlock, out.size() - at));
    synth.fill(speed, out.data() + at, n);
  }
  return out;
}

// Four blades pass for each revolution; the speed is in degrees per millisecond.
double expectedBeatHz(double degreesPerMillisecond) {
  const double revolutionsPerSecond = degreesPerMillisecond * 1000.0 / 360.0;
  return 4 * revolutionsPerSecond;
}

TEST(RotorSynth, IsSilentAtRestAndAgainOnceTheRotorHasStopped) {
  RotorSynth synth;
  std::vector<float> block(kBlock, 1.0f);
  synth.fill(0, block.data(), kBlock);
  EXPECT_EQ(sound::peak(block), 0.0) << "at rest";

  // Spun up, then down to 0 (and below, as helispeed can end): the block that falls is heard,
  // every one after it is silent.
  for (double speed : {0.3, 0.6, 0.6, 0.3, -0.002}) {
    synth.fill(speed, block.data(), kBlock);
  }
  EXPECT_GT(sound::peak(block), 0.0) << "the last falling block still sounds";
  for (int i = 0; i < 3; i++) {
    std::fill(block.begin(), block.end(), 1.0f);
    synth.fill(0, block.data(), kBlock);
    EXPECT_EQ(sound::peak(block), 0.0) << "block " << i << " after the stop";
  }
}

TEST(RotorSynth, BeatsAtFourTimesTheRevolutionsASecond) {
  // From a slow spin-up to a little beyond the flying speed (about 0.606).
  const double speeds[] = {0.15, 0.25, 0.4, 0.606, 0.7};
  for (double speed : speeds) {
    SCOPED_TRACE(speed);
    const std::vector<float> samples = steady(speed, 6.0);
    const double envelopeRate = 200.0;  // the envelope's default hop is 5 ms
    const double measured = sound::beatHz(sound::envelope(samples, kRate), envelopeRate, 1.0, 20.0);
    EXPECT_NEAR(measured, expectedBeatHz(speed), 0.02 * expectedBeatHz(speed));
  }
}

TEST(RotorSynth, GrowsLouderAndHigherWithTheRotorSpeed) {
  const double speeds[] = {0.05, 0.15, 0.3, 0.45, 0.606};
  double lastRms = 0, lastPitch = 0;
  for (double speed : speeds) {
    SCOPED_TRACE(speed);
    const std::vector<float> samples = steady(speed, 2.0);
    const double loudness = sound::rms(samples);
    // The turbine's tone stands above the thump (about 60 Hz) and below 1.2 kHz. Half a second
    // tells frequencies 2 Hz apart; the search steps by 1 Hz, so it misses no tone.
    const std::vector<float> half(samples.begin(), samples.begin() + kRate / 2);
    const double pitch = sound::strongestHz(half, kRate, 150, 1200, 1);
    EXPECT_GT(loudness, lastRms * 1.2);
    EXPECT_GT(pitch, lastPitch + 20);
    EXPECT_LE(sound::peak(samples), 1.0);
    lastRms = loudness;
    lastPitch = pitch;
  }
}

// Steps between neighbouring samples, inside blocks and across their borders.
struct Steps {
  double inside = 0;
  double across = 0;
};

TEST(RotorSynth, BlocksJoinWithoutAJumpWhileTheSpeedChanges) {
  // A take-off's spin-up, flying, a restart from the take-off speed, and a spin-down to rest, in
  // blocks of the sizes a device layer may ask for.
  std::vector<double> speeds;
  for (double s = 0.05; s <= 0.6; s *= 1.04) {
    speeds.push_back(s);
  }
  speeds.insert(speeds.end(), 20, 0.606);
  for (double s = 0.05; s <= 0.3; s *= 1.1) {
    speeds.push_back(s);
  }
  for (double s = 0.3; s > 0; s -= 0.02) {
    speeds.push_back(s);
  }
  speeds.push_back(0);
  const int sizes[] = {882, 256, 1024, 97, 441};

  RotorSynth synth;
  Steps steps;
  float previous = 0;
  std::vector<float> block;
  for (std::size_t k = 0; k < speeds.size(); k++) {
    const int n = sizes[k % (sizeof sizes / sizeof sizes[0])];
    block.assign(n, 0.0f);
    synth.fill(speeds[k], block.data(), n);
    steps.across = std::max(steps.across, static_cast<double>(std::fabs(block[0] - previous)));
    for (int i = 1; i < n; i++) {
      steps.inside =
          std::max(steps.inside, static_cast<double>(std::fabs(block[i] - block[i - 1])));
    }
    previous = block[n - 1];
  }
  EXPECT_GT(steps.inside, 0.0);
  // A border is no rougher than the sound itself, and nowhere does the sound jump.
  EXPECT_LE(steps.across, steps.inside);
  EXPECT_LT(steps.inside, 0.1);
}

TEST(RotorSynth, TheSameSpeedGivesTheSameSoundInAnyBlocks) {
  // At a steady speed the cut into blocks changes nothing: every phase runs on across borders.
  const std::vector<float> whole = steady(0.606, 1.0);
  RotorSynth synth;
  std::vector<float> warmUp(kBlock);
  synth.fill(0.606, warmUp.data(), kBlock);
  std::vector<float> pieces(whole.size());
  const int sizes[] = {1, 7, 300, 2048, 64};
  std::size_t at = 0;
  for (int k = 0; at < pieces.size(); k++) {
    const int n = static_cast<int>(
        std::min<std::size_t>(sizes[k % (sizeof sizes / sizeof sizes[0])], pieces.size() - at));
    synth.fill(0.606, pieces.data() + at, n);
    at += n;
  }
  EXPECT_EQ(pieces, whole);
}

}  // namespace
