// The screen's density as the overlays' text scale reads it, on an X server of the test's own:
// its millimetres when the X resources say nothing, and Xft.dpi once xrdb has loaded it, as a
// desktop does for a screen of many pixels an inch; a value that is no density is passed over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/platform/screendensity.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

// The resources of `x`'s server replaced by `resources`, as xrdb loads them (without cpp).
void loadResources(const xprog::PrivateX& x, const std::string& resources) {
  const std::string file = runprog::freshFolder("screen_density") + "/resources";
  runprog::writeFile(file, resources);
  const runprog::Result r = runprog::run(
      {HOVERDRIFT_XRDB, "-display", x.name(), "-nocpp", "-load", file}, "", {}, {}, 30);
  ASSERT_EQ(r.status, 0) << "xrdb -load: " << r.err;
}

class ScreenDensity : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::strlen(HOVERDRIFT_XRDB) == 0) {
      GTEST_SKIP() << "no xrdb (Debian's x11-xserver-utils) to load the resources with";
    }
    const std::string why = x_.start();
    ASSERT_TRUE(why.empty()) << why;
  }
  xprog::PrivateX x_;
};

TEST_F(ScreenDensity, XftDpiWhereTheResourcesGiveItElseTheScreensMillimetres) {
  Display* dpy = x_.display();
  // Xvfb's screen: its pixels over its millimetres, 100 dots an inch unless told otherwise.
  const int screen = DefaultScreen(dpy);
  const double byMillimetres = DisplayWidth(dpy, screen) * 25.4 / DisplayWidthMM(dpy, screen);
  EXPECT_NEAR(dotsPerInchOf(dpy), byMillimetres, 1e-9) << "no resources at all";
  EXPECT_NEAR(byMillimetres, 100, 1);

  const struct {
    const char* resources;
    double dotsPerInch;  // 0: the millimetres'
  } kCases[] = {
      {"Xft.dpi: 192\n", 192},
      {"Xft.dpi:\t144.5\n", 144.5},
      {"Xcursor.size: 48\nXft.antialias: 1\nXft.dpi: 288\nXft.hinting: 1\n", 288},
      {"Xft.Dpi: 120\n", 120},
      {"Xft.dpi: lots\n", 0},
      {"Xft.dpi: 0\n", 0},
      {"Xft.dpi: -96\n", 0},
      {"Xft.dpi: 1e9\n", 0},
      {"Xft.dpi: 192 dots\n", 0},
      {"Xft.dpi:\n", 0},
      {"Xcursor.size: 48\n", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.resources);
    loadResources(x_, c.resources);
    if (HasFatalFailure()) {
      return;
    }
    EXPECT_NEAR(dotsPerInchOf(dpy), c.dotsPerInch > 0 ? c.dotsPerInch : byMillimetres, 1e-9);
  }
}

}  // namespace

namespace {

// Without a display (the overlays drawn before any window, say) the usual 96.
TEST(ScreenDensityWithoutX, NoDisplayGivesTheUsualDensity) {
  EXPECT_EQ(dotsPerInchOf(nullptr), kDefaultDotsPerInch);
}

}  // namespace
