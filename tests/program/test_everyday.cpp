// The built program in everyday use, on an X server of its own with real input: the line it
// prints at start, no processor used while it waits, full screen and back, Esc and the window
// manager's close, screenshots that hold the window's pixels, and a working directory that
// cannot take them, fills up or cuts a file short.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/PngRead.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using xprog::Clock;
using xprog::describe;
using xprog::Geometry;
using xprog::kProgramWindowPlace;
using xprog::kProgramWindowSize;
using xprog::kScreenHeight;
using xprog::kScreenWidth;
using xprog::waitFor;

// Software GL under the sanitizers is slow; the limits are generous.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kChangeLimit = std::chrono::seconds(20);
constexpr auto kExitLimit = std::chrono::seconds(30);

// Removes a folder an earlier run left, one that was made read-only among them.
void removeFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (fs::is_directory(fs::symlink_status(dir, ignored))) {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(dir, ignored);
}

// The program in a folder of its own, with the build's textures, on a private X server.
class Everyday : public ::testing::Test {
 protected:
  // Starts the program in a fresh folder `name` of the test output; `prepare` may change the
  // folder first, `wrapper` go before the program on its command line and `options` after it.
  void startProgram(const std::string& name, const std::function<void(const std::string&)>& prepare,
                    const std::vector<std::string>& wrapper = {},
                    const std::vector<std::string>& options = {}) {
    const std::string problem = x_.start();
    ASSERT_EQ(problem, "");
    dpy_ = x_.display();
    const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
    ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
    dir_ = testgl::outputDir() + "/" + name;
    removeFolder(dir_);
    ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0) << dir_;
    ASSERT_EQ(symlink((std::string(buildDir) + "/texture").c_str(), (dir_ + "/texture").c_str()),
              0);
    if (prepare) {
      prepare(dir_);
    }
    // Standard output and error go beside the folder, which may not take files.
    outPath_ = dir_ + ".stdout.txt";
    errPath_ = dir_ + ".stderr.txt";
    // Leaks are the leak run's business; here a sanitizer's report would only change the status.
    const std::string asanOptions = xprog::asanOptionsWithoutLeakCheck();
    // The sound plays, as on a desktop, into OpenAL Soft's WAV writer beside the folder.
    const std::string soundConf = dir_ + ".sound.conf";
    runprog::writeFile(soundConf, "[general]\ndrivers = wave\n[wave]\nfile = " + dir_ + ".wav\n");
    std::vector<std::string> args = wrapper;
    args.push_back(HOVERDRIFT_PROGRAM);
    args.insert(args.end(), options.begin(), options.end());
    ASSERT_TRUE(program_.start(
        args,
        xprog::environmentWith(
            {"DISPLAY=" + x_.name(), "ASAN_OPTIONS=" + asanOptions, "ALSOFT_CONF=" + soundConf}),
        dir_, -1, errPath_, outPath_));
    ASSERT_EQ(xprog::waitForDrawnWindow(dpy_, program_, kWindowLimit, &window_), "")
        << runprog::readFile(errPath_);
    // The first frame is drawn on exposure; let it settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xprog::focusAndPoint(dpy_, window_, kProgramWindowSize / 2, kProgramWindowSize / 2);
  }

  testgl::Image frame() {
    const Geometry g = geometry();
    return xprog::screenshot(dpy_, window_, g.width, g.height);
  }

  Geometry geometry() { return xprog::geometryOf(dpy_, window_); }

  void press(KeySym key, const std::vector<KeySym>& mods = {}) { xprog::pressKey(dpy_, key, mods); }

  // Whether the program ends within kExitLimit; if not, what it has said on standard error.
  testing::AssertionResult waitForExit() {
    if (waitFor([&] { return program_.exited(); }, kExitLimit)) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the program still runs after " << kExitLimit.count()
                                       << " s; its standard error: " << runprog::readFile(errPath_);
  }

  bool exitedWithStatusZero() {
    return WIFEXITED(program_.status()) && WEXITSTATUS(program_.status()) == 0;
  }

  // After a screenshot it could not save, the program goes on: the panel shows on `h`, and Esc
  // ends it with status 0.
  void expectItGoesOnAndEndsWell() {
    const testgl::Image before = frame();
    press(XK_h);
    EXPECT_TRUE(waitFor([&] { return frame().rgb != before.rgb; }, kChangeLimit))
        << "the program no longer answers";
    press(XK_Escape);
    ASSERT_TRUE(waitForExit());
    EXPECT_TRUE(exitedWithStatusZero()) << "the program " << describe(program_.status());
  }

  // The processor time the program used over a second, as a share of it.
  double cpuShare() {
    const long before = program_.cpuTicks();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long after = program_.cpuTicks();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return (after - before) / (seconds * sysconf(_SC_CLK_TCK));
  }

  xprog::PrivateX x_;
  Display* dpy_ = nullptr;
  xprog::Child program_;
  Window window_ = 0;
  std::string dir_, outPath_, errPath_;
};

