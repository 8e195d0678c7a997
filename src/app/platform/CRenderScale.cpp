/*
 * Gives the share of the window's resolution to draw at, either fixed or stepped by measured frame
 * times. frameDrawn() gathers times until a batch is full, then its median moves level_ by at most
 * one step, which scale() reads for the next frame. After a step down, above_ carries the old
 * median into the next judgement, which keeps or undoes the step.
 */
#include "app/platform/CRenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// `v` must not be empty; an even count averages the middle two.
double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

RenderScale& RenderScale::shared() {
  static RenderScale scale;
  return scale;
}

void RenderScale::setFixed(double scale) {
  automatic_ = false;
  // NaN fails both comparisons: it becomes the default.
  fixed_ = scale >= kLeast ? std::min(scale, kMost) : scale < kLeast ? kLeast : kDefault;
  times_.clear();
}

void RenderScale::setAuto() {
  automatic_ = true;
  level_ = 0;
  settling_ = kFramesSettling;
  times_.clear();
  above_ = 0;
  barredFrom_ = kAutoScaleCount;
  barredFor_ = 0;
  nextBar_ = kJudgementsBarred;
}

double RenderScale::scale() const {
  return automatic_ ? kAutoScales[level_] : fixed_;
}

void RenderScale::frameDrawn(double milliseconds) {
  if (!automatic_ || !(milliseconds > 0) || !std::isfinite(milliseconds)) {
    return;
  }
  if (settling_ > 0) {
    settling_--;
    return;
  }
  times_.push_back(milliseconds);
  if (static_cast<int>(times_.size()) < kFramesJudged) {
    return;
  }
  const double median = medianOf(times_);
  times_.clear();
  const int before = level_;
  // Counted down before judging, so the judgement that ends the bar may itself step down.
  if (barredFor_ > 0 && --barredFor_ == 0) {
    barredFrom_ = kAutoScaleCount;
  }
  const double above = above_;
  above_ = 0;
  // above_ is set only by a step down, so level_ is at least 1 here. After 20 ms above, a median
  // over 19 ms goes back.
  if (above > 0 && median > above * (1 - kLeastSaving)) {
    // The step down saved nothing: back up, and no lower for a while, longer each time.
    level_--;
    barredFrom_ = level_ + 1;
    barredFor_ = nextBar_;
    nextBar_ = std::min(2 * nextBar_, kMostJudgementsBarred);
  } else if (above > 0) {
    // The step down paid: the next one that does not is barred for the shortest while again.
    nextBar_ = kJudgementsBarred;
    if (median > kPaceMilliseconds && level_ + 1 < std::min(barredFrom_, kAutoScaleCount)) {
      level_++;
      above_ = median;
    }
  } else if (median > kPaceMilliseconds && level_ + 1 < std::min(barredFrom_, kAutoScaleCount)) {
    level_++;
    above_ = median;
  } else if (level_ > 0) {
    // Pixels grow with the scale's square: 0.875 to 1 is about 1.31 times, so a median up to about
    // 10.2 ms steps up.
    const double grows = kAutoScales[level_ - 1] / kAutoScales[level_];
    if (median * grows * grows <= kRoom * kPaceMilliseconds) {
      level_--;
    }
  }
  if (level_ != before) {
    changes_++;
    settling_ = kFramesSettling;
  }
}

int RenderScale::sideAt(int side, double scale) {
  return std::max(1, static_cast<int>(std::lround(side * scale)));
}

std::string RenderScale::text(double scale) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", scale);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') {
    s.pop_back();
  }
  // 1.000 has become "1." by now and ends as "1".
  if (!s.empty() && s.back() == '.') {
    s.pop_back();
  }
  return s;
}
