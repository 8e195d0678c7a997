/*
 * Runs a fixed schedule of frames in two drawing ways and settles on one from their times. The
 * caller asks handsOver() before a frame and passes its time to frameDrawn() afterwards; both work
 * from the same frame count, so a time lands in the block of the way it was drawn. The last frame
 * triggers decide(), whose choice then stays fixed.
 */
#include "core/CHandOverTrial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Takes a copy, so sorting leaves the block's times in order. It needs at least one time: decide()
// runs only when each block holds four, and the median is then the mean of the middle two.
double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

HandOverTrial::HandOverTrial(bool ruleHandsOver) : rule_(ruleHandsOver) {}

bool HandOverTrial::blockHandsOver(int block) const {
  // ABBAAB: each pair starts with the way the pair before it ended with.
  const int pair = block / 2;
  const bool firstOfPair = block % 2 == 0;
  const bool pairStartsWithRule = pair % 2 == 0;
  // Block 2 opens pair 1, which does not start with the rule, so it gets the other way; block 3
  // gets the rule's.
  return firstOfPair == pairStartsWithRule ? rule_ : !rule_;
}

bool HandOverTrial::handsOver() const {
  if (decided_) {
    return choice_;
  }
  if (frames_ < kUncountedFrames) {
    return rule_;
  }
  return blockHandsOver((frames_ - kUncountedFrames) / kFramesPerBlock);
}

void HandOverTrial::frameDrawn(double milliseconds) {
  if (decided_) {
    return;
  }
  if (frames_ >= kUncountedFrames) {
    times_[(frames_ - kUncountedFrames) / kFramesPerBlock].push_back(milliseconds);
  }
  frames_++;
  if (frames_ == kFrames) {
    decide();
  }
}

void HandOverTrial::restart() {
  if (decided_) {
    return;
  }
  frames_ = 0;
  for (std::vector<double>& block : times_) {
    block.clear();
  }
}

void HandOverTrial::decide() {
  int onWins = 0, offWins = 0;
  std::string by;
  for (int pair = 0; pair < kPairs; pair++) {
    double on = 0, off = 0;
    for (int block = 2 * pair; block < 2 * pair + 2; block++) {
      (blockHandsOver(block) ? on : off) = medianOf(times_[block]);
    }
    // How much longer the frame is without them than with them: positive, they pay. Times that
    // are no times (none, or not above zero) win nothing.
    const bool timed = on > 0 && off > 0 && std::isfinite(on) && std::isfinite(off);
    const double gain = timed ? off / on - 1 : 0;
    if (timed && gain >= kClearWin) {
      // Each way is measured against its own time: on 12 ms and off 10 ms gives off a 20 % win,
      // though the text shows -17 %.
      onWins++;
    } else if (timed && on / off - 1 >= kClearWin) {
      offWins++;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s%+.0f %%", pair == 0 ? "" : ", ", gain * 100);
    by += text;
  }
  decided_ = true;
  if (onWins == kPairs || offWins == kPairs) {
    choice_ = onWins == kPairs;
    outcome_ = std::string(choice_ ? "on" : "off") + ": faster in " + std::to_string(kPairs) +
               " of " + std::to_string(kPairs) + " pairs of blocks (" + by + " for the hand-overs)";
  } else {
    choice_ = rule_;
    outcome_ = std::string(choice_ ? "on" : "off") +
               ": the rule's way, no way faster in every pair of blocks by " +
               std::to_string(static_cast<int>(std::lround(kClearWin * 100))) + " % (" + by +
               " for the hand-overs)";
  }
}

std::string HandOverTrial::outcome() const {
  if (decided_) {
    return outcome_;
  }
  return std::string(handsOver() ? "on" : "off") + ": trying both ways, frame " +
         std::to_string(frames_ + 1) + " of " + std::to_string(kFrames);
}