TEST_F(Everyday, ItSaysHowToSeeTheControlsAndWaitsWithoutUsingTheProcessor) {
  ASSERT_NO_FATAL_FAILURE(startProgram("everyday_start", nullptr));
  EXPECT_EQ(runprog::readFile(outPath_),
            "Hoverdrift: press h or F1 in the window to see the controls.\n");
  // Grounded with no input nothing is drawn and no timer runs, and the sound has nothing to mix.
  EXPECT_LT(cpuShare(), 0.05);
  press(XK_Escape);
}

// --fps: a line every five seconds of drawing, as GL demos print it, and none while the program
// waits for input and draws nothing.
TEST_F(Everyday, WithFpsItPrintsTheFramesASecondWhileItDrawsAndNothingWhileItWaits) {
  ASSERT_NO_FATAL_FAILURE(startProgram("everyday_fps", nullptr, {}, {"--fps"}));
  const std::string hint = "Hoverdrift: press h or F1 in the window to see the controls.\n";
  // Grounded and untouched it draws nothing: more than five seconds bring no line.
  std::this_thread::sleep_for(std::chrono::seconds(6));
  EXPECT_EQ(runprog::readFile(outPath_), hint);
  // The take-off draws a frame every step, and flying goes on drawing.
  press(XK_t);
  ASSERT_TRUE(waitFor([&] { return runprog::lines(runprog::readFile(outPath_)).size() >= 2; },
                      std::chrono::seconds(60)))
      << "no frames a second after a minute of drawing; standard output: "
      << runprog::readFile(outPath_);
  const std::vector<std::string> out = runprog::lines(runprog::readFile(outPath_));
  EXPECT_EQ(out[0] + "\n", hint);
  int frames = 0;
  double seconds = 0, rate = 0;
  char rest = 0;
  ASSERT_EQ(std::sscanf(out[1].c_str(), "%d frames in %lf seconds = %lf FPS%c", &frames, &seconds,
                        &rate, &rest),
            3)
      << out[1];
  EXPECT_EQ(out[1].substr(out[1].size() - 4), " FPS");
  EXPECT_GT(frames, 0);
  // Five seconds, rounded to a tenth, and less than six: frames a second or more apart are a
  // pause, which no report covers. The frames a second are the frames over the seconds.
  EXPECT_GE(seconds, 5.0);
  EXPECT_LT(seconds, 6.0) << out[1];
  EXPECT_NEAR(rate, frames / seconds, frames / seconds * 0.02 + 0.001) << out[1];
  press(XK_Escape);
  EXPECT_TRUE(waitForExit());
}

// The mean of the red, green and blue of the image's pixels in columns left..right and in rows
// fromTop..toTop counted from the top.
double meanBrightness(const testgl::Image& image, int left, int right, int fromTop, int toTop) {
  double sum = 0;
  int count = 0;
  for (int row = fromTop; row <= toTop; row++) {
    for (int x = left; x <= right; x++) {
      const unsigned char* p = image.at(x, image.height - 1 - row);
      sum += p[0] + p[1] + p[2];
      count += 3;
    }
  }
  return sum / count;
}

