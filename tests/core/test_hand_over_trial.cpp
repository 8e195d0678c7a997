// HandOverTrial: the first frames of a run drawn each way in turn, and which way is kept. Fed
// made-up frame times: a way is kept only when it wins every pair of blocks clearly, so that a
// trend, a busy block or a slow frame cannot choose it, and otherwise the rule's way holds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/CHandOverTrial.h"

namespace {

using Times = std::function<double(bool handsOver, int frame)>;

// Runs a whole trial: each frame drawn the way the trial says, taking what `times` gives for it.
// Answers the ways the frames were drawn.
std::vector<bool> runTrial(HandOverTrial& trial, const Times& times) {
  std::vector<bool> ways;
  for (int frame = 0; frame < HandOverTrial::kFrames; frame++) {
    EXPECT_TRUE(trial.deciding()) << "frame " << frame;
    const bool way = trial.handsOver();
    ways.push_back(way);
    trial.frameDrawn(times(way, frame));
  }
  EXPECT_FALSE(trial.deciding());
  return ways;
}

Times steady(double on, double off) {
  return [on, off](bool handsOver, int) { return handsOver ? on : off; };
}

TEST(HandOverTrial, UncountedFramesThenBlocksInTheOrderABBAAB) {
  for (const bool rule : {false, true}) {
    SCOPED_TRACE(rule ? "rule on" : "rule off");
    HandOverTrial trial(rule);
    const std::vector<bool> ways = runTrial(trial, steady(10, 10));
    ASSERT_EQ(ways.size(), static_cast<std::size_t>(HandOverTrial::kFrames));
    for (int frame = 0; frame < HandOverTrial::kUncountedFrames; frame++) {
      EXPECT_EQ(ways[frame], rule) << "uncounted frame " << frame;
    }
    // A is the rule's way, B the other.
    const bool kOrder[HandOverTrial::kBlocks] = {rule, !rule, !rule, rule, rule, !rule};
    for (int block = 0; block < HandOverTrial::kBlocks; block++) {
      for (int f = 0; f < HandOverTrial::kFramesPerBlock; f++) {
        const int frame =
            HandOverTrial::kUncountedFrames + block * HandOverTrial::kFramesPerBlock + f;
        EXPECT_EQ(ways[frame], kOrder[block]) << "block " << block << ", frame " << frame;
      }
    }
    // A tie keeps the rule's way, for good.
    EXPECT_EQ(trial.handsOver(), rule);
    trial.frameDrawn(1);
    trial.restart();
    EXPECT_FALSE(trial.deciding());
    EXPECT_EQ(trial.handsOver(), rule);
  }
}

struct SteadyCase {
  const char* name;
  bool rule;
  double on, off;       // ms per frame each way
  bool kept;            // the way kept
  const char* outcome;  // how the outcome line starts
};

// clang-format off
const SteadyCase kSteadyCases[] = {
    {"on clearly faster, rule off",     false, 10.0, 12.0, true,  "on: faster in 3 of 3"},
    {"off clearly faster, rule on",     true,  12.0, 10.0, false, "off: faster in 3 of 3"},
    {"on clearly faster, rule on",      true,  10.0, 11.0, true,  "on: faster in 3 of 3"},
    {"off clearly faster, rule off",    false, 11.0, 10.0, false, "off: faster in 3 of 3"},
    {"on 5 % faster exactly",           false, 20.0, 21.0, true,  "on: faster in 3 of 3"},
    {"on 4 % faster: not clear",        false, 25.0, 26.0, false, "off: the rule's way"},
    {"off 4 % faster: not clear",       true,  26.0, 25.0, true,  "on: the rule's way"},
    {"the same",                        true,  18.0, 18.0, true,  "on: the rule's way"},
    {"no times",                        false, 0.0,  0.0,  false, "off: the rule's way"},
    {"times below zero",                false, -5.0, -1.0, false, "off: the rule's way"},
};
// clang-format on

TEST(HandOverTrial, KeepsAWayOnlyWhenItIsClearlyFaster) {
  for (const SteadyCase& c : kSteadyCases) {
    SCOPED_TRACE(c.name);
    HandOverTrial trial(c.rule);
    runTrial(trial, steady(c.on, c.off));
    EXPECT_EQ(trial.handsOver(), c.kept);
    EXPECT_EQ(trial.outcome().rfind(c.outcome, 0), 0u) << trial.outcome();
  }
}

TEST(HandOverTrial, NotANumberWinsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double bad : {nan, inf}) {
    HandOverTrial trial(false);
    runTrial(trial, [bad](bool handsOver, int) { return handsOver ? 10.0 : bad; });
    EXPECT_FALSE(trial.handsOver()) << trial.outcome();
  }
}

