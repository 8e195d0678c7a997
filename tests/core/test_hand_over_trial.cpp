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

// ---- Through the run ----------------------------------------------------------------------------

// Frames drawn one after another from the start of a run: each takes what `times` gives for its
// way, its index and the clock (ms) at its start, and the trial is told its time only when it
// wanted it. Every frame's way and whether it was timed are kept.
class TrialRun {
 public:
  explicit TrialRun(bool rule, bool firstTrial = true) : trial(rule, firstTrial) {}
  using Time = std::function<double(bool handsOver, long frame, double clock)>;
  void frames(long count, const Time& time) {
    for (long i = 0; i < count; i++) {
      const bool way = trial.handsOver();
      const bool timed = trial.timesNextFrame();
      const double took = time(way, static_cast<long>(ways.size()), clock);
      ways.push_back(way);
      timedFrames.push_back(timed);
      trial.frameDrawn(timed ? took : HandOverTrial::kNotTimed, clock);
      clock += took;
      if (trial.handsOver() != kept.back() && !trial.timesNextFrame()) {
        kept.push_back(trial.handsOver());
      }
      keptAt.resize(kept.size(), ways.size());
    }
  }
  // The way kept now: the way of the next frame unless it is a comparison's.
  bool keptNow() const { return kept.back(); }
  // Frames drawn `way` among those from `first` on.
  long drawn(bool way, long first = 0) const {
    return static_cast<long>(std::count(ways.begin() + first, ways.end(), way));
  }
  HandOverTrial trial;
  double clock = 0;
  std::vector<bool> ways, timedFrames;
  std::vector<bool> kept = {trial.handsOver()};
  std::vector<std::size_t> keptAt = {0};  // the frame from which each way in `kept` was kept
};

// A deterministic spread of frame times: each frame `base` ms, give or take `spread` (0.05: 5 %),
// from a fixed sequence.
double noisy(double base, double spread, long frame) {
  unsigned long x = static_cast<unsigned long>(frame) * 2654435761ul + 12345ul;
  x ^= x >> 13;
  x *= 0x5bd1e995ul;
  x ^= x >> 15;
  const double unit = static_cast<double>(x % 10000) / 10000.0;  // 0 to 1
  return base * (1 + spread * (2 * unit - 1));
}

TrialRun::Time steadyTimes(double on, double off) {
  return [on, off](bool handsOver, long, double) { return handsOver ? on : off; };
}

// The first comparison begins once kFramesBetweenComparisons frames and kSecondsBetweenComparisons
// have gone since the first trial: a block the way kept, one the other way, one the way kept, each
// frame of them timed, each block of kFramesPerBlock frames or, where they are short, of
// kLeastBlockMilliseconds of them; no other frame after the first trial is timed or drawn the
// other way.
TEST(HandOverTrialThroughTheRun, AComparisonIsABlockTheOtherWayBetweenTwoOfTheWayKept) {
  for (const double frameMs : {5.0, 40.0}) {
    SCOPED_TRACE(std::to_string(frameMs) + " ms a frame");
    TrialRun run(false);
    run.frames(HandOverTrial::kFrames, steadyTimes(frameMs, frameMs));
    ASSERT_FALSE(run.trial.deciding());
    const long start = HandOverTrial::kFrames;
    const long wait = std::max<long>(
        HandOverTrial::kFramesBetweenComparisons,
        static_cast<long>(std::ceil(HandOverTrial::kSecondsBetweenComparisons * 1000 / frameMs)));
    const long block = HandOverTrial::blockFramesFor(frameMs);
    EXPECT_EQ(block, frameMs == 5.0 ? 12 : HandOverTrial::kFramesPerBlock);
    run.frames(wait + 6 * block, steadyTimes(frameMs, frameMs));
    long firstTimed = -1;
    for (long f = start; f < static_cast<long>(run.ways.size()); f++) {
      if (run.timedFrames[f]) {
        firstTimed = f;
        break;
      }
    }
    // The frame that passes both bounds is the last before it.
    ASSERT_GE(firstTimed, start + wait);
    EXPECT_LE(firstTimed, start + wait + 1);
    for (long f = start; f < static_cast<long>(run.ways.size()); f++) {
      const long k = f - firstTimed;
      const bool inComparison = k >= 0 && k < 3 * block;
      const bool otherBlock = inComparison && k / block == 1;
      EXPECT_EQ(run.timedFrames[f], inComparison) << "frame " << f;
      EXPECT_EQ(run.ways[f], otherBlock) << "frame " << f;
    }
  }
}

