// Frames a second, counted over windows of drawing: the status line shows the last second's,
// --fps prints every five seconds'.
//
// A window opens at a frame and closes at the first frame at least its length later; its figure
// is the frames drawn after the opening one, over the time between the two. A frame that comes
// more than kIdleGap after the one before means the program was waiting for input, not drawing:
// it opens a new window and the figure is forgotten, so a pause is never taken for a slow frame
// rate. (A program that draws less than one frame a second is therefore never measured.)
#ifndef HOVERDRIFT_APP_OVERLAY_CFRAMERATE_H
#define HOVERDRIFT_APP_OVERLAY_CFRAMERATE_H

#include <cstdint>
#include <string>

class FrameRate {
 public:
  using Milliseconds = std::int64_t;

  // Longest time between two frames of the same run of drawing.
  static constexpr Milliseconds kIdleGap = 1000;  // milliseconds

  // window > 0: the length of a window, in milliseconds.
  explicit FrameRate(Milliseconds window);

  // Counts a frame drawn at `now` (a clock that never goes back). True when it closes a window:
  // the figures below then hold that window's.
  bool frameDrawn(Milliseconds now);

  // False until a window has closed since the last pause.
  bool known() const { return known_; }
  // The last closed window's frames, length and frames a second.
  int frames() const { return frames_; }
  Milliseconds span() const { return span_; }
  double perSecond() const;

  // The last closed window as GL demos print it: "300 frames in 5.0 seconds = 60.000 FPS".
  std::string report() const;

 private:
  Milliseconds window_;
  bool started_ = false;
  Milliseconds windowStart_ = 0;
  Milliseconds lastFrame_ = 0;
  int counted_ = 0;  // frames after the one that opened the window
  bool known_ = false;
  int frames_ = 0;
  Milliseconds span_ = 0;
};

#endif  // HOVERDRIFT_APP_OVERLAY_CFRAMERATE_H
