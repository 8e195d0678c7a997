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

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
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
    // The window may be between a manager that has gone and one that takes it.
    const xprog::XErrorsIgnored ignored(x_.display());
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

// --- The pause under openbox ------------------------------------------------------------------

// The demo flies while its frames go on changing: at least kMovingChanges changes over kWatch,
// each against the frame before (it changes them many times a second). Paused, the frame stands,
// once the notice of the pause has gone: it stays two seconds, and on a busy machine the frame
// without it comes a few hundred milliseconds later still, so after kNoticeGone it may change once
// more, and then no more.
constexpr int kMovingChanges = 3;
constexpr auto kWatch = std::chrono::seconds(4);
constexpr auto kNoticeGone = std::chrono::milliseconds(2500);

class PauseUnderOpenbox : public WindowManagerTest {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    if (!xprog::WindowManager::available()) {
      GTEST_SKIP() << "openbox is not installed (tools/deps.sh installs it)";
    }
  }

  // openbox, and then, as a maximised browser stands on a desktop, one large window of another
  // client that it manages, mapped before the program starts.
  void startManagerAndALargeWindow(const std::string& name) {
    ASSERT_EQ(manager_.start(x_, testgl::outputDir() + "/" + name + "-home"), "");
    Display* dpy = x_.display();
    large_ = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, kScreenWidth - 40,
                                 kScreenHeight - 80, 0, 0, WhitePixel(dpy, DefaultScreen(dpy)));
    XStoreName(dpy, large_, "a large window");
    XMapWindow(dpy, large_);
    XSync(dpy, False);
    int state = -1;
    ASSERT_TRUE(waitFor(
        [&] {
          XWindowAttributes a;
          state = XGetWindowAttributes(dpy, large_, &a) != 0 ? a.map_state : -1;
          return state == IsViewable;
        },
        kLimit))
        << "the large window's map state is " << state << ", its parent " << std::hex
        << parentOf(large_) << ": "
        << runprog::readFile(testgl::outputDir() + "/" + name + "-home/openbox.stderr.txt");
  }

  void startDemo(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(startProgram(name, {"--demo"}));
    Window drawn = 0;
    ASSERT_EQ(xprog::waitForDrawnWindow(x_.display(), program_, kLimit, &drawn), "");
  }

  testgl::Image frame() {
    return xprog::screenshot(x_.display(), window_, kProgramWindowSize, kProgramWindowSize);
  }

  // How often the frame changed over kWatch, sampled every 50 ms.
  int changes() {
    testgl::Image last = frame();
    int changed = 0;
    const auto end = xprog::Clock::now() + kWatch;
    while (xprog::Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      testgl::Image now = frame();
      if (now.rgb != last.rgb) {
        changed++;
        last = std::move(now);
      }
    }
    return changed;
  }

  void expectFlying(const std::string& picture) {
    const int changed = changes();
    EXPECT_GE(changed, kMovingChanges)
        << "the demo stands still (" << changed << " changes in " << kWatch.count()
        << " s): " << testgl::savePng(frame(), picture);
  }

  void expectPaused(const std::string& picture) {
    std::this_thread::sleep_for(kNoticeGone);
    const int changed = changes();
    EXPECT_LE(changed, 1) << "the demo flies on (" << changed << " changes in " << kWatch.count()
                          << " s): " << testgl::savePng(frame(), picture);
  }

  // Another client's window over the whole screen, the program's window and its frame included,
  // for `ms` milliseconds.
  void coverTheScreenFor(int ms) {
    Display* dpy = x_.display();
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
    const Window cover = XCreateWindow(
        dpy, DefaultRootWindow(dpy), 0, 0, kScreenWidth, kScreenHeight, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    XDestroyWindow(dpy, cover);
    XSync(dpy, False);
  }

  Window parentOf(Window w) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    const xprog::XErrorsIgnored ignored(x_.display());
    if (XQueryTree(x_.display(), w, &root, &parent, &children, &count) != 0 && children) {
      XFree(children);
    }
    return parent;
  }

  Window large_ = 0;
};