// A machine growing busier or quieter through the trial, whatever the way: ABBAAB gives each way
// the later blocks in turn, so the trend alone never wins all three pairs.
TEST(HandOverTrial, ATrendAloneChoosesNothing) {
  for (const bool rule : {false, true}) {
    for (const double perFrame : {0.4, -0.4, 1.0, -1.0}) {
      SCOPED_TRACE(std::string(rule ? "rule on" : "rule off") + ", " + std::to_string(perFrame) +
                   " ms a frame");
      HandOverTrial trial(rule);
      runTrial(trial, [perFrame](bool, int frame) { return 40 + perFrame * frame; });
      EXPECT_EQ(trial.handsOver(), rule) << trial.outcome();
    }
  }
}

// The same trend with a real gain beside it is still found.
TEST(HandOverTrial, AGainIsFoundThroughATrend) {
  HandOverTrial trial(false);
  runTrial(trial, [](bool handsOver, int frame) { return (handsOver ? 30 : 36) - 0.1 * frame; });
  EXPECT_TRUE(trial.handsOver()) << trial.outcome();
}

// One slow frame in every block (another program took the processor for a moment) does not move
// the blocks' medians.
TEST(HandOverTrial, ASlowFrameInEachBlockDoesNotTipIt) {
  const int first = HandOverTrial::kUncountedFrames;
  for (const bool slowWhenOn : {false, true}) {
    HandOverTrial trial(false);
    runTrial(trial, [&](bool handsOver, int frame) {
      const bool slow = frame >= first && (frame - first) % HandOverTrial::kFramesPerBlock == 1 &&
                        handsOver == slowWhenOn;
      return slow ? 200.0 : handsOver ? 20.0 : 24.0;
    });
    EXPECT_TRUE(trial.handsOver()) << trial.outcome();
  }
}

// A whole busy block against the faster way costs it that pair, and the rule's way holds.
TEST(HandOverTrial, ABusyBlockLeavesTheRulesWay) {
  for (int busyBlock = 0; busyBlock < HandOverTrial::kBlocks; busyBlock++) {
    SCOPED_TRACE("busy block " + std::to_string(busyBlock));
    HandOverTrial trial(false);
    runTrial(trial, [&](bool handsOver, int frame) {
      const int block = (frame - HandOverTrial::kUncountedFrames) / HandOverTrial::kFramesPerBlock;
      const double time = handsOver ? 20.0 : 24.0;
      return block == busyBlock && handsOver ? time * 2 : time;
    });
    // Only a block drawn with the hand-overs makes them lose a pair.
    const bool busyBlockOn = busyBlock == 1 || busyBlock == 2 || busyBlock == 5;
    EXPECT_EQ(trial.handsOver(), !busyBlockOn) << trial.outcome();
  }
}

// The first two frames, slow as they are (the first compiles the display lists), count for
// nothing.
TEST(HandOverTrial, TheFirstFramesCountForNothing) {
  constexpr int kSlowFrames = 2;
  HandOverTrial trial(false);
  runTrial(trial, [](bool handsOver, int frame) {
    return frame < kSlowFrames ? 1000.0 : handsOver ? 22.0 : 20.0;
  });
  EXPECT_FALSE(trial.handsOver());
  EXPECT_EQ(trial.outcome().rfind("off: faster in 3 of 3", 0), 0u) << trial.outcome();
}

// A restart drops what was counted: the frames before it, where the hand-overs lost, do not count
// against them.
TEST(HandOverTrial, ARestartDropsTheFramesBefore) {
  HandOverTrial trial(false);
  for (int frame = 0; frame < HandOverTrial::kFrames - 1; frame++) {
    trial.frameDrawn(trial.handsOver() ? 50.0 : 10.0);
  }
  ASSERT_TRUE(trial.deciding());
  trial.restart();
  EXPECT_TRUE(trial.deciding());
  EXPECT_EQ(trial.outcome(),
            "off: trying both ways, frame 1 of " + std::to_string(HandOverTrial::kFrames));
  const std::vector<bool> ways = runTrial(trial, steady(10, 15));
  EXPECT_FALSE(ways.front()) << "the uncounted frames come again, the rule's way";
  EXPECT_TRUE(trial.handsOver()) << trial.outcome();
}

}  // namespace
