/*
 * Counts frames over a stretch of time and keeps the last full stretch's count and length for the
 * rate and report.
 */
#include "app/overlay/CFrameRate.h"

#include <cstdio>

namespace {
constexpr double kMillisecondsPerSecond = 1000.0;
}  // namespace

FrameRate::FrameRate(Milliseconds window) : window_(window) {}

bool FrameRate::frameDrawn(Milliseconds now) {
  if (!started_ || now - lastFrame_ > kIdleGap || now < lastFrame_) {
    started_ = true;
    windowStart_ = now;
    lastFrame_ = now;
    counted_ = 0;
    // frames_ and span_ keep their old values here, so only known() tells that they are out of
    // date.
    known_ = false;
    return false;
  }
  lastFrame_ = now;
  counted_++;
  if (now - windowStart_ < window_) {
    return false;
  }
  known_ = true;
  frames_ = counted_;
  span_ = now - windowStart_;
  // The closing frame also opens the next window: frames at 0, 500 and 1000 ms count 2 over 1000
  // ms.
  windowStart_ = now;
  counted_ = 0;
  return true;
}

double FrameRate::perSecond() const {
  return span_ > 0 ? frames_ * kMillisecondsPerSecond / static_cast<double>(span_) : 0.0;
}

std::string FrameRate::report() const {
  char line[96];
  std::snprintf(line, sizeof line, "%d frames in %.1f seconds = %.3f FPS", frames_,
                static_cast<double>(span_) / kMillisecondsPerSecond, perSecond());
  return line;
}
