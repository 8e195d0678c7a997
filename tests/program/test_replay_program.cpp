// A flight recorded and flown again, in the built program on an X server of the test's own: a
// take-off, a held turn, a climb, a pause, a zoom and a landing flown with real X key events,
// saved with `r`, then replayed with --replay, in the window and for a video with --frames. The
// program's seam for the tests (HOVERDRIFT_FLIGHT_HASHES, shell/framehashes.h) writes, after every
// event of the flight, a hash of the scene's pixels with the event and the flight's phase: the
// recorded run and every replay must write the same lines, event for event and step for step.
//
// The scene is compared, not the overlays over it: the status line's frames a second, a notice's
// two seconds and the replay's own line follow the clock of the run that draws them. Everything
// the flight moves, the rotors among it, is in the scene: a step whose rotor angle or place
// differed by a bit would give another hash.
//
// Nothing waits on the clock's luck: the test reads the seam's lines to know the flight's phase
// and how many steps have run, and holds a key for a number of steps, not of seconds.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/PngRead.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using xprog::describe;
using xprog::waitFor;

// Software GL under the sanitizers is slow, and the seam draws the scene twice an event.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kPhaseLimit = std::chrono::seconds(120);
constexpr auto kReplayLimit = std::chrono::seconds(300);
constexpr auto kExitLimit = std::chrono::seconds(30);

// The steps a turn is held: past the hold's delay, and a second of held turning.
constexpr int kHeldTurnSteps = 30 + 60;
constexpr int kClimbPresses = 4;
constexpr int kZoomPresses = 3;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One line of the seam: "412 step flying 1f3a...".
struct HashLine {
  long number = 0;
  std::string word, phase, hash;
};

std::vector<HashLine> hashLines(const std::string& path) {
  std::vector<HashLine> parsed;
  for (const std::string& line : runprog::lines(runprog::readFile(path))) {
    std::istringstream in(line);
    HashLine h;
    if (in >> h.number >> h.word >> h.phase >> h.hash) {
      parsed.push_back(h);
    }
  }
  return parsed;
}

int count(const std::vector<HashLine>& lines, const std::string& word) {
  int n = 0;
  for (const HashLine& h : lines) {
    n += h.word == word ? 1 : 0;
  }
  return n;
}

class ReplayProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = runprog::freshFolder("replay_program");
    const char* build = std::getenv("HOVERDRIFT_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(symlink((std::string(build) + "/texture").c_str(), (dir_ + "/texture").c_str()), 0);
  }

  void SetUp() override {
    ASSERT_EQ(x_.start(), "");
    dpy_ = x_.display();
  }

  // Starts the program in the test's folder with `options`, its seam writing to `tag`.hashes.txt
  // and its output to `tag`.stdout.txt and .stderr.txt.
  void start(const std::string& tag, const std::vector<std::string>& options) {
    hashes_ = dir_ + "/" + tag + ".hashes.txt";
    out_ = dir_ + "/" + tag + ".stdout.txt";
    err_ = dir_ + "/" + tag + ".stderr.txt";
    std::vector<std::string> args = {HOVERDRIFT_PROGRAM};
    args.insert(args.end(), options.begin(), options.end());
    ASSERT_TRUE(program_.start(
        args,
        xprog::environmentWith({"DISPLAY=" + x_.name(), "ALSOFT_DRIVERS=null",
                                "ASAN_OPTIONS=" + xprog::asanOptionsWithoutLeakCheck(),
                                "HOVERDRIFT_FLIGHT_HASHES=" + hashes_}),
        dir_, -1, err_, out_));
  }

  void waitForWindow() {
    ASSERT_EQ(xprog::waitForDrawnWindow(dpy_, program_, kWindowLimit, &window_), "")
        << runprog::readFile(err_);
    xprog::focusAndPoint(dpy_, window_, xprog::kProgramWindowSize / 2,
                         xprog::kProgramWindowSize / 2);
  }

  std::vector<HashLine> lines() const { return hashLines(hashes_); }

  // Waits until the seam's lines satisfy `done`.
  bool waitForLines(const std::function<bool(const std::vector<HashLine>&)>& done,
                    std::chrono::seconds limit = kPhaseLimit) {
    return waitFor([&] { return done(lines()) || program_.exited(); }, limit,
                   std::chrono::milliseconds(20)) &&
           !program_.exited();
  }

  bool waitForPhase(const std::string& phase) {
    return waitForLines([&](const std::vector<HashLine>& l) {
      return !l.empty() && l.back().phase == phase && l.back().word == "step";
    });
  }

  // A key pressed and let go; answers once its event has been recorded (a line of `word` more).
  void press(KeySym key, const std::string& word, const std::vector<KeySym>& mods = {}) {
    const int before = count(lines(), word);
    xprog::pressKey(dpy_, key, mods);
    ASSERT_TRUE(waitForLines([&](const std::vector<HashLine>& l) {
      return count(l, word) > before;
    })) << "the key never reached the flight";
  }

  bool waitForExit() {
    return waitFor([&] { return program_.exited(); }, kExitLimit);
  }

  static std::string dir_;
  xprog::PrivateX x_;
  Display* dpy_ = nullptr;
  xprog::Child program_;
  Window window_ = 0;
  std::string hashes_, out_, err_;
};

