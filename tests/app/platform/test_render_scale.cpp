// RenderScale: a fixed scale as given, and auto's steps fed made-up frame times: down while the
// frames miss the steps' pace, up only with room to spare at the higher scale, never below half,
// and no swinging to and fro where a scale sits near the pace.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "app/platform/CRenderScale.h"

namespace {

// A frame's time at a scale: a part that does not grow with the pixels and one that does.
struct Machine {
  double fixed, perPixel;  // ms; perPixel is the frame's growing part at scale 1
  double at(double scale) const { return fixed + perPixel * scale * scale; }
};

// Feeds `frames` frames, each taking what `time` gives at the scale it is drawn at; answers the
// scale each was drawn at.
std::vector<double> run(RenderScale& scale, int frames,
                        const std::function<double(double scale, int frame)>& time) {
  std::vector<double> scales;
  for (int f = 0; f < frames; f++) {
    const double s = scale.scale();
    scales.push_back(s);
    scale.frameDrawn(time(s, f));
  }
  return scales;
}

TEST(RenderScale, AFixedScaleStaysAsGivenWithinItsBounds) {
  const struct {
    double given, kept;
  } kCases[] = {{1.0, 1.0},  {0.5, 0.5},   {0.25, 0.25}, {0.8, 0.8},
                {0.1, 0.25}, {-1.0, 0.25}, {2.0, 1.0},   {std::nan(""), 1.0}};
  for (const auto& c : kCases) {
    RenderScale scale;
    scale.setFixed(c.given);
    EXPECT_FALSE(scale.automatic());
    run(scale, 300, [](double, int) { return 100.0; });
    EXPECT_EQ(scale.scale(), c.kept) << c.given;
    EXPECT_EQ(scale.changes(), 0);
  }
  EXPECT_EQ(RenderScale().scale(), 1.0) << "1 unless set";
}

// Where the frame keeps the pace at the window's resolution, auto never leaves it.
TEST(RenderScale, AutoStaysAtOneWhileTheFramesKeepThePace) {
  RenderScale scale;
  scale.setAuto();
  const std::vector<double> scales = run(scale, 3000, [](double s, int) {
    return Machine{3, 12}.at(s);
  });
  for (const double s : scales) {
    ASSERT_EQ(s, 1.0);
  }
}

// Frames that miss the pace take the scale down a step at a time, each step after a judged run of
// frames, to the first scale that keeps it; or to the least, where none does.
TEST(RenderScale, AutoGoesDownAStepAtATimeToTheFirstScaleThatKeepsThePace) {
  const struct {
    Machine machine;
    double settlesAt;
  } kCases[] = {
      {{2, 16}, 0.875},  // 14.2 ms at 0.875
      {{3, 20}, 0.75},   // 21.5 ms at 0.875, 14.25 at 0.75
      {{5, 40}, 0.5},    // 20.6 ms at 0.625, 15 at 0.5
      {{20, 80}, 0.5},   // 40 ms even at 0.5: never below it
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.settlesAt));
    RenderScale scale;
    scale.setAuto();
    const std::vector<double> scales =
        run(scale, 2000, [&](double s, int) { return c.machine.at(s); });
    EXPECT_EQ(scale.scale(), c.settlesAt);
    EXPECT_GE(*std::min_element(scales.begin(), scales.end()), RenderScale::kLeastAuto);
    // Down only, one step at a time, each after at least a judged run of frames.
    int changes = 0;
    int since = 0;
    for (std::size_t f = 1; f < scales.size(); f++) {
      since++;
      if (scales[f] != scales[f - 1]) {
        EXPECT_LT(scales[f], scales[f - 1]) << "frame " << f;
        EXPECT_GE(since, RenderScale::kFramesJudged) << "frame " << f;
        since = 0;
        changes++;
      }
    }
    EXPECT_EQ(changes, scale.changes());
  }
}

// Once the machine has room again (the other work gone), the scale climbs back to 1.
TEST(RenderScale, AutoGoesBackUpWhenTheFramesHaveRoom) {
  RenderScale scale;
  scale.setAuto();
  const Machine busy{5, 40}, quiet{2, 8};
  run(scale, 1000, [&](double s, int) { return busy.at(s); });
  ASSERT_EQ(scale.scale(), 0.5);
  run(scale, 1000, [&](double s, int) { return quiet.at(s); });
  EXPECT_EQ(scale.scale(), 1.0);
}

