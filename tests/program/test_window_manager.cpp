// The built program under a window manager, and after one has gone: on an X server of the test's
// own with Debian's openbox, f, F11 and --fullscreen go full screen through the manager (it marks
// the window _NET_WM_STATE_FULLSCREEN) and back to where it placed the window; and with a stale
// _NET_SUPPORTING_WM_CHECK on the root, as a manager that crashed leaves it, the program starts,
// says nothing of it, and `f` still fills the screen; so it does under a manager that takes no
// full-screen requests.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/xerrors.h"
#include "support/FirstFrame.h"
#include "support/GlTestWindow.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using xprog::describe;
using xprog::Geometry;
using xprog::kProgramWindowSize;
using xprog::kScreenHeight;
using xprog::kScreenWidth;
using xprog::waitFor;

// Software GL under the sanitizers is slow; the limits are generous.
constexpr auto kLimit = std::chrono::seconds(60);

const Geometry kScreen{0, 0, kScreenWidth, kScreenHeight};

// The program on a private X server; the tests add a window manager, or a stale trace of one.
class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(x_.start(), ""); }

  void startProgram(const std::string& name, const std::vector<std::string>& args = {}) {
    const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
    ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
    errPath_ = testgl::outputDir() + "/" + name + ".stderr.txt";
    std::vector<std::string> argv = {HOVERDRIFT_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(program_.start(argv, xprog::environmentWith({"DISPLAY=" + x_.name()}), buildDir, -1,
                               errPath_));
    Display* dpy = x_.display();
    ASSERT_TRUE(waitFor(
        [&] {
          window_ = xprog::findWindowByTitle(dpy, xprog::kProgramTitle);
          return (window_ != 0 && viewable()) || program_.exited();
        },
        kLimit))
        << (window_ == 0 ? "no window titled \"" + std::string(xprog::kProgramTitle) + "\""
                         : "the window is not viewable");
    ASSERT_NE(window_, 0u) << "the program " << describe(program_.status()) << ": "
                           << runprog::readFile(errPath_);
    ASSERT_FALSE(program_.exited())
        << "the program " << describe(program_.status()) << ": " << runprog::readFile(errPath_);
  }

  bool viewable() {
    XWindowAttributes a;
    return XGetWindowAttributes(x_.display(), window_, &a) != 0 && a.map_state == IsViewable;
  }

  Geometry geometry() { return xprog::geometryOf(x_.display(), window_); }

  // Whether the window manager has marked the window full screen.
  bool markedFullScreen() {
    Display* dpy = x_.display();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool marked = false;
    const Atom fullScreen = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
    if (XGetWindowProperty(dpy, window_, XInternAtom(dpy, "_NET_WM_STATE", False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
      const Atom* atoms = reinterpret_cast<Atom*>(data);
      for (unsigned long i = 0; i < count; i++) {
        marked = marked || atoms[i] == fullScreen;
      }
      XFree(data);
    }
    return marked;
  }

  // Waits until the window stands still at one geometry for a moment, and answers it.
  Geometry settled() {
    Geometry last = geometry();
    int same = 0;
    waitFor(
        [&] {
          const Geometry now = geometry();
          same = now == last ? same + 1 : 0;
          last = now;
          return same >= 5;
        },
        kLimit, std::chrono::milliseconds(100));
    return last;
  }

  void press(KeySym key, const std::vector<KeySym>& mods = {}) {
    xprog::focusAndPoint(x_.display(), window_, kProgramWindowSize / 4, kProgramWindowSize / 4);
    xprog::pressKey(x_.display(), key, mods);
  }

  bool reaches(const Geometry& wanted, bool fullScreenMark) {
    return waitFor([&] { return geometry() == wanted && markedFullScreen() == fullScreenMark; },
                   kLimit);
  }

  // f covers the screen with the window, where no manager answers by the program's own move, and
  // f again gives it back the geometry `before`.
  void fullScreenAndBackByTheProgram(const Geometry& before) {
    press(XK_f);
    EXPECT_TRUE(waitFor([&] { return geometry() == kScreen; }, kLimit))
        << "the window is " << geometry();
    press(XK_f);
    EXPECT_TRUE(waitFor([&] { return geometry() == before; }, kLimit))
        << "the window is " << geometry();
  }

  std::string errors() { return runprog::readFile(errPath_); }

  // Declared in this order, ended in the reverse: the program, the manager, the server.
  xprog::PrivateX x_;
  xprog::WindowManager manager_;
  xprog::Child program_;
  Window window_ = 0;
  std::string errPath_;
};

// --- Under openbox -----------------------------------------------------------------------------

struct ToggleCase {
  const char* name;
  KeySym key;
  std::vector<KeySym> mods;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
  *os << c.name;
}

class UnderOpenbox : public WindowManagerTest, public ::testing::WithParamInterface<ToggleCase> {
 protected:
  void startManager(const std::string& name) {
    if (!xprog::WindowManager::available()) {
      GTEST_SKIP() << "openbox is not installed (tools/deps.sh installs it)";
    }
    ASSERT_EQ(manager_.start(x_, testgl::outputDir() + "/" + name + "-home"), "");
  }
};

TEST_P(UnderOpenbox, TheKeyGoesFullScreenThroughTheManagerAndBackToItsPlacement) {
  const std::string name = std::string("window_manager_") + GetParam().name;
  ASSERT_NO_FATAL_FAILURE(startManager(name));
  if (IsSkipped()) {
    return;
  }
  ASSERT_NO_FATAL_FAILURE(startProgram(name));
  const Geometry placed = settled();
  EXPECT_EQ(placed.width, kProgramWindowSize);
  EXPECT_EQ(placed.height, kProgramWindowSize);
  EXPECT_FALSE(markedFullScreen());

  press(GetParam().key, GetParam().mods);
  EXPECT_TRUE(reaches(kScreen, true))
      << "the window is " << geometry() << (markedFullScreen() ? ", marked" : ", not marked")
      << " full screen";
  press(GetParam().key, GetParam().mods);
  EXPECT_TRUE(reaches(placed, false))
      << "the window is " << geometry() << ", placed at first " << placed;
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, UnderOpenbox,
                         ::testing::Values(ToggleCase{"f", XK_f, {}},
                                           ToggleCase{"f11", XK_F11, {}}),
                         [](const ::testing::TestParamInfo<ToggleCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(WindowManagerTest, FullScreenFromTheStartThroughOpenboxAndBackWithF) {
  if (!xprog::WindowManager::available()) {
    GTEST_SKIP() << "openbox is not installed (tools/deps.sh installs it)";
  }
  ASSERT_EQ(manager_.start(x_, testgl::outputDir() + "/window_manager_option-home"), "");
  ASSERT_NO_FATAL_FAILURE(startProgram("window_manager_option", {"--fullscreen"}));
  EXPECT_TRUE(reaches(kScreen, true))
      << "the window is " << geometry() << (markedFullScreen() ? ", marked" : ", not marked")
      << " full screen";

  // f leaves full screen for the window's own size, where the manager puts it.
  press(XK_f);
  Geometry back;
  EXPECT_TRUE(waitFor(
      [&] {
        back = geometry();
        return back.width == kProgramWindowSize && back.height == kProgramWindowSize &&
               !markedFullScreen();
      },
      kLimit))
      << "the window is " << back;
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
  EXPECT_EQ(errors(), "");
}

// --- A window manager that takes no full-screen requests
// ------------------------------------------

// Makes a check window on `dpy` and names it on the root and on itself, as a running manager
// does, with a _NET_SUPPORTED that lists the window state, `stateName` and the check.
void nameCheckWindow(Display* dpy, const char* stateName) {
  const Window root = DefaultRootWindow(dpy);
  const Window check = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom checkAtom = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  XChangeProperty(dpy, root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&check), 1);
  XChangeProperty(dpy, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&check), 1);
  const Atom supported[] = {XInternAtom(dpy, "_NET_WM_STATE", False),
                            XInternAtom(dpy, stateName, False), checkAtom};
  XChangeProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 3);
}

// Names on the root a live check window of the test's own connection, as a running manager does,
// with a _NET_SUPPORTED that lists the window state but not full screen: a manager that would
// never answer the request GLUT makes. It manages nothing, so the program's own moves go through.
void actAsManagerWithoutFullScreen(Display* dpy) {
  nameCheckWindow(dpy, "_NET_WM_STATE_MAXIMIZED_VERT");
  XSync(dpy, False);
}

TEST_F(WindowManagerTest, AManagerWithoutFullScreenLeavesItToTheProgram) {
  actAsManagerWithoutFullScreen(x_.display());
  ASSERT_NO_FATAL_FAILURE(startProgram("window_manager_without_full_screen"));
  const Geometry before = settled();
  EXPECT_EQ(before.width, kProgramWindowSize);
  EXPECT_EQ(before.height, kProgramWindowSize);
  fullScreenAndBackByTheProgram(before);
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
  EXPECT_EQ(errors(), "");
}

// --- After a window manager has gone -------------------------------------------------------------

// Names on the root, as a window manager does, a check window that no longer exists: made on a
// connection of its own, which then closes, and with it the window. The root also keeps saying
// that full screen is supported.
void leaveStaleCheckWindow(const std::string& displayName) {
  Display* gone = XOpenDisplay(displayName.c_str());
  ASSERT_NE(gone, nullptr);
  nameCheckWindow(gone, "_NET_WM_STATE_FULLSCREEN");
  XCloseDisplay(gone);
}

// How the stale trace comes to be.
enum class Trace {
  kByHand,              // set on the root by hand before the program starts
  kByOpenbox,           // openbox killed at once before the program starts
  kByOpenboxAfterStart  // openbox killed at once while the program runs under it
};

struct StaleCase {
  const char* name;
  Trace trace;
};

void PrintTo(const StaleCase& c, std::ostream* os) {
  *os << c.name;
}

class StaleCheckWindow : public WindowManagerTest,
                         public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleCheckWindow, TheProgramStartsSaysNothingAndFStillFillsTheScreen) {
  const std::string name = std::string("window_manager_stale_") + GetParam().name;
  if (GetParam().trace != Trace::kByHand) {
    if (!xprog::WindowManager::available()) {
      GTEST_SKIP() << "openbox is not installed (tools/deps.sh installs it)";
    }
    ASSERT_EQ(manager_.start(x_, testgl::outputDir() + "/" + name + "-home"), "");
  }
  if (GetParam().trace == Trace::kByOpenbox) {
    manager_.kill();
  } else if (GetParam().trace == Trace::kByHand) {
    ASSERT_NO_FATAL_FAILURE(leaveStaleCheckWindow(x_.name()));
  }
  ASSERT_NO_FATAL_FAILURE(startProgram(name));
  if (GetParam().trace == Trace::kByOpenboxAfterStart) {
    settled();
    manager_.kill();
  }
  // The trace is there, and stale.
  const Window check = windowManagerCheck(x_.display());
  if (check != 0) {
    XWindowAttributes a;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    EXPECT_EQ(XGetWindowAttributes(x_.display(), check, &a), 0);
    XSetErrorHandler(nullptr);
  }
  const Geometry before = settled();
  EXPECT_EQ(before.width, kProgramWindowSize);
  EXPECT_EQ(before.height, kProgramWindowSize);
  // No manager answers: the program covers the screen itself.
  fullScreenAndBackByTheProgram(before);
  // It goes on.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status()) << ": "
                                  << errors();
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Traces, StaleCheckWindow,
    ::testing::Values(StaleCase{"left_by_hand", Trace::kByHand},
                      StaleCase{"left_by_openbox", Trace::kByOpenbox},
                      StaleCase{"left_by_openbox_after_start", Trace::kByOpenboxAfterStart}),
    [](const ::testing::TestParamInfo<StaleCase>& param) { return std::string(param.param.name); });

}  // namespace
