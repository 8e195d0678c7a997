// The right-button menu drawn as soon as it opens: the built program on an X server of the test's
// own, without a window manager and under openbox, is clicked with the right button and left
// alone; a second later the menu's window shows its three entries, each a band with its text,
// at its first opening in each of three runs of the program and when it opens again. The
// screenshots stay in the test output (menu_open_*.png).
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/FirstFrame.h"
#include "support/GlTestWindow.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using xprog::describe;
using xprog::waitFor;

// Software GL under the sanitizers is slow; the limits are generous.
constexpr auto kLimit = std::chrono::seconds(60);
// How long the user waits, without moving the pointer, before looking at the menu.
constexpr auto kLookAfter = std::chrono::seconds(1);
constexpr int kRuns = 3;            // programs started, one after the other
constexpr int kOpeningsPerRun = 2;  // the first opening of each, and one more
constexpr int kEntries = 3;         // " Reset ", " Turn Lights On/Off", " Quit"
// Where the menu is opened, in the window's pixels: over the scene, clear of the window's edges
// so that the whole menu fits on the screen below and to the right.
constexpr int kClickX = 150, kClickY = 150;
// A band of text over the menu's plain background has pixels that differ from each other by far
// more than this (standard deviation of the band's pixel values, 0 to 255); a band that was
// never drawn has none.
constexpr double kTextSpread = 10.0;

// The standard deviation of the red, green and blue values of the rows [top, bottom) of `image`
// (rows counted from the top), and whether any pixel there is not black.
struct Band {
  double spread = 0;
  bool lit = false;
};

Band band(const testgl::Image& image, int top, int bottom) {
  double sum = 0, sumSquares = 0;
  std::size_t count = 0;
  Band b;
  for (int row = top; row < bottom; row++) {
    const int y = image.height - 1 - row;  // images are stored bottom row first
    for (int x = 0; x < image.width; x++) {
      const unsigned char* p = image.at(x, y);
      for (int c = 0; c < 3; c++) {
        sum += p[c];
        sumSquares += static_cast<double>(p[c]) * p[c];
        count++;
        b.lit = b.lit || p[c] != 0;
      }
    }
  }
  if (count > 0) {
    const double mean = sum / count;
    b.spread = std::sqrt(std::max(0.0, sumSquares / count - mean * mean));
  }
  return b;
}

// freeglut's menu: the largest mapped override-redirect top-level window other than `except`,
// or 0. Openbox keeps a 1 x 1 one of its own mapped, which is no menu.
Window findMenu(Display* dpy, Window except) {
  constexpr int kSmallestMenu = 16;  // pixels a side: an entry's text is wider and taller
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  long largest = 0;
  // A window listed may be gone before it is looked at (openbox's, or a program's that ended):
  // it is no menu.
  const xprog::XErrorsIgnored ignored(dpy);
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes a;
    if (children[i] != except && XGetWindowAttributes(dpy, children[i], &a) != 0 &&
        a.override_redirect && a.map_state == IsViewable && a.width >= kSmallestMenu &&
        a.height >= kSmallestMenu && static_cast<long>(a.width) * a.height > largest) {
      found = children[i];
      largest = static_cast<long>(a.width) * a.height;
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

class MenuOnOpen : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ASSERT_EQ(x_.start(), ""); }

  xprog::PrivateX x_;
  xprog::WindowManager manager_;
};

TEST_P(MenuOnOpen, ASecondAfterTheClickTheMenuShowsItsThreeEntries) {
  const bool managed = GetParam();
  const std::string name = managed ? "openbox" : "no_manager";
  Display* dpy = x_.display();
  if (managed) {
    if (!xprog::WindowManager::available()) {
      GTEST_SKIP() << "openbox is not installed (tools/deps.sh installs it)";
    }
    ASSERT_EQ(manager_.start(x_, testgl::outputDir() + "/menu_open_home"), "");
  }
  const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
  ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
  // Each run opens the menu for the first time (the opening freeglut drew black) and again.
  for (int run = 1; run <= kRuns; run++) {
    const std::string errPath =
        testgl::outputDir() + "/menu_open_" + name + "_" + std::to_string(run) + ".stderr.txt";
    xprog::Child program;
    ASSERT_TRUE(program.start({HOVERDRIFT_PROGRAM},
                              xprog::environmentWith({"DISPLAY=" + x_.name()}), buildDir, -1,
                              errPath));
    Window window = 0;
    ASSERT_TRUE(waitFor(
        [&] {
          window = xprog::findWindowByTitle(dpy, xprog::kProgramTitle);
          return (window != 0 && xprog::lit(xprog::screenshot(dpy, window, 600, 600))) ||
                 program.exited();
        },
        kLimit))
        << "the window never showed the scene";
    ASSERT_FALSE(program.exited())
        << "the program " << describe(program.status()) << ": " << runprog::readFile(errPath);

    for (int opening = 1; opening <= kOpeningsPerRun; opening++) {
      const std::string shotName =
          "menu_open_" + name + "_run" + std::to_string(run) + "_opening" + std::to_string(opening);
      SCOPED_TRACE(shotName);
      xprog::focusAndPoint(dpy, window, kClickX, kClickY);
      XTestFakeButtonEvent(dpy, 3, True, CurrentTime);
      XTestFakeButtonEvent(dpy, 3, False, CurrentTime);
      XSync(dpy, False);
      Window menu = 0;
      ASSERT_TRUE(waitFor(
          [&] {
            menu = findMenu(dpy, window);
            return menu != 0;
          },
          kLimit))
          << "no menu opened";
      // The user waits; nothing moves.
      std::this_thread::sleep_for(kLookAfter);
      XWindowAttributes a;
      ASSERT_NE(XGetWindowAttributes(dpy, menu, &a), 0) << "the menu closed by itself";
      const testgl::Image shot = xprog::screenshot(dpy, menu, a.width, a.height);
      ASSERT_EQ(shot.width, a.width) << "the menu could not be read back";
      const std::string png = testgl::savePng(shot, shotName);
      std::printf("menu %d x %d a second after the click: %s\n", a.width, a.height, png.c_str());
      for (int entry = 0; entry < kEntries; entry++) {
        const Band b = band(shot, a.height * entry / kEntries, a.height * (entry + 1) / kEntries);
        EXPECT_TRUE(b.lit) << "entry " << entry << " is black (" << png << ")";
        EXPECT_GT(b.spread, kTextSpread) << "entry " << entry << " shows no text (" << png << ")";
      }
      // Closed again as a user does: the lights switched from the middle entry, the menu's own
      // button clicked on it.
      XTestFakeMotionEvent(dpy, DefaultScreen(dpy), a.x + a.width / 2, a.y + a.height / 2,
                           CurrentTime);
      XSync(dpy, False);
      ASSERT_TRUE(waitFor(
          [&] { return xprog::screenshot(dpy, menu, a.width, a.height).rgb != shot.rgb; }, kLimit))
          << "the menu did not highlight the entry under the pointer";
      XTestFakeButtonEvent(dpy, 3, True, CurrentTime);
      XTestFakeButtonEvent(dpy, 3, False, CurrentTime);
      XSync(dpy, False);
      ASSERT_TRUE(waitFor([&] { return findMenu(dpy, window) == 0; }, kLimit))
          << "the menu stayed open after the click on an entry";
    }
    EXPECT_FALSE(program.exited()) << "the program " << describe(program.status());
  }
}

INSTANTIATE_TEST_SUITE_P(Managers, MenuOnOpen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "under_openbox" : "without_a_manager");
                         });

}  // namespace
