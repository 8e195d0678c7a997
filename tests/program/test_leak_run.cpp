// The whole program under LeakSanitizer, driven as a user drives it: started in the build folder
// on an X server of the test's own, made to take off with `t` and watched until it flies, flown
// with the arrows (plain, with SHIFT, with CTRL) and a left drag, landed with `l` and watched until
// the rotor has stopped, reset through the right-button menu several times (once in the middle of
// a take-off), its lights switched through the menu, and ended with the menu's " Quit". The
// program must end with status 0 and its standard error must hold no report of a leak, of an
// AddressSanitizer error or of undefined behaviour.
//
// Only a build with HOVERDRIFT_SANITIZE has a program that checks itself; elsewhere the test is
// skipped.
//
// At exit Mesa's GL driver has been unloaded before LeakSanitizer looks: the driver's own
// process-lifetime allocations then show up with frames of an "<unknown module>" that no
// suppression can name. The program is therefore started with the driver preloaded, which keeps
// it mapped to the end, and what the driver keeps for the life of the process is suppressed by
// the library's name in lsan.supp, each entry with its reason. The scan also follows pointers
// stored at addresses that are not 8-byte aligned, as some of Mesa's are: its window colour buffer
// is found only so, and no suppression is needed for it.
//
// Valgrind's memcheck would do the same job without a sanitizer build, but under it the software
// rasteriser needs about a minute for the first frame alone, and a take-off is 331 frames.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using xprog::Clock;

using xprog::kLightsEntry;
using xprog::kMenuEntryCount;
using xprog::kProgramTitle;
using xprog::kProgramWindowSize;
using xprog::kQuitEntry;
using xprog::kResetEntry;

// Software GL under the sanitizers draws a frame in tens of milliseconds; a take-off is 331
// frames. The limits are generous so that a slow machine does not fail the test, and a hang
// still does.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kFlightLimit = std::chrono::seconds(240);
constexpr auto kGroundedLimit = std::chrono::seconds(240);
constexpr auto kMenuLimit = std::chrono::seconds(20);
// LeakSanitizer's scan at exit and the symbolising of what it finds take a while.
constexpr auto kExitLimit = std::chrono::seconds(120);

// While an animation runs the program draws up to 60 frames a second, and this run's program,
// built with the sanitizers, spends most of a core or more on them. Without one it waits for
// events and uses none. Over this window a busy program uses a large share and an idle one next
// to nothing.
constexpr auto kCpuWindow = std::chrono::milliseconds(1000);

// The path of a mapped library of this process whose file name starts with `stem`, or "".
std::string mappedLibrary(const std::string& stem) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) {
      continue;
    }
    const std::string path = line.substr(slash);
    const std::string file = path.substr(path.rfind('/') + 1);
    if (file.compare(0, stem.size(), stem) == 0) {
      return path;
    }
  }
  return "";
}

bool exists(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

// Mesa's software driver, which GLX loads under Xvfb: where LIBGL_DRIVERS_PATH says, else in the
// dri/ folder beside the GLX library this very process has loaded for its own test window.
std::string softwareDriver() {
  if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH")) {
    std::stringstream list(paths);
    std::string dir;
    while (std::getline(list, dir, ':')) {
      if (exists(dir + "/swrast_dri.so")) {
        return dir + "/swrast_dri.so";
      }
    }
  }
  for (const char* stem : {"libGLX_mesa.so", "libGL.so"}) {
    const std::string lib = mappedLibrary(stem);
    if (!lib.empty()) {
      const std::string driver = lib.substr(0, lib.rfind('/')) + "/dri/swrast_dri.so";
      if (exists(driver)) {
        return driver;
      }
    }
  }
  return "";
}

class Session {
 public:
  Session(Display* dpy, xprog::Child& program)
      : dpy_(dpy), program_(program), start_(Clock::now()) {}

  void setWindow(Window w) { window_ = w; }

  void log(const std::string& what) {
    const double s = std::chrono::duration<double>(Clock::now() - start_).count();
    std::printf("[%7.2f s] %s\n", s, what.c_str());
    std::fflush(stdout);
  }

