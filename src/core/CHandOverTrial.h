// Whether the frame's hand-overs to the rasteriser (DrawCache::handOver) pay on this machine,
// found out by the program itself while it draws: first from the first frames of a run, drawn each
// way in turn in blocks, where a way is kept only when it wins clearly in every pair of blocks
// (otherwise the rule's choice, CHandOverRule.h, holds); then all through the run, every few
// seconds, a short block of frames drawn the other way between two blocks drawn the way kept, and
// the way kept is the one the median of the recent pairs favours by more than their spread can
// explain.
//
// Why a trial: the rule decides from llvmpipe's thread count and the processors alone, and on one
// kind of machine or another that gives away a tenth of the frame or more. Measured with
// bench/frame_bench on a 15-core virtual AMD EPYC (docs/performance.md): with three or four
// rasteriser threads on four cores, where the rule turns them off, the hand-overs were 10-30 %
// faster in most runs and 12-26 % slower in one; with two threads on two cores, off by the rule
// too, within a few per cent either way on quiet cores and 6-16 % slower on cores shared with other
// work; at 600 x 600 and at 1920 x 1080 alike. What decides it is how much of the machine the
// rasteriser's threads and this thread find idle while the other works, which changes with the
// moment and which no property of the machine tells beforehand.
//
// Why it goes on through the run: the first frames are one moment. On quiet cores where the
// hand-overs were 13-20 % faster in the paired frames of whole runs, one noisy pair of blocks out
// of three kept them off in three runs of three; and what else runs on the machine changes while
// the program runs. So the first trial only makes the first choice, and its three pairs are the
// first of the pairs the later comparisons add to.
//
// What it costs: in the first trial, the frames drawn the slower way, at most the other way's
// three blocks (12 frames); later, one block of frames the other way (kFramesPerBlock, more for
// short frames, kLeastBlockMilliseconds of them) in at least kFramesBetweenComparisons frames and
// kSecondsBetweenComparisons seconds (at most 4 % of the frames at any frame rate); and a
// wait for each timed frame's end, which the swap makes anyway.
//
// Why it cannot be tipped by a busy moment: in the first trial the blocks alternate in the order
// ABBAAB (A the rule's way), so that a machine growing busier or quieter through the trial
// favours each way in turn; each block counts the median of its frames, so one slow frame does
// not move it; and a way must win all three pairs by kClearWin. Later each comparison sets the
// other way's block against the mean of the blocks before and after it, which a steady trend
// leaves even; a switch needs the median of at least kLeastPairs recent pairs, so no one pair
// moves it; and the comparisons lie seconds apart, so a busy moment falls on one of them. The
// margin is the larger of kLeastMargin and kSpreadFactor standard errors of that median, as the
// pairs' own spread (their median absolute deviation) gives it: a noisy machine needs a larger
// gain to switch. Once switched, the same pairs hold the new way until newer ones, as many as
// half of the recent pairs, say otherwise by that margin again: it switches back when the
// machine changes, not on the next pair.
//
// The pixels are the same either way, so the frames of the trial and of the comparisons are the
// program's ordinary frames.
//
// This class is only the bookkeeping: it says which way the next frame goes and whether its time
// is wanted, and takes the time each frame took and when it began (DrawCache times them). No GL,
// no clock.
#ifndef HOVERDRIFT_CORE_CHANDOVERTRIAL_H
#define HOVERDRIFT_CORE_CHANDOVERTRIAL_H

#include <limits>
#include <string>
#include <vector>

class HandOverTrial {
 public:
  // The first frames are drawn the rule's way and not counted: the first compiles the display
  // lists and the second still loads what the first left cold.
  static constexpr int kUncountedFrames = 2;
  // Frames in a block, blocks in a pair (one each way) and pairs in the first trial.
  static constexpr int kFramesPerBlock = 4;
  static constexpr int kPairs = 3;
  static constexpr int kBlocks = 2 * kPairs;
  // The frames the first trial draws, uncounted ones included.
  static constexpr int kFrames = kUncountedFrames + kBlocks * kFramesPerBlock;
  // In the first trial, a way wins a pair when the other way's median frame is at least this
  // much longer (0.05: 5 %).
  static constexpr double kClearWin = 0.05;