// A fresh program shows no panel: its first frame is the scene alone, and h darkens the top left
// corner with the panel's veil.
TEST_F(Everyday, AFreshProgramShowsNoPanelUntilHIsPressed) {
  ASSERT_NO_FATAL_FAILURE(startProgram("everyday_panel_off", nullptr));
  const testgl::Image first = frame();
  press(XK_h);
  ASSERT_TRUE(waitFor([&] { return frame().rgb != first.rgb; }, kChangeLimit))
      << "h changed nothing";
  const testgl::Image shown = frame();
  // Inside the panel, which lies 10 pixels from the top left corner.
  const double before = meanBrightness(first, 20, 300, 20, 250);
  const double after = meanBrightness(shown, 20, 300, 20, 250);
  EXPECT_LT(after, 0.6 * before) << "the corner is no darker with the panel: "
                                 << testgl::savePng(first, "everyday_panel_off_first") << " "
                                 << testgl::savePng(shown, "everyday_panel_off_h");
  press(XK_Escape);
  EXPECT_TRUE(waitForExit());
}

// f, F (with SHIFT) and F11 each toggle full screen; the second press puts the window back.
struct ToggleCase {
  const char* name;
  KeySym key;
  std::vector<KeySym> mods;
};

class FullScreen : public Everyday, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(FullScreen, TheKeyFillsTheScreenAndAgainPutsTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(
      startProgram(std::string("everyday_full_screen_") + GetParam().name, nullptr));
  const Geometry before = geometry();
  ASSERT_EQ(before, (Geometry{kProgramWindowPlace, kProgramWindowPlace, kProgramWindowSize,
                              kProgramWindowSize}));
  const Geometry screen{0, 0, kScreenWidth, kScreenHeight};

  press(GetParam().key, GetParam().mods);
  EXPECT_TRUE(waitFor([&] { return geometry() == screen; }, kChangeLimit))
      << "the window is " << geometry();
  // The picture fills it, the helicopter in its middle.
  EXPECT_TRUE(waitFor(
      [&] {
        const testgl::Image full = frame();
        return full.width == kScreenWidth && xprog::lit(full) &&
               std::memcmp(full.at(kScreenWidth - 2, 2), "\0\0\0", 3) != 0;
      },
      kChangeLimit))
      << "the full screen stayed black at its corner";

  press(GetParam().key, GetParam().mods);
  EXPECT_TRUE(waitFor([&] { return geometry() == before; }, kChangeLimit))
      << "the window is " << geometry();
  press(XK_Escape);
  EXPECT_TRUE(waitForExit());
}

INSTANTIATE_TEST_SUITE_P(Keys, FullScreen,
                         ::testing::Values(ToggleCase{"f", XK_f, {}},
                                           ToggleCase{"shift_f", XK_f, {XK_Shift_L}},
                                           ToggleCase{"f11", XK_F11, {}}),
                         [](const ::testing::TestParamInfo<ToggleCase>& test) {
                           return std::string(test.param.name);
                         });

// Esc, and the window manager's close button (the WM_DELETE_WINDOW message it sends), end the
// program as Quit does.
struct EndCase {
  const char* name;
  std::function<void(Display*, Window)> end;
};

class Ending : public Everyday, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ending, TheProgramEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(startProgram(std::string("everyday_end_") + GetParam().name, nullptr));
  GetParam().end(dpy_, window_);
  ASSERT_TRUE(waitForExit()) << "the program did not end";
  EXPECT_TRUE(exitedWithStatusZero()) << "the program " << describe(program_.status());
  EXPECT_EQ(runprog::readFile(errPath_), "");
}