  testgl::Image frame() {
    return xprog::screenshot(dpy_, window_, kProgramWindowSize, kProgramWindowSize);
  }

  // How much processor time the program used over kCpuWindow, as a fraction of it.
  double cpuShare() {
    const long before = program_.cpuTicks();
    const auto t0 = Clock::now();
    xprog::waitFor([&] { return program_.exited(); }, kCpuWindow);
    const long after = program_.cpuTicks();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (before < 0 || after < 0) {
      return 0;
    }
    return (after - before) / (seconds * sysconf(_SC_CLK_TCK));
  }

  // Waits until no animation runs; if none stops, the processor share last measured.
  testing::AssertionResult waitIdle(Clock::duration limit) {
    double share = -1;
    const bool idle =
        xprog::waitFor([&] { return program_.exited() || (share = cpuShare()) < 0.05; }, limit,
                       std::chrono::milliseconds(0)) &&
        !program_.exited();
    return answer(idle, share);
  }

  // Waits until an animation runs; if none starts, the processor share last measured.
  testing::AssertionResult waitBusy(Clock::duration limit) {
    double share = -1;
    const bool busy =
        xprog::waitFor([&] { return program_.exited() || (share = cpuShare()) > 0.3; }, limit,
                       std::chrono::milliseconds(0)) &&
        !program_.exited();
    return answer(busy, share);
  }

  // Waits until the horizon has sunk well below where it started and stayed put: the climb is
  // over and the helicopter flies. If not, where the horizon is.
  testing::AssertionResult waitFlying(double horizonBefore, Clock::duration limit) {
    const bool flying = xprog::waitForTheClimbToEnd([this] { return frame(); }, horizonBefore,
                                                    [this] { return program_.exited(); }, limit) &&
                        !program_.exited();
    if (flying) {
      return testing::AssertionSuccess();
    }
    if (program_.exited()) {
      return testing::AssertionFailure() << "the program " << xprog::describe(program_.status());
    }
    return testing::AssertionFailure() << "the horizon is at row " << xprog::horizonRow(frame())
                                       << ", from row " << horizonBefore;
  }

  void key(KeySym k, const std::vector<KeySym>& mods = {}) { xprog::pressKey(dpy_, k, mods); }

  void keys(KeySym k, int times, const std::vector<KeySym>& mods = {}) {
    for (int i = 0; i < times; i++) {
      key(k, mods);
    }
  }

  std::string menu(int entry) {
    return xprog::chooseMenuEntry(dpy_, window_, kProgramWindowSize / 4, kProgramWindowSize / 4,
                                  entry, kMenuEntryCount, kMenuLimit);
  }

  void focus() {
    xprog::focusAndPoint(dpy_, window_, kProgramWindowSize / 2, kProgramWindowSize / 2);
  }

  // A left-button drag across the window: the eye orbits the helicopter.
  void drag() {
    focus();
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    int ox, oy;
    Window child;
    XTranslateCoordinates(dpy_, window_, DefaultRootWindow(dpy_), 0, 0, &ox, &oy, &child);
    for (int i = 1; i <= 10; i++) {
      XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), ox + kProgramWindowSize / 2 + 7 * i,
                           oy + kProgramWindowSize / 2 + 3 * i, CurrentTime);
    }
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XSync(dpy_, False);
  }

 private:
  // A wait's answer: the program ended, or the share of a processor it last used.
  testing::AssertionResult answer(bool waited, double share) {
    testing::AssertionResult result =
        waited ? testing::AssertionSuccess() : testing::AssertionFailure();
    if (program_.exited()) {
      return result << "the program " << xprog::describe(program_.status());
    }
    return result << "it used " << share * 100 << " % of a processor over the last "
                  << kCpuWindow.count() << " ms";
  }

  Display* dpy_;
  xprog::Child& program_;
  Window window_ = 0;
  Clock::time_point start_;
};