  // Through the run: a comparison (a block the way kept, one the other way, one the way kept)
  // begins once at least this many frames and seconds have gone since the last one ended.
  static constexpr int kFramesBetweenComparisons = 100;
  static constexpr double kSecondsBetweenComparisons = 1.5;
  // A comparison's block takes at least kFramesPerBlock frames and, where frames are short, as
  // many more as make kLeastBlockMilliseconds (a block of four 6 ms frames is one moment of the
  // machine's: its median swings by a fifth from block to block), at most kMostFramesPerBlock.
  static constexpr double kLeastBlockMilliseconds = 60.0;
  static constexpr int kMostFramesPerBlock = 32;
  // The frames a comparison's block takes where each frame takes `milliseconds`.
  static int blockFramesFor(double milliseconds);
  // A comparison whose frames lie further apart than this (the program waited between them, as
  // while nothing moves) is dropped and begun again: its blocks would not be beside each other.
  static constexpr double kLongestGapSeconds = 0.5;
  // The pairs a decision reads: the most recent ones, at least kLeastPairs of them.
  static constexpr int kRecentPairs = 11;
  static constexpr int kLeastPairs = 5;
  // The least gain of the median pair that switches the way (0.03: 3 %), and how many standard
  // errors of that median, from the pairs' spread, it must lie beyond.
  static constexpr double kLeastMargin = 0.03;
  static constexpr double kSpreadFactor = 1.5;

  // A frame whose time was not taken (timesNextFrame() was false).
  static constexpr double kNotTimed = std::numeric_limits<double>::quiet_NaN();

  // A trial that starts with `ruleHandsOver`. With `firstTrial` the first frames try both ways
  // (kFrames of them) and keep the rule's way unless the other wins every pair; without, the
  // rule's way is kept from the first frame and only the comparisons through the run may change
  // it.
  explicit HandOverTrial(bool ruleHandsOver, bool firstTrial = true);

  // True until the first trial has decided.
  bool deciding() const { return !decided_; }

  // The way the next frame is drawn: while deciding, the trial's; in a comparison's middle block
  // the other way; otherwise the way kept.
  bool handsOver() const;

  // The way kept, a comparison's other block aside: while deciding, the rule's.
  bool wayKept() const { return decided_ ? choice_ : rule_; }

  // Whether the next frame's time is wanted: through the first trial and a comparison.
  bool timesNextFrame() const;

  // The frame just drawn the way handsOver() said took `milliseconds` (kNotTimed when its time
  // was not wanted) and began at `startedAt`, in milliseconds on a steady clock. Every frame drawn
  // the program's way is told, timed or not: the comparisons count them.
  void frameDrawn(double milliseconds, double startedAt);
  // The same for frames drawn one right after another: each begins where the one before ended.
  void frameDrawn(double milliseconds);

  // The frames have changed (the window took another size): while deciding, the first trial
  // starts again with its uncounted frames; later, the pairs compared so far and a comparison
  // under way are dropped, and the way kept stays until new pairs say otherwise.
  void restart();

  // One line on the way kept and why, such as "on: faster in 3 of 3 pairs of blocks (by 12 %,
  // 9 %, 15 %)" or, once enough pairs have been compared through the run, the median of the
  // recent ones against its margin; while deciding, how far the first trial has come.
  std::string outcome() const;

  // How often the way kept has changed after the first trial, and how many pairs have been
  // compared through the run (the first trial's three not counted).
  int switches() const { return switches_; }
  int pairsCompared() const { return compared_; }
  // The pairs the next decision reads: the first trial's and the comparisons', the most recent
  // kRecentPairs of them, at the window's present size.
  int recentPairs() const { return static_cast<int>(recent_.size()); }

 private:
  // The way block `block` (0 to kBlocks - 1) of the first trial is drawn.
  bool blockHandsOver(int block) const;
  void decide();
  // A comparison's frame drawn, and a comparison begun (again).
  void compared(double milliseconds, double startedAt);
  void beginComparison();
  // A pair's frame times, off / on, added to the recent ones, and the way reconsidered.
  void addPair(double off, double on);
  void reconsider();

  bool rule_;
  int frames_ = 0;                      // frames of the first trial since its start or restart
  std::vector<double> times_[kBlocks];  // per block, the frames' milliseconds
  bool decided_ = false;
  bool choice_ = false;
  std::string outcome_;

  // Through the run.
  int sinceComparison_ = 0;  // frames since the last comparison ended
  double lastComparisonEnd_ = -std::numeric_limits<double>::infinity();
  bool comparing_ = false;
  int comparisonFrame_ = 0;        // frames of the comparison under way so far
  int comparisonBlock_ = 0;        // its block now: 0 kept, 1 the other way, 2 kept
  double blockStart_ = 0;          // when that block's first frame began
  std::vector<double> blocks_[3];  // its blocks' frame times: kept, other, kept
  double lastFrameStart_ = 0;      // the last frame's start, to see gaps
  double clock_ = 0;               // for frameDrawn(milliseconds): the next frame's start
  std::vector<double> recent_;     // the recent pairs: ln(off / on), the oldest first
  int switches_ = 0;
  int compared_ = 0;
  bool restarted_ = false;  // the pairs were dropped, and too few have come since for a decision
};

#endif  // HOVERDRIFT_CORE_CHANDOVERTRIAL_H