void closeFromWindowManager(Display* dpy, Window w) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &e);
  XSync(dpy, False);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Ending,
    ::testing::Values(EndCase{"escape",
                              [](Display* dpy, Window) { xprog::pressKey(dpy, XK_Escape); }},
                      EndCase{"escape_while_taking_off",
                              [](Display* dpy, Window) {
                                xprog::pressKey(dpy, XK_t);
                                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                xprog::pressKey(dpy, XK_Escape);
                              }},
                      EndCase{"window_manager_close", closeFromWindowManager}),
    [](const ::testing::TestParamInfo<EndCase>& test) { return std::string(test.param.name); });

TEST_F(Everyday, PSavesTheWindowsPixelsUnderTheFirstFreeNumberAndNeverOverwrites) {
  ASSERT_NO_FATAL_FAILURE(startProgram("everyday_screenshot", [](const std::string& dir) {
    std::ofstream(dir + "/hoverdrift-001.png") << "not ours";
  }));
  const testgl::Image shown = frame();
  press(XK_p);
  const std::string saved = dir_ + "/hoverdrift-002.png";
  ASSERT_TRUE(xprog::waitUntil(
      [&] { return runprog::contains(runprog::readFile(outPath_), "hoverdrift-002.png"); },
      kChangeLimit))
      << "\nstandard error: " << runprog::readFile(errPath_);
  EXPECT_TRUE(
      runprog::contains(runprog::readFile(outPath_), "Screenshot saved: hoverdrift-002.png\n"));
  std::string error;
  const testgl::Image png = testgl::readPng(saved, &error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(png.width, kProgramWindowSize);
  ASSERT_EQ(png.height, kProgramWindowSize);
  EXPECT_TRUE(testgl::samePixels(png, shown))
      << "the PNG is not what the window shows: "
      << testgl::savePng(shown, "everyday_screenshot_window");
  EXPECT_EQ(runprog::readFile(dir_ + "/hoverdrift-001.png"), "not ours");

  // Upper case alike, and the next number.
  press(XK_p, {XK_Shift_L});
  EXPECT_TRUE(xprog::waitUntil(
      [&] { return runprog::contains(runprog::readFile(outPath_), "hoverdrift-003.png"); },
      kChangeLimit));
  press(XK_Escape);
  EXPECT_TRUE(waitForExit());
  EXPECT_EQ(runprog::readFile(errPath_), "");
}

TEST_F(Everyday, RSavesTheFlightWithItsFullPathUnderTheFirstFreeNumberAndNeverOverwrites) {
  ASSERT_NO_FATAL_FAILURE(startProgram("everyday_flight", [](const std::string& dir) {
    std::ofstream(dir + "/hoverdrift-flight-001.txt") << "not ours";
  }));
  press(XK_t);
  press(XK_r);
  const std::string saved = dir_ + "/hoverdrift-flight-002.txt";
  ASSERT_TRUE(waitFor(
      [&] { return runprog::contains(runprog::readFile(outPath_), "Flight saved"); }, kChangeLimit))
      << "standard output: " << runprog::readFile(outPath_)
      << "\nstandard error: " << runprog::readFile(errPath_);
  EXPECT_TRUE(runprog::contains(runprog::readFile(outPath_), "Flight saved: " + saved + "\n"));
  const std::string text = runprog::readFile(saved);
  EXPECT_EQ(text.rfind("hoverdrift-flight 1 hoverdrift ", 0), 0u) << text.substr(0, 60);
  EXPECT_TRUE(runprog::contains(text, " key t\n"));
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1, 4), "end ") << "not whole";
  EXPECT_EQ(runprog::readFile(dir_ + "/hoverdrift-flight-001.txt"), "not ours");
  // Upper case alike, and the next number.
  press(XK_r, {XK_Shift_L});
  EXPECT_TRUE(waitFor(
      [&] { return runprog::contains(runprog::readFile(outPath_), "hoverdrift-flight-003.txt\n"); },
      kChangeLimit));
  press(XK_Escape);
  EXPECT_TRUE(waitForExit());
  EXPECT_EQ(runprog::readFile(errPath_), "");
}

