// The command line's effect on the real program's window, on an X server of the test's own with
// no window manager: GLUT's own options still reach glutInit through the program's parsing, and
// --fullscreen opens the window full screen, from which f brings it back to its usual size and
// place.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FirstFrame.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using runprog::buildDir;
using xprog::Child;
using xprog::describe;
using xprog::environmentWith;
using xprog::Geometry;
using xprog::geometryOf;
using xprog::kScreenHeight;
using xprog::kScreenWidth;
using xprog::PrivateX;
using xprog::waitFor;

constexpr auto kLimit = std::chrono::seconds(60);

// Starts the program in the build folder with `args` and `env`; answers its window, or 0.
Window startProgram(Child& program, PrivateX& x, const std::vector<std::string>& args,
                    const std::vector<std::string>& env) {
  std::vector<std::string> argv = {HOVERDRIFT_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  if (!program.start(argv, env, buildDir())) {
    return 0;
  }
  return xprog::waitForProgramWindow(x.display(), program, kLimit);
}

TEST(CommandLineWindow, GlutsOwnOptionsStillReachGlut) {
  PrivateX x;
  ASSERT_EQ(x.start(), "");
  // No DISPLAY at all: the program can find the server only through -display.
  std::vector<std::string> env;
  for (const std::string& e : environmentWith({})) {
    if (e.compare(0, 8, "DISPLAY=") != 0) {
      env.push_back(e);
    }
  }
  Child program;
  const Window w =
      startProgram(program, x, {"-display", x.name(), "-geometry", "320x240+30+40", "-sync"}, env);
  ASSERT_NE(w, 0u) << "no window on " << x.name() << "; the program "
                   << (program.exited() ? describe(program.status()) : "runs elsewhere");
  const Geometry g = geometryOf(x.display(), w);
  EXPECT_EQ(g.width, 320);
  EXPECT_EQ(g.height, 240);
  EXPECT_EQ(g.x, 30);
  EXPECT_EQ(g.y, 40);
}

TEST(CommandLineWindow, FullScreenFromTheStartAndBackWithF) {
  PrivateX x;
  ASSERT_EQ(x.start(), "");
  Display* dpy = x.display();
  Child program;
  const Window w =
      startProgram(program, x, {"--fullscreen"}, environmentWith({"DISPLAY=" + x.name()}));
  ASSERT_NE(w, 0u) << "the program " << describe(program.status());
  Geometry g;
  EXPECT_TRUE(waitFor(
      [&] {
        g = geometryOf(dpy, w);
        return g.width == kScreenWidth && g.height == kScreenHeight && g.x == 0 && g.y == 0;
      },
      kLimit))
      << "the window is " << g.width << " x " << g.height << " at (" << g.x << ", " << g.y << ")";

  // f leaves full screen for the size and place the window asks for without the option.
  xprog::focusAndPoint(dpy, w, 300, 300);
  xprog::pressKey(dpy, XK_f);
  EXPECT_TRUE(waitFor(
      [&] {
        g = geometryOf(dpy, w);
        return g.width == 600 && g.height == 600 && g.x == 100 && g.y == 100;
      },
      kLimit))
      << "the window is " << g.width << " x " << g.height << " at (" << g.x << ", " << g.y << ")";
  EXPECT_FALSE(program.exited()) << "the program " << describe(program.status());
}

// Full screen and back puts the window where it was and at its size, also when -geometry chose
// them rather than the program.
struct PlaceCase {
  const char* name;
  std::vector<std::string> args;
  Geometry place;
};

bool same(const Geometry& a, const Geometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(CommandLineWindow, FullScreenAndBackPutsTheWindowWhereItWas) {
  const PlaceCase cases[] = {
      {"its own place", {}, {100, 100, 600, 600}},
      {"a smaller one from -geometry", {"-geometry", "320x240+30+40"}, {30, 40, 320, 240}},
      {"a larger one from -geometry", {"-geometry", "900x700+250+150"}, {250, 150, 900, 700}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateX x;
    ASSERT_EQ(x.start(), "");
    Display* dpy = x.display();
    Child program;
    const Window w = startProgram(program, x, c.args, environmentWith({"DISPLAY=" + x.name()}));
    ASSERT_NE(w, 0u) << "the program " << describe(program.status());
    Geometry g;
    const auto is = [&](const Geometry& wanted) {
      return waitFor(
          [&] {
            g = geometryOf(dpy, w);
            return same(g, wanted);
          },
          kLimit);
    };
    const auto shown = [&] {
      return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" +
             std::to_string(g.x) + ", " + std::to_string(g.y) + ")";
    };
    ASSERT_TRUE(is(c.place)) << "at start the window is " << shown();
    // The input focus can go only to a window on the screen, and the keys reach the program once
    // it draws.
    ASSERT_TRUE(waitFor(
        [&] {
          XWindowAttributes a;
          return XGetWindowAttributes(dpy, w, &a) != 0 && a.map_state == IsViewable &&
                 xprog::lit(xprog::screenshot(dpy, w, c.place.width, c.place.height));
        },
        kLimit))
        << "the window never showed a picture";
    xprog::focusAndPoint(dpy, w, c.place.width / 2, c.place.height / 2);
    xprog::pressKey(dpy, XK_f);
    EXPECT_TRUE(is({0, 0, kScreenWidth, kScreenHeight}))
        << "full screen, the window is " << shown();
    xprog::pressKey(dpy, XK_f);
    EXPECT_TRUE(is(c.place)) << "back, the window is " << shown();
    EXPECT_FALSE(program.exited()) << "the program " << describe(program.status());
  }
}

}  // namespace
