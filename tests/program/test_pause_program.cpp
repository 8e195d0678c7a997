// The pause in the built program, on an X server of the test's own with real input: the demo
// flying, Space stops every frame and the program then uses no processor, and Space again flies
// on; the window unmapped (as iconifying does), or wholly covered by another window for three
// seconds, pauses the program by itself, and shown again it stays paused, saying so, until Space;
// covered for a moment, it flies on.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/FirstFrame.h"
#include "support/GlTestWindow.h"
#include "support/XProgram.h"

namespace {

using xprog::Clock;
using xprog::waitFor;

constexpr int kSize = 600;
constexpr auto kLimit = std::chrono::seconds(60);

class PauseProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(x_.start(), "");
    dpy_ = x_.display();
    const char* build = std::getenv("HOVERDRIFT_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    // No sound device: nothing mixes while paused or not.
    ASSERT_TRUE(program_.start(
        {HOVERDRIFT_PROGRAM, "--demo"},
        xprog::environmentWith({"DISPLAY=" + x_.name(), "ALSOFT_DRIVERS=null"}), build));
    ASSERT_TRUE(waitFor(
        [&] {
          window_ = xprog::findWindowByTitle(dpy_, xprog::kProgramTitle);
          return window_ != 0 || program_.exited();
        },
        kLimit))
        << "no window titled \"" << xprog::kProgramTitle << "\"";
    ASSERT_NE(window_, 0u) << "the program " << xprog::describe(program_.status());
    ASSERT_TRUE(waitFor([&] { return xprog::lit(frame()); }, kLimit)) << "the window stayed black";
    xprog::focusAndPoint(dpy_, window_, kSize / 2, kSize / 2);
    ASSERT_TRUE(moving()) << "the demo does not fly";
  }

  testgl::Image frame() { return xprog::screenshot(dpy_, window_, kSize, kSize); }

  // Whether the frames change within a few seconds: the demo flies.
  testing::AssertionResult moving() {
    const testgl::Image first = frame();
    if (waitFor([&] { return frame().rgb != first.rgb; }, std::chrono::seconds(10),
                std::chrono::milliseconds(30))) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the frame stood still for 10 s";
  }

  // Whether the frames stay the same for `seconds` once a notice drawn now has gone. The notice
  // stays two seconds; on a busy machine the key reaches the program, and the frame without the
  // notice comes, later than that by a few hundred milliseconds or more. So after those two
  // seconds the frame may change once more, the notice going, and must then stand; a program
  // still flying changes it again and again.
  testing::AssertionResult standing(double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    testgl::Image still = frame();
    bool noticeGone = false;
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      testgl::Image now = frame();
      if (now.rgb != still.rgb) {
        if (noticeGone) {
          return testing::AssertionFailure()
                 << "the frame changed once more after the notice went: "
                 << testgl::samePixels(now, still).message();
        }
        noticeGone = true;
        still = std::move(now);
        end = Clock::now() + std::chrono::duration<double>(seconds);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return testing::AssertionSuccess();
  }

  // The processor time the program used over `seconds`, as a share of them.
  double cpuShare(double seconds) {
    const long before = program_.cpuTicks();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long after = program_.cpuTicks();
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    return (after - before) / (took * sysconf(_SC_CLK_TCK));
  }

  xprog::PrivateX x_;
  Display* dpy_ = nullptr;
  xprog::Child program_;
  Window window_ = 0;
};

TEST_F(PauseProgram, SpaceStopsEveryFrameAndTheProcessorAndSpaceAgainFliesOn) {
  const double flying = cpuShare(1.0);
  xprog::pressKey(dpy_, XK_space);
  EXPECT_TRUE(standing(1.5)) << "something moved while paused: "
                             << testgl::savePng(frame(), "pause_program_paused");
  const double paused = cpuShare(2.0);
  EXPECT_LT(paused, 0.05) << "flying it used " << flying;
  xprog::pressKey(dpy_, XK_space);
  EXPECT_TRUE(moving()) << "the demo did not fly on";
  EXPECT_FALSE(program_.exited());
}

TEST_F(PauseProgram, TheWindowUnmappedPausesItAndShownAgainItStaysPausedUntilSpace) {
  // What a window manager does to iconify a window: it unmaps it.
  XUnmapWindow(dpy_, window_);
  XSync(dpy_, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  XMapRaised(dpy_, window_);
  XSync(dpy_, False);
  ASSERT_TRUE(waitFor([&] { return xprog::lit(frame()); }, kLimit))
      << "the window stayed black once shown again";
  EXPECT_TRUE(standing(1.5)) << testgl::savePng(frame(), "pause_program_unmapped");
  xprog::focusAndPoint(dpy_, window_, kSize / 2, kSize / 2);
  xprog::pressKey(dpy_, XK_space);
  EXPECT_TRUE(moving()) << "Space did not resume";
}

// Another window over the whole of the program's for `ms` milliseconds.
void coverFor(Display* dpy, Window window, int ms) {
  int x = 0, y = 0;
  xprog::windowOrigin(dpy, window, &x, &y);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
  const Window cover = XCreateWindow(dpy, DefaultRootWindow(dpy), x - 10, y - 10, kSize + 20,
                                     kSize + 20, 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(dpy, cover);
  XSync(dpy, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  XDestroyWindow(dpy, cover);
  XSync(dpy, False);
}

TEST_F(PauseProgram, TheWindowWhollyCoveredForThreeSecondsPausesIt) {
  coverFor(dpy_, window_, 3000);
  EXPECT_TRUE(standing(1.5)) << testgl::savePng(frame(), "pause_program_covered");
  xprog::focusAndPoint(dpy_, window_, kSize / 2, kSize / 2);
  xprog::pressKey(dpy_, XK_space);
  EXPECT_TRUE(moving()) << "Space did not resume";
}

TEST_F(PauseProgram, TheWindowWhollyCoveredForAMomentFliesOn) {
  coverFor(dpy_, window_, 300);
  // Past the time a longer cover would have paused it, the frames change and change again: a
  // paused program's frame changes once at most, as the notice of the pause goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_TRUE(moving() && moving())
      << testgl::savePng(frame(), "pause_program_covered_for_a_moment");
}

}  // namespace