TEST_F(PauseUnderOpenbox, ADemoMappedOverALargeWindowFlies) {
  ASSERT_NO_FATAL_FAILURE(startManagerAndALargeWindow("pause_over_a_large_window"));
  ASSERT_NO_FATAL_FAILURE(startDemo("pause_over_a_large_window"));
  expectFlying("pause_over_a_large_window");
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
  EXPECT_EQ(errors(), "");
}

struct CoverCase {
  const char* name;
  int milliseconds;  // how long the window is wholly covered
  bool pauses;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
  *os << c.name;
}

class PauseWhenCoveredUnderOpenbox : public PauseUnderOpenbox,
                                     public ::testing::WithParamInterface<CoverCase> {};

TEST_P(PauseWhenCoveredUnderOpenbox, ItPausesOnlyWhenCoveredForAWhile) {
  const std::string name = std::string("pause_covered_") + GetParam().name;
  ASSERT_NO_FATAL_FAILURE(startManagerAndALargeWindow(name));
  ASSERT_NO_FATAL_FAILURE(startDemo(name));
  expectFlying(name + "_before");
  coverTheScreenFor(GetParam().milliseconds);
  if (GetParam().pauses) {
    expectPaused(name);
    // Space resumes, as always.
    xprog::focusAndPoint(x_.display(), window_, kProgramWindowSize / 2, kProgramWindowSize / 2);
    xprog::pressKey(x_.display(), XK_space);
  }
  expectFlying(name + "_after");
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
}

INSTANTIATE_TEST_SUITE_P(Covers, PauseWhenCoveredUnderOpenbox,
                         ::testing::Values(CoverCase{"for_3_s", 3000, true},
                                           CoverCase{"for_0_3_s", 300, false}),
                         [](const ::testing::TestParamInfo<CoverCase>& param) {
                           return std::string(param.param.name);
                         });

// A replay plays on like a film whatever becomes of its window: mapped over a large window, and
// covered for long; only Space pauses it. (docs/flight.txt takes off 1.7 s in, and flies for a
// minute.)
TEST_F(PauseUnderOpenbox, AReplayMappedOverALargeWindowAndCoveredFliesOnAndOnlySpacePausesIt) {
  const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  ASSERT_NO_FATAL_FAILURE(startManagerAndALargeWindow("pause_replay"));
  ASSERT_NO_FATAL_FAILURE(
      startProgram("pause_replay", {"--replay", std::string(source) + "/docs/flight.txt"}));
  Window drawn = 0;
  ASSERT_EQ(xprog::waitForDrawnWindow(x_.display(), program_, kLimit, &drawn), "");
  expectFlying("pause_replay_mapped");
  coverTheScreenFor(3000);
  expectFlying("pause_replay_covered");
  xprog::focusAndPoint(x_.display(), window_, kProgramWindowSize / 2, kProgramWindowSize / 2);
  xprog::pressKey(x_.display(), XK_space);
  expectPaused("pause_replay_paused");
  xprog::pressKey(x_.display(), XK_space);
  expectFlying("pause_replay_resumed");
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
  EXPECT_EQ(errors(), "");
}

TEST_F(PauseUnderOpenbox, IconifiedItPausesAtOnceAndShownAgainStaysPausedUntilSpace) {
  ASSERT_NO_FATAL_FAILURE(startManagerAndALargeWindow("pause_iconified"));
  ASSERT_NO_FATAL_FAILURE(startDemo("pause_iconified"));
  Display* dpy = x_.display();
  // As the title bar's button does: the client asks the manager, which unmaps the window and
  // marks it _NET_WM_STATE_HIDDEN.
  ASSERT_NE(XIconifyWindow(dpy, window_, DefaultScreen(dpy)), 0);
  XSync(dpy, False);
  ASSERT_TRUE(waitFor([&] { return !viewable(); }, kLimit));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XMapRaised(dpy, window_);
  XSync(dpy, False);
  ASSERT_TRUE(waitFor([&] { return viewable(); }, kLimit));
  expectPaused("pause_iconified");
  xprog::focusAndPoint(dpy, window_, kProgramWindowSize / 2, kProgramWindowSize / 2);
  xprog::pressKey(dpy, XK_space);
  expectFlying("pause_iconified_after");
}