// At most a few per cent of the frames are drawn the other way, whatever the frame rate.
TEST(HandOverTrialThroughTheRun, TheComparisonsCostAFewPerCentOfTheFrames) {
  for (const double frameMs : {2.0, 16.7, 40.0, 150.0}) {
    SCOPED_TRACE(std::to_string(frameMs) + " ms a frame");
    TrialRun run(true);
    run.frames(HandOverTrial::kFrames + 20000, steadyTimes(frameMs, frameMs));
    const long after = static_cast<long>(run.ways.size()) - HandOverTrial::kFrames;
    const double share =
        static_cast<double>(run.drawn(false, HandOverTrial::kFrames)) / static_cast<double>(after);
    EXPECT_GT(share, 0.0);
    EXPECT_LE(share, 0.04);
    std::printf("%.1f ms a frame: %.2f %% of the frames the other way\n", frameMs, share * 100);
  }
}

// The case from a quiet two-core machine: the hand-overs 15 % faster over the run, but the first
// trial's third pair lost to a noisy block, so it keeps the rule's way, off. The comparisons turn
// them on within a few of them, and they stay on.
TEST(HandOverTrialThroughTheRun, ANoisyFirstTrialIsMendedByTheComparisons) {
  TrialRun run(false);
  const long thirdPair = HandOverTrial::kUncountedFrames + 4 * HandOverTrial::kFramesPerBlock;
  run.frames(HandOverTrial::kFrames, [&](bool on, long frame, double) {
    const double t = on ? 20.0 : 23.0;
    return frame >= thirdPair && on ? t * 1.3 : t;
  });
  ASSERT_FALSE(run.keptNow()) << run.trial.outcome();
  run.frames(20000,
             [](bool on, long frame, double) { return noisy(on ? 20.0 : 23.0, 0.1, frame); });
  EXPECT_TRUE(run.keptNow()) << run.trial.outcome();
  EXPECT_EQ(run.trial.switches(), 1) << run.trial.outcome();
  // Switched after the fewest comparisons that can: the first trial's pairs and two more.
  ASSERT_EQ(run.kept.size(), 2u);
  const long perComparison =
      HandOverTrial::kFramesBetweenComparisons + 3 * HandOverTrial::kFramesPerBlock;
  EXPECT_LE(static_cast<long>(run.keptAt[1]), HandOverTrial::kFrames + 4 * perComparison);
  EXPECT_EQ(run.trial.outcome().rfind("on: ", 0), 0u) << run.trial.outcome();
  EXPECT_EQ(run.trial.outcome().find("trying"), std::string::npos) << run.trial.outcome();
}