// The hysteresis: where the frame at a scale is just over the pace and at the next one down well
// within it, but not so far within that the higher scale would leave room, the scale stays put
// below, for good, however the times wobble.
TEST(RenderScale, AutoDoesNotSwingToAndFroNearThePace) {
  for (const double wobble : {0.0, 0.05, 0.1}) {
    SCOPED_TRACE("wobble " + std::to_string(wobble));
    RenderScale scale;
    scale.setAuto();
    // 17.5 ms at 1, 14.3 at 0.875.
    const Machine machine{3, 14.5};
    const std::vector<double> scales = run(scale, 6000, [&](double s, int f) {
      return machine.at(s) * (1 + wobble * std::sin(f * 0.7));
    });
    EXPECT_EQ(scale.scale(), 0.875);
    EXPECT_EQ(scale.changes(), 1);
  }
}

// A few slow frames among many (a hand-over comparison's block, a moment's hiccup) do not move it:
// each judgement reads the median.
TEST(RenderScale, AFewSlowFramesDoNotMoveIt) {
  RenderScale scale;
  scale.setAuto();
  run(scale, 3000, [](double, int f) { return f % 25 < 4 ? 60.0 : 10.0; });
  EXPECT_EQ(scale.scale(), 1.0);
  EXPECT_EQ(scale.changes(), 0);
}

// Where the copy and the stretch cost more than the smaller scene saves (a software rasteriser at
// 4K), a step down is undone at once, and tried again only now and then, ever more rarely: the
// frames stay at 1 but for a small share of them.
TEST(RenderScale, AStepDownThatSavesNothingIsUndoneAndTriedOnlyNowAndThen) {
  // 42 ms at 1; below it 20 ms of copy and stretch besides the smaller scene: 51 ms at 0.875.
  const Machine machine{6, 36};
  const auto time = [&](double s, int) { return machine.at(s) + (s < 1 ? 20.0 : 0.0); };
  RenderScale scale;
  scale.setAuto();
  const std::vector<double> scales = run(scale, 60000, time);
  EXPECT_EQ(scale.scale(), 1.0);
  long below = 0;
  for (const double s : scales) {
    below += s < 1;
    ASSERT_GE(s, 0.875) << "never further down than the first step";
  }
  const double share = static_cast<double>(below) / static_cast<double>(scales.size());
  EXPECT_GT(share, 0.0) << "tried again now and then";
  EXPECT_LT(share, 0.02);
  // Ever more rarely: each try that saves nothing doubles the wait before the next, up to a most.
  std::vector<std::size_t> tries;
  for (std::size_t f = 1; f < scales.size(); f++) {
    if (scales[f] < 1 && scales[f - 1] == 1) {
      tries.push_back(f);
    }
  }
  ASSERT_GE(tries.size(), 4u);
  for (std::size_t t = 2; t < tries.size(); t++) {
    EXPECT_GE(tries[t] - tries[t - 1], tries[t - 1] - tries[t - 2]) << "try " << t;
  }
  EXPECT_GT(tries[3] - tries[2], 3 * (tries[1] - tries[0]));
  EXPECT_LE(tries.back() - tries[tries.size() - 2],
            static_cast<std::size_t>((RenderScale::kMostJudgementsBarred + 2) *
                                     RenderScale::kFramesJudged * 2))
      << "the wait has a most";
  // Where the stretch is cheap, the same machine goes down to the scale that keeps the pace.
  RenderScale cheap;
  cheap.setAuto();
  run(cheap, 3000, [&](double s, int) { return machine.at(s) + (s < 1 ? 1.0 : 0.0); });
  EXPECT_EQ(cheap.scale(), 0.5);
}

// Times that are no times count for nothing.
TEST(RenderScale, NoTimesCountForNothing) {
  for (const double bad : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    RenderScale scale;
    scale.setAuto();
    run(scale, 1000, [bad](double, int) { return bad; });
    EXPECT_EQ(scale.scale(), 1.0) << bad;
  }
}

TEST(RenderScale, SidesAndText) {
  EXPECT_EQ(RenderScale::sideAt(3840, 0.5), 1920);
  EXPECT_EQ(RenderScale::sideAt(2160, 0.875), 1890);
  EXPECT_EQ(RenderScale::sideAt(601, 0.5), 301) << "rounded";
  EXPECT_EQ(RenderScale::sideAt(1, 0.25), 1) << "at least a pixel";
  EXPECT_EQ(RenderScale::sideAt(600, 1.0), 600);
  EXPECT_EQ(RenderScale::text(0.5), "0.5");
  EXPECT_EQ(RenderScale::text(0.875), "0.875");
  EXPECT_EQ(RenderScale::text(1.0), "1");
  EXPECT_EQ(RenderScale::text(0.3333333), "0.333");
}

}  // namespace
