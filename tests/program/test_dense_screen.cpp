// The built program on a screen of many dots an inch, as a desktop sets it (Xft.dpi in the X
// resources, loaded by xrdb on an X server of the test's own): its text at scale 2, each pixel of
// its letters a square of four. Seen by the status line's veil, which `i` shows across the window's
// bottom: twice as high as on the same screen without the resource.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <string>

#include "app/overlay/COverlay.h"
#include "app/overlay/CStatusLine.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

constexpr auto kLimit = std::chrono::seconds(30);
constexpr int kSize = xprog::kProgramWindowSize;

// The rows from the window's bottom, up to the first that `i` left as it was: the status line's
// veil.
int changedRowsFromTheBottom(const testgl::Image& before, const testgl::Image& after) {
  int rows = 0;
  for (int y = 0; y < before.height; y++) {
    bool changed = false;
    for (int x = 0; x < before.width && !changed; x++) {
      changed = std::memcmp(before.at(x, y), after.at(x, y), 3) != 0;
    }
    if (!changed) {
      break;
    }
    rows++;
  }
  return rows;
}

// The status line's veil in rows, the program run on a screen with `resources` loaded.
int statusLineRows(const std::string& resources, std::string* why) {
  xprog::PrivateX x;
  *why = x.start();
  if (!why->empty()) {
    return -1;
  }
  if (!resources.empty()) {
    const std::string file = runprog::freshFolder("dense_screen") + "/resources";
    runprog::writeFile(file, resources);
    const runprog::Result r = runprog::run(
        {HOVERDRIFT_XRDB, "-display", x.name(), "-nocpp", "-load", file}, "", {}, {}, 30);
    if (r.status != 0) {
      *why = "xrdb -load: " + r.err;
      return -1;
    }
  }
  xprog::Child program;
  const std::vector<std::string> env =
      xprog::environmentWith({"DISPLAY=" + x.name(), "ALSOFT_DRIVERS=null", "ALSOFT_LOGLEVEL=0"});
  if (!program.start({HOVERDRIFT_PROGRAM}, env, runprog::buildDir())) {
    *why = "the program did not start";
    return -1;
  }
  Window w = 0;
  *why = xprog::waitForDrawnWindow(x.display(), program, kLimit, &w);
  if (!why->empty()) {
    return -1;
  }
  xprog::focusAndPoint(x.display(), w, kSize / 2, kSize / 2);
  const testgl::Image before = xprog::screenshot(x.display(), w, kSize, kSize);
  xprog::pressKey(x.display(), XK_i);
  testgl::Image after = before;
  xprog::waitFor(
      [&] {
        after = xprog::screenshot(x.display(), w, kSize, kSize);
        return after.rgb != before.rgb;
      },
      kLimit, std::chrono::milliseconds(20));
  // The frame with the line is drawn whole before X shows it: one more look once it has come.
  after = xprog::screenshot(x.display(), w, kSize, kSize);
  return changedRowsFromTheBottom(before, after);
}

TEST(DenseScreen, TheTextIsTwiceAsLargeAtXftDpi192) {
  if (std::strlen(HOVERDRIFT_XRDB) == 0) {
    GTEST_SKIP() << "no xrdb (Debian's x11-xserver-utils) to load the resources with";
  }
  std::string why;
  const int usual = statusLineRows("", &why);
  ASSERT_EQ(why, "");
  EXPECT_EQ(usual, StatusLine::veilHeight()) << "Xvfb's 100 dots an inch: scale 1";
  const int dense = statusLineRows("Xft.dpi: 192\n", &why);
  ASSERT_EQ(why, "");
  EXPECT_EQ(dense, 2 * StatusLine::veilHeight()) << "Xft.dpi 192: scale 2";
}

}  // namespace
