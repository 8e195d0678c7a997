/*
 * Keeps the books of a timing contest between drawing with and without hand-overs. The caller asks
 * handsOver and timesNextFrame before a frame and reports it through frameDrawn afterwards, which
 * moves the state on. The first trial fills times_ and ends in decide; from then on frameDrawn
 * counts frames until a comparison is due, and compared fills three blocks that make one pair.
 * Pairs from both stages gather in recent_ as logarithms, from which reconsider may change the way
 * kept.
 */
#include "core/CHandOverTrial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Works on a copy, because sorting recent_ itself would lose the age order by which addPair drops
// the oldest. `v` must not be empty.
double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A time that is a time: above zero and finite.
bool timed(double milliseconds) {
  return milliseconds > 0 && std::isfinite(milliseconds);
}

// "+12 %" for a gain of ln(1.12).
std::string percent(double logGain) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.0f %%", (std::exp(logGain) - 1) * 100);
  return text;
}

// The standard error of a median of normally spread values is about this many times their
// standard deviation over the square root of their count; and a median absolute deviation
// times kMadToDeviation estimates that deviation.
constexpr double kMedianError = 1.2533;
constexpr double kMadToDeviation = 1.4826;
constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

HandOverTrial::HandOverTrial(bool ruleHandsOver, bool firstTrial) : rule_(ruleHandsOver) {
  // No pairs are gathered here, so the way can change only after kLeastPairs comparisons.
  if (!firstTrial) {
    decided_ = true;
    choice_ = rule_;
    outcome_ = std::string(choice_ ? "on" : "off") +
               ": the rule's way, not tried in the first frames, compared through the run";
  }
}

bool HandOverTrial::blockHandsOver(int block) const {
  // ABBAAB: each pair starts with the way the pair before it ended with.
  const int pair = block / 2;
  const bool firstOfPair = block % 2 == 0;
  const bool pairStartsWithRule = pair % 2 == 0;
  // With rule A, blocks 0 to 5 give A, B, B, A, A, B.
  return firstOfPair == pairStartsWithRule ? rule_ : !rule_;
}

bool HandOverTrial::handsOver() const {
  if (decided_) {
    const bool otherBlock = comparing_ && comparisonBlock_ == 1;
    return otherBlock ? !choice_ : choice_;
  }
  // frames_ counts the frames already drawn, so it is also the index of the next one: 0 and 1 are
  // uncounted, 2 to 5 are block 0.
  if (frames_ < kUncountedFrames) {
    return rule_;
  }
  return blockHandsOver((frames_ - kUncountedFrames) / kFramesPerBlock);
}

bool HandOverTrial::timesNextFrame() const {
  return !decided_ || comparing_;
}

void HandOverTrial::frameDrawn(double milliseconds) {
  const double startedAt = clock_;
  clock_ += timed(milliseconds) ? milliseconds : 0;
  frameDrawn(milliseconds, startedAt);
}

void HandOverTrial::frameDrawn(double milliseconds, double startedAt) {
  // Never moves back, so both overloads can be mixed and the next frame without a start time
  // begins no earlier than this one ended.
  clock_ = std::max(clock_, startedAt + (timed(milliseconds) ? milliseconds : 0));
  if (!decided_) {
    if (frames_ >= kUncountedFrames) {
      times_[(frames_ - kUncountedFrames) / kFramesPerBlock].push_back(milliseconds);
    }
    frames_++;
    if (frames_ == kFrames) {
      decide();
      // Sets the seconds running from here. Without a first trial the value stays at minus
      // infinity and the first comparison waits for the frame count alone.
      lastComparisonEnd_ = startedAt;
    }
    return;
  }
  if (comparing_) {
    compared(milliseconds, startedAt);
    return;
  }
  sinceComparison_++;
  // Both must hold: at 5 ms a frame 100 frames pass in 0.5 s and the clock decides, at 20 ms they
  // take 2 s and the count does. The comparison starts with the next frame, as this one was not
  // timed for it.
  if (sinceComparison_ >= kFramesBetweenComparisons &&
      startedAt - lastComparisonEnd_ >= kSecondsBetweenComparisons * kMillisecondsPerSecond) {
    comparing_ = true;
    beginComparison();
  }
}

void HandOverTrial::beginComparison() {
  comparisonFrame_ = 0;
  comparisonBlock_ = 0;
  for (std::vector<double>& block : blocks_) {
    block.clear();
  }
}

int HandOverTrial::blockFramesFor(double milliseconds) {
  int frames = kFramesPerBlock;
  // Frames of 6 ms give 10 (60 ms), 20 ms stay at 4, and 1 ms stops at 32.
  while (frames < kMostFramesPerBlock && frames * milliseconds < kLeastBlockMilliseconds) {
    frames++;
  }
  return frames;
}

