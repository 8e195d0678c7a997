#include "app/flight/CPace.h"

namespace {
constexpr Pace::Microseconds kMicrosecondsPerSecond = 1000000;
}  // namespace

Pace::Pace(int stepsPerSecond, int maxStepsPerFrame)
    : stepsPerSecond_(stepsPerSecond), maxStepsPerFrame_(maxStepsPerFrame) {}

void Pace::start(Microseconds now) {
  runStart_ = now;
  nextStep_ = 0;
}

Pace::Microseconds Pace::dueTime(std::int64_t index) const {
  // Exact in integers: 60 steps a second are 16666.67 microseconds apart, and rounding each
  // interval would drift by a step every few seconds.
  return runStart_ + (index * kMicrosecondsPerSecond + stepsPerSecond_ - 1) / stepsPerSecond_;
}

int Pace::stepsDue(Microseconds now) {
  if (now < dueTime(nextStep_)) {
    return 0;
  }
  // Steps 0 .. last are due at `now`.
  const std::int64_t last = (now - runStart_) * stepsPerSecond_ / kMicrosecondsPerSecond;
  const std::int64_t due = last + 1 - nextStep_;
  if (due > maxStepsPerFrame_) {
    // Too far behind: run the bound now and go on from here, one step later.
    runStart_ = now;
    nextStep_ = 1;
    handedAt_ = now;
    return maxStepsPerFrame_;
  }
  handedFrom_ = nextStep_;
  handedAt_ = -1;
  nextStep_ += due;
  return static_cast<int>(due);
}

Pace::Microseconds Pace::untilNextStep(Microseconds now) const {
  const Microseconds wait = dueTime(nextStep_) - now;
  return wait > 0 ? wait : 0;
}

Pace::Microseconds Pace::handedDueTime(int i) const {
  return handedAt_ >= 0 ? handedAt_ : dueTime(handedFrom_ + i);
}