// What becomes of the manager while the demo flies.
enum class ManagerChange { kRestarted, kEnded, kEndedAndStartedAgain };

struct ManagerCase {
  const char* name;
  ManagerChange change;
};

void PrintTo(const ManagerCase& c, std::ostream* os) {
  *os << c.name;
}

class PauseWhenTheManagerChangesUnderOpenbox : public PauseUnderOpenbox,
                                               public ::testing::WithParamInterface<ManagerCase> {};

TEST_P(PauseWhenTheManagerChangesUnderOpenbox, TheDemoFliesOn) {
  const std::string name = std::string("pause_manager_") + GetParam().name;
  ASSERT_NO_FATAL_FAILURE(startManagerAndALargeWindow(name));
  ASSERT_NO_FATAL_FAILURE(startDemo(name));
  expectFlying(name + "_before");
  switch (GetParam().change) {
    case ManagerChange::kRestarted:
      ASSERT_EQ(manager_.restart(x_), "");
      break;
    case ManagerChange::kEnded:
      manager_.kill();
      break;
    case ManagerChange::kEndedAndStartedAgain:
      manager_.kill();
      ASSERT_EQ(manager_.start(x_, testgl::outputDir() + "/" + name + "-home"), "");
      break;
  }
  ASSERT_TRUE(waitFor([&] { return viewable(); }, kLimit));
  expectFlying(name);
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
  EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Managers, PauseWhenTheManagerChangesUnderOpenbox,
                         ::testing::Values(ManagerCase{"restarted", ManagerChange::kRestarted},
                                           ManagerCase{"ended", ManagerChange::kEnded},
                                           ManagerCase{"ended_and_started_again",
                                                       ManagerChange::kEndedAndStartedAgain}),
                         [](const ::testing::TestParamInfo<ManagerCase>& param) {
                           return std::string(param.param.name);
                         });

// --- The default window on a small screen ------------------------------------------------------

// How the screen is run in a case.
enum class Desk { kBare, kWorkAreaByHand, kOpenbox };

struct SmallScreenCase {
  const char* name;
  int width, height;  // the screen's
  Desk desk;
  int panel = 0;      // for kWorkAreaByHand: the rows a panel takes along the top
  bool fits = false;  // the default 600 x 600 at (100, 100) fits, with room for a title bar
};

void PrintTo(const SmallScreenCase& c, std::ostream* os) {
  *os << c.name;
}

// Names on the root a work area of the current desktop, as a manager with a panel does.
void setWorkArea(Display* dpy, long x, long y, long width, long height) {
  const long area[4] = {x, y, width, height};
  XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_WORKAREA", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(area),
                  4);
  XSync(dpy, False);
}

// The window's outermost frame: the top-level window that holds it, the window itself where no
// manager framed it.
Geometry frameOf(Display* dpy, Window w) {
  const xprog::XErrorsIgnored ignored(dpy);
  Window at = w;
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(dpy, at, &root, &parent, &children, &count) == 0) {
      break;
    }
    if (children != nullptr) {
      XFree(children);
    }
    if (parent == root || parent == 0) {
      break;
    }
    at = parent;
  }
  return xprog::geometryOf(dpy, at);
}

bool inside(const Geometry& g, int left, int top, int right, int bottom) {
  return g.x >= left && g.y >= top && g.x + g.width <= right && g.y + g.height <= bottom;
}

class SmallScreen : public ::testing::TestWithParam<SmallScreenCase> {
 protected:
  xprog::PrivateX x_;
  xprog::WindowManager manager_;
  xprog::Child program_;
};

