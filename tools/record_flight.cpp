// Records the frames of the README's moving picture from the real program: started in its build
// folder on an X server of its own (Xvfb, no window manager), it is made to take off with a real
// `t` key press and, once flying, to turn left with SHIFT+LEFT, as a user does it. The window is
// read back at a steady rate of frames a second and each frame written as a PNG file.
//
//   record_flight PROGRAM BUILD_DIR OUT_DIR
//
// tools/make_animation.sh runs it and makes docs/flight.gif of the frames.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/platform/pngwrite.h"
#include "support/FirstFrame.h"
#include "support/XProgram.h"

namespace {

using xprog::Clock;

constexpr int kWindowSize = 600;                             // pixels, the program's window
constexpr auto kFrameTime = std::chrono::milliseconds(100);  // between frames: 10 a second
constexpr int kStillFrames = 8;      // frames of the first picture before the take-off
constexpr int kTurnPresses = 30;     // SHIFT+LEFT presses, 3 degrees each, one a frame
constexpr int kAfterTurnFrames = 8;  // frames after the turn
constexpr auto kTakeOffLimit = std::chrono::seconds(60);
// The take-off is over when the horizon, which sinks as the camera climbs, has stood still this
// long after it moved.
constexpr auto kSettled = std::chrono::milliseconds(500);
constexpr auto kWindowLimit = std::chrono::seconds(60);

class Recorder {
 public:
  Recorder(Display* dpy, Window w, std::string dir) : dpy_(dpy), w_(w), dir_(std::move(dir)) {
    next_ = Clock::now();
  }

  // Waits for the next frame's time, then reads the window and writes it. Answers the picture.
  testgl::Image frame() {
    std::this_thread::sleep_until(next_);
    next_ += kFrameTime;
    const testgl::Image image = xprog::screenshot(dpy_, w_, kWindowSize, kWindowSize);
    if (image.rgb.empty()) {
      return image;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%04d.png", count_++);
    const std::string path = dir_ + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
      std::perror(path.c_str());
      return image;
    }
    const std::string problem = writePng(out, image.width, image.height, image.rgb.data());
    std::fclose(out);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    }
    return image;
  }
  int count() const { return count_; }

 private:
  Display* dpy_;
  Window w_;
  std::string dir_;
  Clock::time_point next_;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: record_flight PROGRAM BUILD_DIR OUT_DIR\n");
    return 2;
  }
  xprog::PrivateX x;
  const std::string problem = x.start();
  if (!problem.empty()) {
    std::fprintf(stderr, "record_flight: %s\n", problem.c_str());
    return 1;
  }
  Display* dpy = x.display();
  xprog::Child program;
  if (!program.start({argv[1]}, xprog::environmentWith({"DISPLAY=" + x.name()}), argv[2])) {
    std::fprintf(stderr, "record_flight: cannot start %s\n", argv[1]);
    return 1;
  }
  Window w = 0;
  testgl::Image first;
  const bool shown = xprog::waitFor(
      [&] {
        w = w != 0 ? w : xprog::findWindowByTitle(dpy, xprog::kProgramTitle);
        first = w != 0 ? xprog::screenshot(dpy, w, kWindowSize, kWindowSize) : first;
        return xprog::lit(first) || program.exited();
      },
      kWindowLimit);
  if (!shown || program.exited()) {
    std::fprintf(stderr, "record_flight: the program showed no picture\n");
    return 1;
  }
  xprog::focusAndPoint(dpy, w, kWindowSize / 2, kWindowSize / 2);

  Recorder record(dpy, w, argv[3]);
  for (int i = 0; i < kStillFrames; i++) {
    record.frame();
  }

  // The take-off: the rotors spin up, then the helicopter climbs and the view widens.
  xprog::pressKey(dpy, XK_t);
  const double startHorizon = xprog::horizonRow(first);
  double previous = startHorizon;
  Clock::time_point movedAt = Clock::now();
  const Clock::time_point limit = Clock::now() + kTakeOffLimit;
  for (;;) {
    const testgl::Image image = record.frame();
    if (image.rgb.empty() || Clock::now() > limit) {
      std::fprintf(stderr, "record_flight: the take-off did not end\n");
      return 1;
    }
    const double h = xprog::horizonRow(image);
    if (h != previous) {
      previous = h;
      movedAt = Clock::now();
    }
    if (h > startHorizon + 60 && Clock::now() - movedAt >= kSettled) {
      break;
    }
  }

  // Flying: a turn to the left, the camera turning along.
  for (int i = 0; i < kTurnPresses; i++) {
    xprog::pressKey(dpy, XK_Left, {XK_Shift_L});
    record.frame();
  }
  for (int i = 0; i < kAfterTurnFrames; i++) {
    record.frame();
  }
  xprog::pressKey(dpy, XK_Escape);
  xprog::waitFor([&] { return program.exited(); }, std::chrono::seconds(10));
  std::printf("%d frames in %s\n", record.count(), argv[3]);
  return 0;
}
