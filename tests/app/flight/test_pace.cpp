// The animations' pace, read off a fake clock: how many steps a second of wall-clock time gives
// at any frame rate, the bound on the steps of one frame, and the wait until the next step.
#include "app/flight/CPace.h"
#include "app/flight/animations.h"
#include "app/flight/steps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/project_main.h"

namespace {

constexpr Pace::Microseconds kSecond = 1000000;
// A take-off from rest, and a landing from its height, in steps.
constexpr int kTakeOffSteps = 250 + 81;
constexpr int kLandingSteps = 82 + 121;

struct StepRun {
  int steps = 0;                    // steps handed out in all
  int mostInAFrame = 0;             // the most handed out by one call
  int frames = 0;                   // calls
  Pace::Microseconds duration = 0;  // clock time from the start to the call that gave the last step
};

// Asks the pace every `frame` microseconds from the start until `until` microseconds have passed
// or `wanted` steps are out, as a main loop drawing at that rate does.
StepRun runFor(Pace::Microseconds frame, Pace::Microseconds until, int wanted = 1 << 30) {
  Pace pace(kStepsPerSecond, kMaxStepsPerFrame);
  pace.start(0);
  StepRun run;
  for (Pace::Microseconds now = 0; now < until && run.steps < wanted; now += frame) {
    const int steps = pace.stepsDue(now);
    run.frames++;
    run.steps += steps;
    run.mostInAFrame = std::max(run.mostInAFrame, steps);
    if (steps > 0) {
      run.duration = now;
    }
  }
  return run;
}

TEST(Pace, TheRateAndTheBoundAreSixtyAndFour) {
  EXPECT_EQ(kStepsPerSecond, 60);
  EXPECT_EQ(kMaxStepsPerFrame, 4);
}

// Ten seconds of the clock at frame rates from far above the step rate to below the bound's.
struct RateCase {
  const char* name;
  Pace::Microseconds frame;  // microseconds between two frames
  int mostInAFrame;
};

class PaceAtFrameRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(PaceAtFrameRate, TenSecondsGiveSixHundredStepsDownToFifteenFramesASecond) {
  const RateCase& c = GetParam();
  const StepRun run = runFor(c.frame, 10 * kSecond);
  EXPECT_EQ(run.mostInAFrame, c.mostInAFrame);
  if (c.frame <= kSecond / 15) {
    // 600 due in ten seconds; the last frame may not have come for the last few of them yet.
    EXPECT_LE(run.steps, 600);
    EXPECT_GE(run.steps, 600 - c.mostInAFrame);
  } else {
    // Slower: the first frame runs the first step, every later one the bound, the rest dropped.
    EXPECT_EQ(run.steps, 1 + (run.frames - 1) * kMaxStepsPerFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PaceAtFrameRate,
    ::testing::Values(
        // A machine asked every millisecond gets one step each 1/60 s and nothing in between.
        RateCase{"every_millisecond", 1000, 1}, RateCase{"at_sixty_frames", kSecond / 60, 1},
        // Slower machines get several steps a frame.
        RateCase{"at_thirty_frames", kSecond / 30, 2}, RateCase{"at_twenty_frames", 50000, 3},
        RateCase{"at_fifteen_frames", kSecond / 15, 4},
        // Below 15 frames a second the bound holds.
        RateCase{"at_ten_frames", 100000, 4}, RateCase{"at_two_frames", 500000, 4}),
    [](const ::testing::TestParamInfo<RateCase>& test) { return std::string(test.param.name); });

TEST(Pace, ATakeOffAndALandingTakeTheirStepsAtSixtyASecondAtAnyRateDownToFifteen) {
  for (const Pace::Microseconds frame :
       {Pace::Microseconds{1000}, kSecond / 60, kSecond / 24, kSecond / 15}) {
    const StepRun takeOff = runFor(frame, 60 * kSecond, kTakeOffSteps);
    EXPECT_GE(takeOff.steps, kTakeOffSteps);
    // 331 steps, the first at once: 330 / 60 s, give or take the frame that runs the last.
    EXPECT_NEAR(takeOff.duration / 1e6, (kTakeOffSteps - 1) / 60.0, frame / 1e6)
        << "frames " << frame << " us apart";
    const StepRun landing = runFor(frame, 60 * kSecond, kLandingSteps);
    EXPECT_NEAR(landing.duration / 1e6, (kLandingSteps - 1) / 60.0, frame / 1e6)
        << "frames " << frame << " us apart";
  }
}

TEST(Pace, AStallIsNotCaughtUp) {
  Pace pace(kStepsPerSecond, kMaxStepsPerFrame);
  pace.start(0);
  EXPECT_EQ(pace.stepsDue(0), 1);
  // Five seconds without a frame: the bound, and the next step one step's time later.
  EXPECT_EQ(pace.stepsDue(5 * kSecond), kMaxStepsPerFrame);
  EXPECT_EQ(pace.untilNextStep(5 * kSecond), 16667);
  EXPECT_EQ(pace.stepsDue(5 * kSecond + 16666), 0);
  EXPECT_EQ(pace.stepsDue(5 * kSecond + 16667), 1);
  // Then the pace goes on as before: a second gives its 60 steps.
  int steps = 0;
  for (Pace::Microseconds now = 5 * kSecond + 17667; now <= 6 * kSecond + 16667; now += 1000) {
    steps += pace.stepsDue(now);
  }
  EXPECT_EQ(steps, 60);
}

TEST(Pace, TheWaitUntilTheNextStepIsNeverNegativeAndAStartBeginsAtOnce) {
  Pace pace(kStepsPerSecond, kMaxStepsPerFrame);
  pace.start(7 * kSecond);
  EXPECT_EQ(pace.untilNextStep(7 * kSecond), 0);
  EXPECT_EQ(pace.stepsDue(7 * kSecond), 1);
  EXPECT_EQ(pace.untilNextStep(7 * kSecond), 16667);
  EXPECT_EQ(pace.untilNextStep(7 * kSecond + 10000), 6667);
  // Late: the step is due, there is nothing to wait for.
  EXPECT_EQ(pace.untilNextStep(7 * kSecond + 20000), 0);
  // The steps of a second are spread over it exactly: step 60 is due a second after step 0.
  pace.start(10 * kSecond);
  int steps = 0;
  for (Pace::Microseconds now = 10 * kSecond; now < 11 * kSecond; now += 1000) {
    steps += pace.stepsDue(now);
  }
  EXPECT_EQ(steps, 60);
  EXPECT_EQ(pace.untilNextStep(11 * kSecond - 1), 1);
  // A new start forgets the old run.
  pace.start(20 * kSecond);
  EXPECT_EQ(pace.untilNextStep(20 * kSecond), 0);
  EXPECT_EQ(pace.stepsDue(20 * kSecond), 1);
}

}  // namespace