TEST_P(SmallScreen, TheDefaultWindowIsTheLargestSquareThatFitsWithItsFrame) {
  const SmallScreenCase& c = GetParam();
  const std::string name = std::string("small_screen_") + c.name;
  if (c.desk == Desk::kOpenbox && !xprog::WindowManager::available()) {
    GTEST_SKIP() << "openbox is not installed (tools/deps.sh installs it)";
  }
  ASSERT_EQ(x_.start(c.width, c.height), "");
  Display* dpy = x_.display();
  // The area windows may take: a panel of 40 rows along the top, where the case sets one.
  int top = 0;
  if (c.desk == Desk::kWorkAreaByHand) {
    top = c.panel;
    setWorkArea(dpy, 0, top, c.width, c.height - top);
  } else if (c.desk == Desk::kOpenbox) {
    ASSERT_EQ(manager_.start(x_, testgl::outputDir() + "/" + name + "-home"), "");
  }
  const std::string errPath = testgl::outputDir() + "/" + name + ".stderr.txt";
  ASSERT_TRUE(program_.start(
      {HOVERDRIFT_PROGRAM}, xprog::environmentWith({"DISPLAY=" + x_.name(), "ALSOFT_DRIVERS=null"}),
      runprog::buildDir(), -1, errPath));
  Window w = 0;
  ASSERT_EQ(xprog::waitForDrawnWindow(dpy, program_, kLimit, &w), "") << runprog::readFile(errPath);
  // Placed where it will stay: a manager may move the frame once more as it maps it.
  Geometry window, frame;
  int same = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        const Geometry nowWindow = xprog::geometryOf(dpy, w), nowFrame = frameOf(dpy, w);
        same = nowWindow == window && nowFrame == frame ? same + 1 : 0;
        window = nowWindow;
        frame = nowFrame;
        return same >= 5;
      },
      kLimit, std::chrono::milliseconds(100)));
  const testgl::Image picture = xprog::screenshot(dpy, w, window.width, window.height);
  if (c.fits) {
    // Where it fits, as it always was.
    EXPECT_EQ(window, (Geometry{xprog::kProgramWindowPlace, xprog::kProgramWindowPlace,
                                kProgramWindowSize, kProgramWindowSize}));
    return;
  }
  // Square, the frame and its title bar wholly on the screen and below the panel, and as large as
  // that leaves room for, up to the default: no more than the frame's room short of the area's
  // height.
  EXPECT_EQ(window.width, window.height) << window;
  EXPECT_LE(window.width, kProgramWindowSize) << window;
  EXPECT_TRUE(inside(frame, 0, top, c.width, c.height))
      << "the frame " << frame << " on a screen of " << c.width << " x " << c.height << ": "
      << testgl::savePng(picture, name);
  EXPECT_TRUE(inside(window, 0, top, c.width, c.height)) << window;
  EXPECT_GE(window.height, std::min(kProgramWindowSize, c.height - top - 64)) << window;
  EXPECT_FALSE(program_.exited()) << "the program " << describe(program_.status());
  EXPECT_EQ(runprog::readFile(errPath), "");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SmallScreen,
    ::testing::Values(SmallScreenCase{"1024x600", 1024, 600, Desk::kBare},
                      SmallScreenCase{"640x480", 640, 480, Desk::kBare},
                      SmallScreenCase{"800x739", 800, 739, Desk::kBare},
                      SmallScreenCase{"800x740_where_it_fits", 800, 740, Desk::kBare, 0, true},
                      SmallScreenCase{"1280x760_with_a_panel", 1280, 760, Desk::kWorkAreaByHand,
                                      40},
                      SmallScreenCase{"1280x1024_with_a_panel_of_400_rows", 1280, 1024,
                                      Desk::kWorkAreaByHand, 400},
                      SmallScreenCase{"1024x600_UnderOpenbox", 1024, 600, Desk::kOpenbox},
                      SmallScreenCase{"640x480_UnderOpenbox", 640, 480, Desk::kOpenbox}),
    [](const ::testing::TestParamInfo<SmallScreenCase>& param) {
      return std::string(param.param.name);
    });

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