void HandOverTrial::compared(double milliseconds, double startedAt) {
  if (comparisonFrame_ > 0 &&
      startedAt - lastFrameStart_ > kLongestGapSeconds * kMillisecondsPerSecond) {
    // The program waited: begin again with the next frame, the way kept.
    beginComparison();
    return;
  }
  std::vector<double>& block = blocks_[comparisonBlock_];
  if (block.empty()) {
    blockStart_ = startedAt;
  }
  block.push_back(milliseconds);
  lastFrameStart_ = startedAt;
  comparisonFrame_++;
  // Runs from the start of the block's first frame to the end of this one, so time spent between
  // frames counts as well.
  const double blockTime = startedAt + (timed(milliseconds) ? milliseconds : 0) - blockStart_;
  const int frames = static_cast<int>(block.size());
  const bool blockDone = frames >= kFramesPerBlock &&
                         (blockTime >= kLeastBlockMilliseconds || frames >= kMostFramesPerBlock);
  if (!blockDone) {
    return;
  }
  // After the third block the index stands at 3, past the end of blocks_; beginComparison sets it
  // back before compared runs again.
  if (++comparisonBlock_ < 3) {
    return;
  }
  comparing_ = false;
  sinceComparison_ = 0;
  lastComparisonEnd_ = startedAt;
  const double before = medianOf(blocks_[0]), other = medianOf(blocks_[1]);
  const double after = medianOf(blocks_[2]);
  // The waiting counts were already reset above, so a comparison without usable times adds no pair
  // and the next one waits in full.
  if (!timed(before) || !timed(other) || !timed(after)) {
    return;
  }
  // The way kept as the mean of the blocks on either side: a steady trend leaves it even.
  const double kept = (before + after) / 2;
  compared_++;
  // addPair wants the time without hand-overs first, and which block that is depends on the way
  // kept. Kept on, with blocks of 10, 12.1 and 12 ms: on is 11, off is 12.1, and the pair is
  // ln(1.1), about +0.095.
  if (choice_) {
    addPair(other, kept);
  } else {
    addPair(kept, other);
  }
}

void HandOverTrial::addPair(double off, double on) {
  // The logarithm makes gains and losses symmetric: twice as slow and twice as fast differ only in
  // sign.
  recent_.push_back(std::log(off / on));
  if (static_cast<int>(recent_.size()) > kRecentPairs) {
    recent_.erase(recent_.begin());
  }
  reconsider();
}

void HandOverTrial::reconsider() {
  const int n = static_cast<int>(recent_.size());
  if (n < kLeastPairs) {
    return;
  }
  const double median = medianOf(recent_);
  std::vector<double> deviations;
  for (const double x : recent_) {
    deviations.push_back(std::fabs(x - median));
  }
  const double error = kMedianError * kMadToDeviation * medianOf(deviations) / std::sqrt(n);
  // With 9 pairs and a median deviation of 0.05 the error is about 0.031, so the margin is 0.046
  // rather than ln(1.03), about 0.030.
  const double margin = std::max(std::log(1 + kLeastMargin), kSpreadFactor * error);
  const bool before = choice_;
  // A median between -margin and +margin changes nothing, whichever way is kept, so small swings
  // around zero do not flip it.
  if (!choice_ && median > margin) {
    choice_ = true;
  } else if (choice_ && median < -margin) {
    choice_ = false;
  }
  if (choice_ != before) {
    switches_++;
  }
  const bool beyond = std::fabs(median) > margin;
  restarted_ = false;
  outcome_ = std::string(choice_ ? "on" : "off") + ": " + percent(median) +
             " for the hand-overs in the median of the last " + std::to_string(n) +
             " pairs of blocks, " + (beyond ? "beyond" : "within") + " the " +
             percent(margin).substr(1) + " their spread allows; " + std::to_string(compared_) +
             " compared through the run, " + std::to_string(switches_) + " switch" +
             (switches_ == 1 ? "" : "es");
}

void HandOverTrial::restart() {
  // outcome_ and choice_ stay as they are, and so does lastComparisonEnd_, so the seconds already
  // waited still count.
  if (decided_) {
    recent_.clear();
    comparing_ = false;
    sinceComparison_ = 0;
    restarted_ = true;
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
    const bool bothTimed = timed(on) && timed(off);
    // Off at 11.2 ms against on at 10 ms is a gain of 0.12, a win for on.
    const double gain = bothTimed ? off / on - 1 : 0;
    if (bothTimed && gain >= kClearWin) {
      onWins++;
    } else if (bothTimed && on / off - 1 >= kClearWin) {
      offWins++;
    }
    // A pair too close to win still goes into recent_, where it counts towards the later
    // decisions.
    if (bothTimed) {
      recent_.push_back(std::log(off / on));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s%+.0f %%", pair == 0 ? "" : ", ", gain * 100);
    by += text;
  }
  decided_ = true;
  // One lost or undecided pair out of the three is enough to fall back on the rule.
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
  // Until a new pair has come, the reason the way is kept is the one it was kept for.
  if (decided_ && restarted_ && !recent_.empty()) {
    return std::string(choice_ ? "on" : "off") + ": kept from before the frames changed, " +
           std::to_string(recent_.size()) + " of the " + std::to_string(kLeastPairs) +
           " pairs a decision needs compared since; " + std::to_string(compared_) +
           " compared through the run, " + std::to_string(switches_) + " switch" +
           (switches_ == 1 ? "" : "es");
  }
  if (decided_) {
    return outcome_;
  }
  return std::string(handsOver() ? "on" : "off") + ": trying both ways, frame " +
         std::to_string(frames_ + 1) + " of " + std::to_string(kFrames);
}
