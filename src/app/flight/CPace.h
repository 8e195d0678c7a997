// A steady pace of animation steps over wall-clock time, whatever the frame rate: a fixed step
// rate, and a bound on the steps one frame may run.
//
// The caller reads the clock and asks how many steps are due; a machine that draws faster than
// the rate gets zero steps and the time until the next one, so it can sleep; a machine that draws
// slower gets several steps before each frame, at most the bound, and the time beyond the bound is
// dropped, so that a stall (a dragged window, a busy machine) does not have to be caught up step
// by step afterwards.
#ifndef HOVERDRIFT_APP_FLIGHT_CPACE_H
#define HOVERDRIFT_APP_FLIGHT_CPACE_H

#include <cstdint>

class Pace {
 public:
  using Microseconds = std::int64_t;

  // stepsPerSecond > 0, maxStepsPerFrame >= 1.
  Pace(int stepsPerSecond, int maxStepsPerFrame);

  // Starts a run of steps at `now`: the first step is due at once, the next ones each
  // 1 / stepsPerSecond later.
  void start(Microseconds now);

  // The steps due at `now` and not yet handed out, at most maxStepsPerFrame; they count as run.
  // When more were due, the rest are dropped and the next step is due one step after `now`.
  int stepsDue(Microseconds now);

  // Microseconds from `now` until the next step is due; 0 if one is due already.
  Microseconds untilNextStep(Microseconds now) const;

  // When the `i`-th (from 0) of the steps the last stepsDue handed out was due: one step after
  // another at the steady rate, or all at the time asked when too many were due and the rest were
  // dropped. A recording of the flight keeps these times, so that a replay steps as steadily.
  Microseconds handedDueTime(int i) const;

 private:
  // When step `index` of the run is due: runStart_ + index / stepsPerSecond, rounded up.
  Microseconds dueTime(std::int64_t index) const;

  int stepsPerSecond_;
  int maxStepsPerFrame_;
  Microseconds runStart_ = 0;
  std::int64_t nextStep_ = 0;  // index of the first step not yet handed out
  // The steps the last stepsDue handed out: from this index of the run, or all at `handedAt_`
  // when it dropped the rest (-1 otherwise).
  std::int64_t handedFrom_ = 0;
  Microseconds handedAt_ = -1;
};

#endif  // HOVERDRIFT_APP_FLIGHT_CPACE_H
