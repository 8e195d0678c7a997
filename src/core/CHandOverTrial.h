// Whether the frame's hand-overs to the rasteriser (DrawCache::handOver) pay on this machine,
// found out by the program itself from the first frames of a run: they are drawn each way in
// turn, in blocks, and a way is kept only when it wins clearly in every pair of blocks; otherwise
// the rule's choice (CHandOverRule.h) holds.
//
// Why a trial: the rule decides from llvmpipe's thread count and the processors alone, and on one
// kind of machine or another that gives away a tenth of the frame or more. Measured with
// bench/frame_bench on a 15-core virtual AMD EPYC (docs/performance.md): with three or four
// rasteriser threads on four cores, where the rule turns them off, the hand-overs were 10-30 %
// faster in most runs and 12-26 % slower in one; with two threads on two cores, off by the rule
// too, within a few per cent either way on quiet cores and 6-16 % slower on cores shared with other
// work; at 600 x 600 and at 1920 x 1080 alike. What decides it is how much of the machine the
// rasteriser's threads and this thread find idle while the other works, which changes with the
// moment and which no property of the machine tells beforehand. Over 36 such runs the trial chose
// a way 16 times, each time the way that was the faster over the whole run (or within 2 % of it).
//
// What it costs: the frames drawn the slower way, at most the other way's three blocks (12
// frames), and a wait for each trial frame's end, which the swap makes anyway.
//
// Why it cannot be tipped by a busy moment: the blocks alternate in the order ABBAAB (A the
// rule's way), so that a machine growing busier or quieter through the trial favours each way in
// turn; each block counts the median of its frames, so one slow frame does not move it; and a way
// must win all three pairs by kClearWin. The pixels are the same either way, so the frames of the
// trial are the program's ordinary frames.
//
// This class is only the bookkeeping: it says which way the next frame goes and takes the time
// each frame took (DrawCache times them). No GL, no clock.
#ifndef HOVERDRIFT_CORE_CHANDOVERTRIAL_H
#define HOVERDRIFT_CORE_CHANDOVERTRIAL_H

#include <string>
#include <vector>

class HandOverTrial {
 public:
  // The first frames are drawn the rule's way and not counted: the first compiles the display
  // lists and the second still loads what the first left cold.
  static constexpr int kUncountedFrames = 2;
  // Frames in a block, blocks in a pair (one each way) and pairs in the trial.
  static constexpr int kFramesPerBlock = 4;
  static constexpr int kPairs = 3;
  static constexpr int kBlocks = 2 * kPairs;
  // The frames a trial draws, uncounted ones included.
  static constexpr int kFrames = kUncountedFrames + kBlocks * kFramesPerBlock;
  // A way wins a pair when the other way's median frame is at least this much longer (0.05: 5 %).
  static constexpr double kClearWin = 0.05;

  // A trial that keeps `ruleHandsOver` unless the other way wins every pair.
  explicit HandOverTrial(bool ruleHandsOver);

  // True until the trial has decided.
  bool deciding() const { return !decided_; }

  // The way the next frame is drawn: while deciding, the trial's; then the way decided.
  bool handsOver() const;

  // The frame just drawn the way handsOver() said took `milliseconds`. Ignored once decided.
  void frameDrawn(double milliseconds);

  // Drops the frames counted so far and starts again with the uncounted frames (the frames have
  // changed, as when the window takes another size). Nothing once decided.
  void restart();

  // One line on the outcome, such as "on: faster in 3 of 3 pairs of blocks (by 12 %, 9 %, 15 %)",
  // or while deciding how far the trial has come.
  std::string outcome() const;

 private:
  // The way block `block` (0 to kBlocks - 1) is drawn.
  bool blockHandsOver(int block) const;
  void decide();

  bool rule_;
  int frames_ = 0;                      // frames seen since the start or the last restart
  std::vector<double> times_[kBlocks];  // per block, the frames' milliseconds
  bool decided_ = false;
  bool choice_ = false;
  std::string outcome_;
};

#endif  // HOVERDRIFT_CORE_CHANDOVERTRIAL_H