// Where both ways draw alike, noise alone does not make it switch, and no pair, no block and no
// busy moment alone does either.
TEST(HandOverTrialThroughTheRun, NoPairBlockOrBusyMomentAloneSwitchesIt) {
  const long perComparison =
      HandOverTrial::kFramesBetweenComparisons + 3 * HandOverTrial::kFramesPerBlock;
  const struct {
    const char* name;
    TrialRun::Time time;
  } kCases[] = {
      {"both alike, 5 % of noise",
       [](bool, long frame, double) { return noisy(20.0, 0.05, frame); }},
      {"the other way's block of one comparison three times as long",
       [](bool on, long frame, double) {
         const bool busy = on && frame > HandOverTrial::kFrames + 5 * 112 &&
                           frame < HandOverTrial::kFrames + 6 * 112;
         return busy ? 60.0 : 20.0;
       }},
      {"every comparison's middle block, one frame of it ten times as long",
       [](bool on, long, double) {
         static long onFrames = 0;
         return on && onFrames++ % HandOverTrial::kFramesPerBlock == 1 ? 200.0 : 20.0;
       }},
      {"a busy second: every frame twice as long",
       [](bool, long, double clock) { return clock > 30000 && clock < 31000 ? 40.0 : 20.0; }},
      {"a machine growing busier, 1 % a second",
       [](bool, long, double clock) { return 20.0 * (1 + clock / 100000.0); }},
      {"a machine growing quieter",
       [](bool, long, double clock) { return 20.0 * (1 + (600000 - clock) / 100000.0); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TrialRun run(false);
    run.frames(HandOverTrial::kFrames + 40 * perComparison, c.time);
    EXPECT_EQ(run.trial.switches(), 0) << run.trial.outcome();
    EXPECT_FALSE(run.keptNow()) << run.trial.outcome();
    EXPECT_GE(run.trial.pairsCompared(), 30);
  }
}

// A gain the pairs' spread can explain does not switch it; the same gain with less spread does.
TEST(HandOverTrialThroughTheRun, TheMarginGrowsWithTheSpreadOfThePairs) {
  const long perComparison =
      HandOverTrial::kFramesBetweenComparisons + 3 * HandOverTrial::kFramesPerBlock;
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "pairs spread widely" : "pairs close together");
    TrialRun run(false);
    run.frames(HandOverTrial::kFrames, steadyTimes(20, 20));
    long comparison = 0;
    bool lastOn = false;
    run.frames(20 * perComparison, [&](bool on, long, double) {
      if (on && !lastOn) {
        comparison++;
      }
      lastOn = on;
      // The hand-overs 6 % faster in the median, each comparison's gain 6 % give or take 2 % or
      // 40 %.
      const double swing = comparison % 2 == 0 ? 1 : -1;
      const double gain = 0.06 + swing * (wide ? 0.40 : 0.02) * (comparison % 3 == 0 ? 0 : 1);
      return on ? 20.0 / (1 + gain) : 20.0;
    });
    EXPECT_EQ(run.keptNow(), !wide) << run.trial.outcome();
  }
}

// When the machine changes so that the other way pays, it switches back, once newer pairs say so.
TEST(HandOverTrialThroughTheRun, ItSwitchesBackWhenTheMachineChanges) {
  TrialRun run(false);
  const double change = 120000;  // ms
  run.frames(HandOverTrial::kFrames + 30000, [change](bool on, long frame, double clock) {
    const double faster = 18.0, slower = 22.0;
    return noisy(clock < change ? (on ? faster : slower) : (on ? slower : faster), 0.05, frame);
  });
  // The first trial turns them on (not a switch: its choice is the first), the change off.
  ASSERT_EQ(run.kept.size(), 3u) << run.trial.outcome();
  EXPECT_TRUE(run.kept[1]);
  EXPECT_EQ(run.keptAt[1], static_cast<std::size_t>(HandOverTrial::kFrames));
  EXPECT_FALSE(run.kept[2]);
  EXPECT_EQ(run.trial.switches(), 1);
  // Not on the first pair after the change: half of the recent pairs must say so.
  const long comparisons = HandOverTrial::kRecentPairs / 2 + 1;
  const double switchedAt = run.keptAt[2] * 20.0;  // roughly, the frames being about 20 ms
  EXPECT_GT(switchedAt,
            change + (comparisons - 1) * HandOverTrial::kSecondsBetweenComparisons * 1000 * 0.9);
}

