// The measures the sound tests take of a recording, on recordings made here: a silence the rotor
// sound's tests look for must be found where it is, as long as it is, and only where every
// channel is silent, or a sound that breaks off under load would pass them.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/WaveRead.h"

namespace {

constexpr double kSilence = 2.0 / 32768;

// A stereo recording of `frames` frames of a steady sound, with the frames [from, to) of the
// channels named made silent.
struct Gap {
  std::size_t from, to;
  bool left, right;
};

wave::Recording withGaps(std::size_t frames, const std::vector<Gap>& gaps) {
  wave::Recording r;
  r.channels = 2;
  r.sampleRate = wave::kWriterRate;
  r.frames = frames;
  r.samples.assign(2 * frames, 0.25f);
  for (const Gap& g : gaps) {
    for (std::size_t f = g.from; f < g.to; f++) {
      if (g.left) {
        r.samples[2 * f] = 0;
      }
      if (g.right) {
        r.samples[2 * f + 1] = static_cast<float>(kSilence / 2);
      }
    }
  }
  return r;
}

TEST(SoundMeasures, TheLongestSilenceIsTheLongestRunOfFramesSilentInEveryChannel) {
  struct Case {
    const char* what;
    std::vector<Gap> gaps;
    std::size_t from, to;
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      {"no gap", {}, 0, 1000, 0},
      {"one gap in both channels", {{100, 130, true, true}}, 0, 1000, 30},
      {"a gap in one channel only", {{100, 400, true, false}, {500, 800, false, true}}, 0, 1000, 0},
      {"the longer of two gaps", {{100, 110, true, true}, {600, 650, true, true}}, 0, 1000, 50},
      {"two gaps not added up", {{100, 140, true, true}, {141, 180, true, true}}, 0, 1000, 40},
      {"a gap cut by the range", {{100, 200, true, true}}, 150, 1000, 50},
      {"a range past the end", {{900, 1000, true, true}}, 0, 5000, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(withGaps(1000, c.gaps).longestSilence(c.from, c.to, kSilence), c.expected) << c.what;
  }
}

}  // namespace