TEST(LeakRun, WholeProgramFlownResetAndQuitLeaksNothing) {
#if !HOVERDRIFT_PROGRAM_SANITIZED
  GTEST_SKIP() << "the program is not built with HOVERDRIFT_SANITIZE: it has no leak checker to "
                  "run (tools/test.sh runs this test in build-sanitize)";
#endif
  const std::string asan = mappedLibrary("libasan.so");
  ASSERT_NE(asan, "") << "this test program has no AddressSanitizer runtime loaded";
  const std::string driver = softwareDriver();
  ASSERT_NE(driver, "") << "Mesa's swrast_dri.so was not found beside the GL library";

  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  Display* dpy = x.display();
  int event, error, major, minor;
  ASSERT_TRUE(XTestQueryExtension(dpy, &event, &error, &major, &minor));

  const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
  ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
  const std::string errPath = testgl::outputDir() + "/leak_run_stderr.txt";
  // The rotor sound plays all along, into OpenAL Soft's WAV writer: its device, context, source
  // and buffers are checked too.
  const std::string soundConf = testgl::outputDir() + "/leak_run_sound.conf";
  runprog::writeFile(soundConf, "[general]\ndrivers = wave\n[wave]\nfile = " + testgl::outputDir() +
                                    "/leak_run_sound.wav\n");
  // The sanitizer runtime must come first among the preloaded libraries, or it refuses to start.
  const std::vector<std::string> env = xprog::environmentWith({
      "DISPLAY=" + x.name(),
      "LD_PRELOAD=" + asan + " " + driver,
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23",
      std::string("LSAN_OPTIONS=use_unaligned=1:print_suppressions=1:suppressions=") +
          HOVERDRIFT_LSAN_SUPPRESSIONS,
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
      "ALSOFT_CONF=" + soundConf,
  });
  xprog::Child program;
  const std::string outPath = testgl::outputDir() + "/leak_run_stdout.txt";
  ASSERT_TRUE(program.start({HOVERDRIFT_PROGRAM}, env, buildDir, -1, errPath, outPath));
  Session run(dpy, program);
  run.log("started " + std::string(HOVERDRIFT_PROGRAM) + " with " + driver + " preloaded");

  const Window w = xprog::waitForProgramWindow(dpy, program, kWindowLimit);
  ASSERT_NE(w, 0u) << (program.exited()
                           ? "the program " + xprog::describe(program.status()) +
                                 " before opening its window:\n" + runprog::readFile(errPath)
                           : "no window titled \"" + std::string(kProgramTitle) + "\"");
  run.setWindow(w);
  ASSERT_TRUE(xprog::waitFor([&] { return xprog::lit(run.frame()); }, kWindowLimit))
      << "the window stayed black";
  ASSERT_TRUE(run.waitIdle(kWindowLimit)) << "the program is busy before any input";
  const double horizonStart = xprog::horizonRow(run.frame());
  run.log("first frame drawn; horizon at row " + std::to_string(horizonStart));

  // Take off and fly.
  run.focus();
  run.key(XK_t);
  ASSERT_TRUE(run.waitFlying(horizonStart, kFlightLimit)) << "the helicopter never flew";
  run.log("flying; horizon at row " + std::to_string(xprog::horizonRow(run.frame())));

  run.keys(XK_Up, 5);
  run.keys(XK_Down, 3);
  run.keys(XK_Left, 3);
  run.keys(XK_Right, 2);
  run.keys(XK_Up, 10, {XK_Shift_L});
  run.keys(XK_Down, 5, {XK_Shift_L});
  run.keys(XK_Left, 5, {XK_Shift_L});
  run.keys(XK_Right, 3, {XK_Shift_L});
  for (KeySym arrow : {XK_Up, XK_Down, XK_Left, XK_Right}) {
    run.keys(arrow, 2, {XK_Control_L});
  }
  run.drag();
  run.focus();
  // The keys arrive in order: `l` is handled after every arrow.
  run.key(XK_l);
  run.log("flown with the arrows and a drag; landing");
  ASSERT_TRUE(run.waitIdle(kGroundedLimit)) << "the landing never ended";
  run.log("landed, rotor stopped");

  ASSERT_EQ(run.menu(kResetEntry), "");
  ASSERT_TRUE(run.waitIdle(kMenuLimit));
  const testgl::Image resetFrame = run.frame();
  const double horizonReset = xprog::horizonRow(resetFrame);
  run.log("reset on the ground");

  ASSERT_EQ(run.menu(kLightsEntry), "");
  ASSERT_TRUE(xprog::waitFor([&] { return run.frame().rgb != resetFrame.rgb; }, kMenuLimit))
      << "lights on changed nothing";
  ASSERT_EQ(run.menu(kLightsEntry), "");
  ASSERT_TRUE(xprog::waitFor([&] { return run.frame().rgb == resetFrame.rgb; }, kMenuLimit))
      << "lights off did not bring the unlit picture back: "
      << testgl::samePixels(run.frame(), resetFrame).message();
  ASSERT_EQ(run.menu(kLightsEntry), "");
  ASSERT_TRUE(xprog::waitFor([&] { return run.frame().rgb != resetFrame.rgb; }, kMenuLimit))
      << "lights on again changed nothing";
  run.log("lights on, off, on");
  // Reset with the lights on puts them out.
  ASSERT_EQ(run.menu(kResetEntry), "");
  ASSERT_TRUE(xprog::waitFor([&] { return run.frame().rgb == resetFrame.rgb; }, kMenuLimit))
      << "Reset with the lights on did not give the reset picture: "
      << testgl::samePixels(run.frame(), resetFrame).message();
  run.log("reset with the lights on");

  // Reset in the middle of a take-off: during the spin-up, before the climb has moved the camera.
  run.focus();
  run.key(XK_t);
  ASSERT_TRUE(run.waitBusy(kMenuLimit)) << "`t` started no take-off";
  EXPECT_EQ(xprog::horizonRow(run.frame()), horizonReset) << "the take-off was already climbing";
  ASSERT_EQ(run.menu(kResetEntry), "");
  ASSERT_TRUE(run.waitIdle(kMenuLimit)) << "Reset did not stop the take-off";
  EXPECT_TRUE(testgl::samePixels(run.frame(), resetFrame))
      << "Reset during a take-off left another picture";
  run.log("reset during a take-off");

  // Once more into the air; Reset while flying, the lights on, and Quit.
  run.focus();
  run.key(XK_t);
  ASSERT_TRUE(run.waitFlying(horizonReset, kFlightLimit)) << "the second take-off never ended";
  run.log("flying again");
  run.keys(XK_Up, 3);
  run.keys(XK_Up, 3, {XK_Shift_L});
  ASSERT_EQ(run.menu(kResetEntry), "");
  ASSERT_TRUE(run.waitIdle(kMenuLimit)) << "Reset did not stop the flight";
  ASSERT_EQ(run.menu(kLightsEntry), "");
  run.log("reset while flying, lights on; quitting");

  ASSERT_EQ(run.menu(kQuitEntry), "");
  ASSERT_TRUE(xprog::waitFor([&] { return program.exited(); }, kExitLimit))
      << "the program did not end after Quit";
  run.log("ended: " + xprog::describe(program.status()));

  const std::string report = runprog::readFile(errPath);
  std::printf("standard error of the program (%s):\n%s\n", errPath.c_str(), report.c_str());
  EXPECT_TRUE(WIFEXITED(program.status()) && WEXITSTATUS(program.status()) == 0)
      << "the program " << xprog::describe(program.status());
  EXPECT_FALSE(runprog::contains(report, "ERROR: LeakSanitizer")) << "leaks reported";
  EXPECT_FALSE(runprog::contains(report, "ERROR: AddressSanitizer")) << "a memory error reported";
  EXPECT_FALSE(runprog::contains(report, "runtime error:")) << "undefined behaviour reported";
  EXPECT_FALSE(runprog::contains(report, "<unknown module>"))
      << "frames of an unloaded library: the driver was not kept loaded";
  // LeakSanitizer prints the table of the suppressions it used when it has checked at exit and
  // some matched; Mesa always keeps some memory for the life of the process. Without the table
  // the check did not run.
  EXPECT_TRUE(runprog::contains(report, "Suppressions used:"))
      << "LeakSanitizer did not check at exit";
  EXPECT_FALSE(runprog::contains(runprog::readFile(outPath), "no sound device"))
      << "the run had no sound to check";
}

}  // namespace