// A comparison whose frames lie far apart in time is begun again: the program waited between them.
TEST(HandOverTrialThroughTheRun, AComparisonWithAGapIsBegunAgain) {
  TrialRun run(false);
  run.frames(HandOverTrial::kFrames + HandOverTrial::kFramesBetweenComparisons + 200,
             steadyTimes(20, 20));
  const int before = run.trial.pairsCompared();
  // Into the next comparison, to its middle block.
  while (!run.trial.timesNextFrame()) {
    run.frames(1, steadyTimes(20, 20));
  }
  run.frames(HandOverTrial::kFramesPerBlock + 1, steadyTimes(20, 20));
  ASSERT_TRUE(run.trial.handsOver());
  // A frame a second later: dropped, and the comparison starts again with the way kept.
  run.clock += 1000;
  run.frames(1, steadyTimes(20, 20));
  EXPECT_TRUE(run.trial.timesNextFrame());
  EXPECT_FALSE(run.trial.handsOver());
  EXPECT_EQ(run.trial.pairsCompared(), before);
  run.frames(3 * HandOverTrial::kFramesPerBlock, steadyTimes(20, 20));
  EXPECT_EQ(run.trial.pairsCompared(), before + 1);
  EXPECT_FALSE(run.trial.timesNextFrame());
}

// Another size drops the pairs: the way kept stays, and only as many new pairs as a decision needs
// can change it.
TEST(HandOverTrialThroughTheRun, ARestartDropsThePairsAndKeepsTheWay) {
  const long perComparison =
      HandOverTrial::kFramesBetweenComparisons + 3 * HandOverTrial::kFramesPerBlock;
  TrialRun run(true);
  run.frames(HandOverTrial::kFrames + 10 * perComparison, steadyTimes(20, 24));
  ASSERT_TRUE(run.keptNow());
  EXPECT_EQ(run.trial.recentPairs(), HandOverTrial::kRecentPairs);
  const std::string before = run.trial.outcome();
  run.trial.restart();
  EXPECT_EQ(run.trial.recentPairs(), 0);
  EXPECT_EQ(run.trial.outcome(), before) << "the reason it was kept for, until a new pair comes";
  EXPECT_FALSE(run.trial.deciding());
  EXPECT_TRUE(run.trial.handsOver());
  // Now off pays; the old pairs would have held on for half of the recent ones.
  const long start = static_cast<long>(run.ways.size());
  run.frames(perComparison + 3 * HandOverTrial::kFramesPerBlock, steadyTimes(24, 20));
  ASSERT_EQ(run.trial.recentPairs(), 1);
  EXPECT_EQ(
      run.trial.outcome().rfind("on: kept from before the frames changed, 1 of the 5 pairs", 0), 0u)
      << run.trial.outcome();
  run.frames(29 * perComparison - 3 * HandOverTrial::kFramesPerBlock, steadyTimes(24, 20));
  ASSERT_EQ(run.kept.size(), 2u) << run.trial.outcome();
  const long comparisonsToSwitch = static_cast<long>(run.keptAt[1]) - start;
  EXPECT_GE(comparisonsToSwitch, (HandOverTrial::kLeastPairs - 1) * perComparison);
  EXPECT_LE(comparisonsToSwitch, (HandOverTrial::kLeastPairs + 1) * perComparison + 200);
}

// Without the first trial (llvmpipe on many threads) the rule's way holds from the first frame,
// and only the comparisons through the run try the other.
TEST(HandOverTrialThroughTheRun, WithoutAFirstTrialOnlyTheComparisonsTryTheOtherWay) {
  TrialRun run(false, false);
  EXPECT_FALSE(run.trial.deciding());
  EXPECT_EQ(run.trial.outcome().find("trying"), std::string::npos) << run.trial.outcome();
  run.frames(HandOverTrial::kFramesBetweenComparisons, steadyTimes(10, 20));
  EXPECT_EQ(run.drawn(true), 0);
  EXPECT_EQ(std::count(run.timedFrames.begin(), run.timedFrames.end(), true), 0);
  run.frames(20000, steadyTimes(10, 20));
  EXPECT_TRUE(run.keptNow()) << run.trial.outcome();
  EXPECT_EQ(run.trial.switches(), 1);
}
