// The share of the window's resolution the scene is drawn at: 1 draws it at the window's own
// (the default, and the frames the program always drew); below 1 the scene goes into the lower
// left of the back buffer, that many times the window's width and height, and is stretched over
// the window before the overlays, which keep the window's resolution (shell/CScaledFrame.h).
//
// --render-scale F fixes it (from kLeast to 1); --render-scale auto lets the frames choose it
// from kAutoScales: where a software rasteriser draws a large window (a 4K screen without a
// working graphics driver) slower than the steps' pace, the scale goes down a step whenever the
// median frame of the last kFramesJudged misses the pace, and up a step only when the frame
// would still leave room at the higher scale, judged as if its whole time grew with the pixels
// (its fixed part does not, so the guess is on the safe side). That gap between the two bounds is
// the hysteresis: a scale lowered because its frames missed is not taken again until they would
// fit it with kRoom to spare.
//
// A lower scale is not always a shorter frame: the copy and the stretch cost a pass over the
// window's pixels each, and under a software rasteriser at 3840 x 2160 that pass costs about what
// the smaller scene saves (docs/performance.md). So a step down is judged against the scale it
// left: when its frames are not at least kLeastSaving shorter, the scale goes back up and the
// scales below stay out of reach for kJudgementsBarred judgements, after which a step down is
// tried again (the machine may have changed); each try that saves nothing again doubles that
// wait, up to kMostJudgementsBarred (some ten minutes of frames at 4K under llvmpipe), so that
// a machine where no lower scale pays spends ever fewer frames finding it out again.
//
// No GL, no clock: the shell hands it each frame's time.
#ifndef HOVERDRIFT_APP_PLATFORM_CRENDERSCALE_H
#define HOVERDRIFT_APP_PLATFORM_CRENDERSCALE_H

#include <string>
#include <vector>

class RenderScale {
 public:
  // The least scale --render-scale takes, and the least auto goes to: below half the window's
  // resolution the picture is too coarse to fly by.
  static constexpr double kLeast = 0.25;
  static constexpr double kLeastAuto = 0.5;
  // The most it takes, the window's own resolution, and the scale unless it gives one.
  static constexpr double kMost = 1.0;
  static constexpr double kDefault = kMost;
  // The scales auto steps through, from the window's own resolution down.
  static constexpr double kAutoScales[] = {1.0, 0.875, 0.75, 0.625, 0.5};
  static constexpr int kAutoScaleCount = sizeof kAutoScales / sizeof kAutoScales[0];
  // The pace frames should keep: the animation's steps, 60 a second.
  static constexpr int kFramesPerSecondAimed = 60;
  static constexpr double kPaceMilliseconds = 1000.0 / kFramesPerSecondAimed;
  // Frames judged at a time, after the first kFramesSettling at a new scale (the first of them
  // makes the stretch's texture at the new size).
  static constexpr int kFramesJudged = 30;
  static constexpr int kFramesSettling = 2;
  // Up a step only when the frame at the higher scale would take at most this share of the pace.
  static constexpr double kRoom = 0.8;
  // A step down is kept only when its frames are at least this much shorter (0.05: 5 %) than
  // those of the scale it left; otherwise the scales below stay barred for this many judgements.
  static constexpr double kLeastSaving = 0.05;
  static constexpr int kJudgementsBarred = 20;
  static constexpr int kMostJudgementsBarred = 20 * 32;

  // The program's one (the shell sets it from the command line).
  static RenderScale& shared();

  // A fixed scale, from kLeast to 1 (outside that, it is brought within).
  void setFixed(double scale);
  // Auto, starting from the window's own resolution.
  void setAuto();
  bool automatic() const { return automatic_; }

  // The scale the next frame is drawn at.
  double scale() const;

  // With auto, a frame drawn at scale() took `milliseconds`: after kFramesJudged of them the
  // scale may change. Nothing otherwise; a time that is no time (not above zero, not finite) is
  // not counted.
  void frameDrawn(double milliseconds);

  // How many times auto's scale has changed.
  int changes() const { return changes_; }

  // The pixels a window's side of `side` pixels gives the scene at `scale`: rounded, at least 1.
  static int sideAt(int side, double scale);

  // "0.75" for the status line and the benchmark: at most three decimals, none trailing.
  static std::string text(double scale);

 private:
  bool automatic_ = false;
  double fixed_ = kDefault;
  int level_ = 0;  // auto: the index in kAutoScales
  int settling_ = 0;
  std::vector<double> times_;
  int changes_ = 0;
  // The median of the last judgement at the scale above, when the scale has just stepped down
  // from it; 0 otherwise.
  double above_ = 0;
  int barredFrom_ = kAutoScaleCount;  // levels from this one down are out of reach
  int barredFor_ = 0;                 // judgements left until they are not
  int nextBar_ = kJudgementsBarred;   // how long the next step down that saves nothing bars
};

// Auto goes from the window's own resolution down to kLeastAuto, which --help quotes.
static_assert(RenderScale::kAutoScales[0] == RenderScale::kMost);
static_assert(RenderScale::kAutoScales[RenderScale::kAutoScaleCount - 1] ==
              RenderScale::kLeastAuto);

#endif  // HOVERDRIFT_APP_PLATFORM_CRENDERSCALE_H
