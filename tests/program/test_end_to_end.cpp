// The built program as a user runs it: started in the build folder (which holds texture/) on an X
// server of its own, found by its window title, made to take off with a real `t` key press, watched
// through screenshots of its window until it flies, and ended with the right-button menu's
// " Quit", which must end it with status 0.
//
// The program gets a private Xvfb so that no other test's window can cover it or take the pointer:
// the menu is driven with the pointer, which needs the program's window on top.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/XProgram.h"

namespace {

using xprog::Child;
using xprog::Clock;
using xprog::describe;
using xprog::environmentWith;
using xprog::focusAndPoint;
using xprog::horizonRow;
using xprog::kMenuEntryCount;
using xprog::kProgramTitle;
using xprog::kProgramWindowPlace;
using xprog::kProgramWindowSize;
using xprog::kQuitEntry;
using xprog::lit;
using xprog::PrivateX;
using xprog::screenshot;
using xprog::waitFor;

// Every wait has its limit, so that a hang fails the test instead of blocking it. Software GL
// under the sanitizers is slow; these are generous.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kFlightLimit = std::chrono::seconds(180);
constexpr auto kMenuLimit = std::chrono::seconds(20);
constexpr auto kExitLimit = std::chrono::seconds(30);

TEST(AppEndToEnd, TakeOffWithTheKeyThenQuitFromTheMenu) {
  PrivateX x;
  const std::string problem = x.start();
  ASSERT_EQ(problem, "");
  Display* dpy = x.display();
  int event, error, major, minor;
  ASSERT_TRUE(XTestQueryExtension(dpy, &event, &error, &major, &minor));

  const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
  ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
  // Under AddressSanitizer a leak report would turn Quit's status 0 into the sanitizer's own;
  // the program's leaks are the leak run's business (test_leak_run), its exit status is this
  // test's.
  const std::string asanOptions = xprog::asanOptionsWithoutLeakCheck();
  const std::vector<std::string> env =
      environmentWith({"DISPLAY=" + x.name(), "ASAN_OPTIONS=" + asanOptions});
  Child program;
  ASSERT_TRUE(program.start({HOVERDRIFT_PROGRAM}, env, buildDir));

  const Window w = xprog::waitForProgramWindow(dpy, program, kWindowLimit);
  ASSERT_NE(w, 0u) << (program.exited()
                           ? "the program " + describe(program.status()) +
                                 " before opening its window"
                           : "no window titled \"" + std::string(kProgramTitle) + "\"");

  // The window the program asks for: 600 x 600 at (100, 100). This X server has no window
  // manager, so it stands exactly where it was asked to.
  XWindowAttributes attributes;
  ASSERT_NE(XGetWindowAttributes(dpy, w, &attributes), 0);
  EXPECT_EQ(attributes.width, kProgramWindowSize);
  EXPECT_EQ(attributes.height, kProgramWindowSize);
  int rootX = -1, rootY = -1;
  Window child = 0;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &rootX, &rootY, &child);
  EXPECT_EQ(rootX, kProgramWindowPlace);
  EXPECT_EQ(rootY, kProgramWindowPlace);

  // The first frame: drawn once on exposure, then nothing changes until input.
  testgl::Image first;
  ASSERT_TRUE(waitFor(
      [&] {
        first = screenshot(dpy, w, kProgramWindowSize, kProgramWindowSize);
        return lit(first);
      },
      kWindowLimit))
      << "the window stayed black";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  first = screenshot(dpy, w, kProgramWindowSize, kProgramWindowSize);
  std::printf("first frame: %s\n", testgl::savePng(first, "app_end_to_end_first").c_str());
  const double horizon0 = horizonRow(first);
  ASSERT_LT(horizon0, kProgramWindowSize / 3) << "no ground near the top of the first frame";

  // `t`, as the keyboard sends it.
  focusAndPoint(dpy, w, kProgramWindowSize / 2, kProgramWindowSize / 2);
  const KeyCode t = XKeysymToKeycode(dpy, XK_t);
  XTestFakeKeyEvent(dpy, t, True, CurrentTime);
  XTestFakeKeyEvent(dpy, t, False, CurrentTime);
  XSync(dpy, False);

  // The climb takes the camera up with the helicopter and widens the view: the ground's far edge
  // sinks in the picture. The first frame puts it near row 40; flying it stands near row 130.
  // Flying is reached when it has sunk far and stayed put for a second.
  constexpr auto kSettled = std::chrono::seconds(1);
  testgl::Image flying;
  double previous = horizon0;
  Clock::time_point since = Clock::now();
  const bool flew = waitFor(
      [&] {
        flying = screenshot(dpy, w, kProgramWindowSize, kProgramWindowSize);
        if (flying.rgb.empty()) {
          return program.exited();
        }
        const double h = horizonRow(flying);
        if (h != previous) {
          previous = h;
          since = Clock::now();
        }
        return (h > horizon0 + 60 && Clock::now() - since >= kSettled) || program.exited();
      },
      kFlightLimit);
  std::printf("flying frame: %s\n", testgl::savePng(flying, "app_end_to_end_flying").c_str());
  ASSERT_FALSE(program.exited()) << "the program " << describe(program.status());
  ASSERT_TRUE(flew) << "the horizon went from row " << horizon0 << " only to " << previous;

  // Flying, the rotors go on turning: the picture keeps changing while the ground stands still.
  bool changing = false;
  for (int i = 0; i < 10 && !changing; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(70));
    const testgl::Image later = screenshot(dpy, w, kProgramWindowSize, kProgramWindowSize);
    if (!later.rgb.empty()) {
      changing = later.rgb != flying.rgb;
      EXPECT_EQ(horizonRow(later), previous) << "the ground moved while flying";
    }
  }
  EXPECT_TRUE(changing) << "the rotors stood still while flying";

  // The right-button menu, with the pointer as a user does it: a click opens it, the pointer
  // moves onto " Quit" and a click chooses it.
  const std::string menuProblem =
      xprog::chooseMenuEntry(dpy, w, kProgramWindowSize / 4, kProgramWindowSize / 4, kQuitEntry,
                             kMenuEntryCount, kMenuLimit);
  ASSERT_EQ(menuProblem, "");

  ASSERT_TRUE(waitFor([&] { return program.exited(); }, kExitLimit))
      << "the program did not end after Quit";
  EXPECT_TRUE(WIFEXITED(program.status()) && WEXITSTATUS(program.status()) == 0)
      << "the program " << describe(program.status());
}

}  // namespace