// A screenshot that fails half-way through writing: files may grow to a kilobyte or two (the
// shell's `ulimit -f` in blocks), far less than a frame's PNG, and the signal that would end the
// program at the limit is ignored, so the write that crosses it fails with EFBIG. Both carry over
// to the program the shell runs.
TEST_F(Everyday, AScreenshotCutShortWhileWritingLeavesNoFileAndSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(
      startProgram("everyday_file_too_large", nullptr,
                   {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\""}));
  press(XK_p);
  ASSERT_TRUE(waitFor([&] { return !runprog::readFile(errPath_).empty(); }, kChangeLimit))
      << "no message; standard output: " << runprog::readFile(outPath_);
  EXPECT_EQ(runprog::readFile(errPath_),
            "Error: Could not save a screenshot in the working directory: File too large.\n");
  EXPECT_FALSE(runprog::contains(runprog::readFile(outPath_), "Screenshot saved"));
  EXPECT_NE(access((dir_ + "/hoverdrift-001.png").c_str(), F_OK), 0) << "a partial file is left";

  // So does a flight: a zoom of 200 presses makes it longer than the limit.
  for (int i = 0; i < 200; i++) {
    press(XK_x);
  }
  press(XK_r);
  const std::string flightError =
      "Error: Could not save the flight in " + dir_ + ": File too large.\n";
  ASSERT_TRUE(waitFor([&] { return runprog::contains(runprog::readFile(errPath_), flightError); },
                      kChangeLimit))
      << "standard error: " << runprog::readFile(errPath_);
  EXPECT_FALSE(runprog::contains(runprog::readFile(outPath_), "Flight saved"));
  EXPECT_NE(access((dir_ + "/hoverdrift-flight-001.txt").c_str(), F_OK), 0)
      << "a partial file is left";

  // It goes on: the panel shows on `h`, and Esc ends it well.
  ASSERT_NO_FATAL_FAILURE(expectItGoesOnAndEndsWell());
}

// A full disk: the working folder is a 16 KiB tmpfs mounted over the test's folder in a mount
// namespace of the program's own (root only), far less than a frame's PNG and more than stdio's
// buffer, so the disk fills while libpng writes. The program finds its textures beside itself.
TEST_F(Everyday, AScreenshotOnAFullDiskSaysNoSpaceLeftAndLeavesNoFile) {
  if (geteuid() != 0 || access("/usr/bin/unshare", X_OK) != 0 ||
      runprog::run({"/usr/bin/unshare", "-m", "/bin/true"}).status != 0) {
    GTEST_SKIP() << "no mount namespace of its own for the program here";
  }
  ASSERT_NO_FATAL_FAILURE(
      startProgram("everyday_full_disk", nullptr,
                   {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                    "mount -t tmpfs -o size=16k tmpfs \"$PWD\" && cd \"$PWD\" && exec \"$0\""}));
  // The program's working folder as the program sees it, inside its namespace.
  const std::string folder = "/proc/" + std::to_string(program_.pid()) + "/cwd";
  ASSERT_TRUE(runprog::isEmptyFolder(folder)) << "the program does not run on the tmpfs";
  press(XK_p);
  ASSERT_TRUE(waitFor([&] { return !runprog::readFile(errPath_).empty(); }, kChangeLimit))
      << "no message; standard output: " << runprog::readFile(outPath_);
  EXPECT_EQ(runprog::readFile(errPath_),
            "Error: Could not save a screenshot in the working directory: No space left on "
            "device.\n");
  EXPECT_TRUE(runprog::isEmptyFolder(folder)) << "a partial file is left";
  press(XK_Escape);
  ASSERT_TRUE(waitForExit());
  EXPECT_TRUE(exitedWithStatusZero()) << "the program " << describe(program_.status());
}