std::string ReplayProgram::dir_;

// The path of the flight `r` saved, from its line on standard output, or an empty string.
std::string savedFlight(const std::string& out) {
  const std::string mark = "Flight saved: ";
  const std::size_t at = out.find(mark);
  if (at == std::string::npos) {
    return "";
  }
  const std::size_t end = out.find('\n', at);
  return out.substr(at + mark.size(), end - at - mark.size());
}

TEST_F(ReplayProgram, AFlightFlownWithRealKeysReplaysFrameForFrameInTheWindowAndForAVideo) {
  // --- The recorded run ---
  ASSERT_NO_FATAL_FAILURE(start("recorded", {}));
  ASSERT_NO_FATAL_FAILURE(waitForWindow());
  const testgl::Image firstFrame =
      xprog::screenshot(dpy_, window_, xprog::kProgramWindowSize, xprog::kProgramWindowSize);
  const std::string recorded = hashes_;

  // The take-off.
  ASSERT_NO_FATAL_FAILURE(press(XK_t, "key"));
  ASSERT_TRUE(waitForPhase("flying")) << "no take-off";

  // A turn to the left, held past the hold's delay and a second on.
  const int stepsBefore = count(lines(), "step");
  const KeyCode shift = XKeysymToKeycode(dpy_, XK_Shift_L);
  const KeyCode left = XKeysymToKeycode(dpy_, XK_Left);
  XTestFakeKeyEvent(dpy_, shift, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, left, True, CurrentTime);
  XSync(dpy_, False);
  ASSERT_TRUE(waitForLines([&](const std::vector<HashLine>& l) {
    return count(l, "special") > 0 && count(l, "step") >= stepsBefore + kHeldTurnSteps;
  })) << "the held turn never took its steps";
  XTestFakeKeyEvent(dpy_, left, False, CurrentTime);
  XTestFakeKeyEvent(dpy_, shift, False, CurrentTime);
  XSync(dpy_, False);
  ASSERT_TRUE(waitForLines([&](const std::vector<HashLine>& l) { return count(l, "release") > 0; }))
      << "the turn was never let go";

  // A climb.
  for (int i = 0; i < kClimbPresses; i++) {
    ASSERT_NO_FATAL_FAILURE(press(XK_Up, "special", {XK_Shift_L}));
  }
  // A pause, with a zoom while the flight stands still, and on again.
  ASSERT_NO_FATAL_FAILURE(press(XK_space, "key"));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  for (int i = 0; i < kZoomPresses; i++) {
    ASSERT_NO_FATAL_FAILURE(press(XK_z, "key"));
  }
  ASSERT_NO_FATAL_FAILURE(press(XK_space, "key"));

  // The landing, to the ground.
  ASSERT_NO_FATAL_FAILURE(press(XK_l, "key"));
  ASSERT_TRUE(waitForPhase("landing"));
  ASSERT_TRUE(waitForPhase("grounded")) << "no landing";

  // Saved with r, which is no part of the flight: no line of the seam for it.
  const std::size_t linesBeforeSave = lines().size();
  xprog::pressKey(dpy_, XK_r);
  ASSERT_TRUE(waitFor([&] { return !savedFlight(runprog::readFile(out_)).empty(); }, kPhaseLimit))
      << "standard output: " << runprog::readFile(out_)
      << "\nstandard error: " << runprog::readFile(err_);
  const std::string flight = savedFlight(runprog::readFile(out_));
  EXPECT_EQ(flight, dir_ + "/hoverdrift-flight-001.txt");
  xprog::pressKey(dpy_, XK_Escape);
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(lines().size(), linesBeforeSave);

  // What the recording holds: the inputs flown, in the words of the README's format.
  const std::string text = runprog::readFile(flight);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.rfind("hoverdrift-flight 1 hoverdrift ", 0), 0u) << text.substr(0, 80);
  for (const char* part : {" key t\n", " special left shift\n", " release left\n",
                           " special up shift\n", " key space\n", " key z\n", " key l\n"}) {
    EXPECT_TRUE(contains(text, part)) << part;
  }
  EXPECT_FALSE(contains(text, " key r\n"));
  const std::vector<HashLine> recordedLines = hashLines(recorded);
  ASSERT_GT(count(recordedLines, "step"), 331 + kHeldTurnSteps + 203)
      << "fewer steps than a take-off, the held turn and a landing take";

  // --- The replay in the window, four times as fast ---
  ASSERT_NO_FATAL_FAILURE(start("replayed", {"--replay", flight, "--speed", "4"}));
  ASSERT_TRUE(waitFor(
      [&] {
        return contains(runprog::readFile(out_), "the replay has ended") || program_.exited();
      },
      kReplayLimit))
      << "standard error: " << runprog::readFile(err_);
  ASSERT_FALSE(program_.exited()) << "the program " << describe(program_.status()) << ": "
                                  << runprog::readFile(err_);
  EXPECT_EQ(runprog::firstDifferentLine(runprog::readFile(recorded), runprog::readFile(hashes_)),
            "");
  Window replayWindow = xprog::findWindowByTitle(dpy_, xprog::kProgramTitle);
  ASSERT_NE(replayWindow, 0u);
  xprog::focusAndPoint(dpy_, replayWindow, 300, 300);
  xprog::pressKey(dpy_, XK_Escape);
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(runprog::readFile(err_), "");

  // --- For a video: every frame, 30 a second ---
  const std::string frames = dir_ + "/frames";
  ASSERT_NO_FATAL_FAILURE(
      start("frames", {"--replay", flight, "--frames", frames, "--frame-rate", "30"}));
  ASSERT_TRUE(waitFor([&] { return program_.exited(); }, kReplayLimit))
      << "standard output: " << runprog::readFile(out_);
  ASSERT_TRUE(WIFEXITED(program_.status()) && WEXITSTATUS(program_.status()) == 0)
      << "the program " << describe(program_.status()) << ": " << runprog::readFile(err_);
  EXPECT_EQ(runprog::firstDifferentLine(runprog::readFile(recorded), runprog::readFile(hashes_)),
            "");
  // One frame for each thirtieth of a second from the flight's start to its last event.
  long length = 0;
  for (const std::string& line : runprog::lines(text)) {
    const char c = line.empty() ? ' ' : line[0];
    if (c >= '0' && c <= '9') {
      length += std::stol(line);
    }
  }
  const long expected = (length * 30 + 999999) / 1000000 + 1;
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(frames)) {
    written += entry.path().extension() == ".png" ? 1 : 0;
  }
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(contains(runprog::readFile(out_), "frames of 30 a second written to " + frames));
  // Four times as fast: a quarter of the frames, of the same flight.
  const std::string faster = dir_ + "/frames-faster";
  ASSERT_NO_FATAL_FAILURE(start("frames-faster", {"--replay", flight, "--frames", faster,
                                                  "--frame-rate", "30", "--speed", "4"}));
  ASSERT_TRUE(waitFor([&] { return program_.exited(); }, kReplayLimit))
      << "standard output: " << runprog::readFile(out_);
  ASSERT_TRUE(WIFEXITED(program_.status()) && WEXITSTATUS(program_.status()) == 0)
      << "the program " << describe(program_.status()) << ": " << runprog::readFile(err_);
  EXPECT_EQ(runprog::firstDifferentLine(runprog::readFile(recorded), runprog::readFile(hashes_)),
            "");
  int fasterWritten = 0;
  for (const auto& entry : std::filesystem::directory_iterator(faster)) {
    fasterWritten += entry.path().extension() == ".png" ? 1 : 0;
  }
  EXPECT_EQ(fasterWritten, (length * 30 + 3999999) / 4000000 + 1);

  // The first frame is the one the recorded run showed before its take-off.
  std::string error;
  const testgl::Image first = testgl::readPng(frames + "/frame-000001.png", &error);
  ASSERT_EQ(error, "");
  EXPECT_TRUE(first.rgb == firstFrame.rgb)
      << testgl::savePng(firstFrame, "replay_program_first_frame_shown") << " "
      << testgl::savePng(first, "replay_program_first_frame_written");
}

}  // namespace