TEST_F(Everyday, AWorkingDirectoryThatTakesNoFilesGivesAMessageAndTheProgramGoesOn) {
  // Root writes anywhere: the program runs without the capabilities that let it.
  std::vector<std::string> wrapper;
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) {
      GTEST_SKIP() << "running as root without setpriv to give up root's override";
    }
    wrapper = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner"};
  }
  ASSERT_NO_FATAL_FAILURE(startProgram(
      "everyday_read_only", [](const std::string& dir) { chmod(dir.c_str(), 0555); }, wrapper));
  press(XK_p);
  ASSERT_TRUE(waitFor([&] { return !runprog::readFile(errPath_).empty(); }, kChangeLimit))
      << "no message";
  EXPECT_EQ(runprog::readFile(errPath_),
            "Error: Could not save a screenshot in the working directory: Permission denied.\n");
  EXPECT_FALSE(runprog::contains(runprog::readFile(outPath_), "Screenshot saved"));
  EXPECT_NE(access((dir_ + "/hoverdrift-001.png").c_str(), F_OK), 0);
  // Nor a flight, which says so with the folder's full path.
  press(XK_r);
  const std::string flightError =
      "Error: Could not save the flight in " + dir_ + ": Permission denied.\n";
  ASSERT_TRUE(waitFor([&] { return runprog::contains(runprog::readFile(errPath_), flightError); },
                      kChangeLimit))
      << "standard error: " << runprog::readFile(errPath_);
  EXPECT_FALSE(runprog::contains(runprog::readFile(outPath_), "Flight saved"));

  // It goes on: the panel still shows on `h`, and Esc still ends it well.
  ASSERT_NO_FATAL_FAILURE(expectItGoesOnAndEndsWell());
  chmod(dir_.c_str(), 0755);
}

// The rows nearest the eye, at the bottom of the window: ground only, wherever the helicopter
// flies; they stand still while the helicopter hovers and move while it travels.
std::vector<unsigned char> nearGround(const testgl::Image& image) {
  constexpr int kRows = 40;
  if (image.rgb.size() < static_cast<std::size_t>(3 * image.width * kRows)) {
    return {};
  }
  return std::vector<unsigned char>(image.rgb.begin(), image.rgb.begin() + 3 * image.width * kRows);
}

TEST_F(Everyday, WithDemoItFliesByItselfUntilAKeyTakesOverAndEscStillQuits) {
  ASSERT_NO_FATAL_FAILURE(startProgram("everyday_demo", nullptr, {}, {"--demo"}));
  const double horizon0 = xprog::horizonRow(frame());
  // It takes off by itself: the climb sinks the ground's far edge in the picture.
  ASSERT_TRUE(waitFor([&] { return xprog::horizonRow(frame()) > horizon0 + 60; }, kWindowLimit))
      << "no take-off without a key: the horizon went from row " << horizon0 << " to "
      << xprog::horizonRow(frame());

  // A key that does nothing else ends the demo: the take-off under way finishes, then the
  // helicopter hovers: the ground stands still in the picture while the rotors turn. The demo
  // itself never hovers: it tours, lands, or rests on the ground with the rotors stopped.
  press(XK_q);
  testgl::Image hovering;
  auto hovers = [&] {
    const testgl::Image before = frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    hovering = frame();
    return !nearGround(hovering).empty() && nearGround(hovering) == nearGround(before) &&
           hovering.rgb != before.rgb;
  };
  ASSERT_TRUE(waitFor(hovers, kWindowLimit)) << "it never came to a hover";
  std::printf("hovering: %s\n", testgl::savePng(hovering, "everyday_demo_hovering").c_str());
  EXPECT_GT(xprog::horizonRow(hovering), horizon0 + 60) << "it hovers on the ground";
  // And it stays there, longer than a landing's spin-down and the demo's rest after it.
  const testgl::Image first = hovering;
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_TRUE(hovers()) << "it no longer hovers";
  EXPECT_EQ(nearGround(hovering), nearGround(first)) << "it flew on after the key";

  press(XK_Escape);
  ASSERT_TRUE(waitForExit());
  EXPECT_TRUE(exitedWithStatusZero()) << "the program " << describe(program_.status());
}

}  // namespace
