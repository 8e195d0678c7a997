// The rotor sound of the built program, heard as it plays: the program runs on an X server of its
// own with real input, and OpenAL Soft records what it mixes through its WAV writer (a config file
// named by ALSOFT_CONF with `drivers = wave`). A moment of the run is a place in the recording:
// the writer keeps pace with the clock, so the length the file has reached marks "now".
//
// Silent while grounded; rising through the spin-up after `t`; in flight the blades' beat at four
// times the drawn rotor's revolutions a second; silent again once landed; `m` silences it and
// brings it back; Space falls silent and brings it back; --mute is silent in flight; the helicopter
// panned to one side of the picture is louder in that channel. Without a sound device: one line
// that says so, nothing on standard error, and Esc still ends it with status 0; a device that goes
// away leaves it running. GoogleTest first: Xlib defines macros such as None and Bool that its
// templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/RunProgram.h"
#include "support/SoundAnalysis.h"
#include "support/WaveRead.h"
#include "support/XProgram.h"

namespace {

using xprog::Clock;
using xprog::describe;
using xprog::kMenuEntryCount;
using xprog::kProgramWindowSize;
using xprog::kResetEntry;
using xprog::waitFor;

const char* const kHintLine = "Hoverdrift: press h or F1 in the window to see the controls.\n";
const char* const kNoDeviceLine = "Hoverdrift: no sound device; the rotors are not heard.\n";
const char* const kGoneLine =
    "Hoverdrift: the sound device has gone; the rotors are no longer heard.\n";

// Software GL under the sanitizers is slow, and a take-off is 331 steps: generous limits.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kFlightLimit = std::chrono::seconds(180);
constexpr auto kLandingLimit = std::chrono::seconds(120);
constexpr auto kExitLimit = std::chrono::seconds(30);

// What OpenAL Soft records (wave::writerConfig).
constexpr int kRate = wave::kWriterRate;

// A sample no larger than this is silence (two steps of a 16-bit sample).
constexpr double kSilence = 2.0 / 32768;
// How long after a key its effect may take to be heard: the key's way through X and GLUT to the
// program and one mix of OpenAL Soft's, with room for a loaded machine.
constexpr double kKeyDelaySeconds = 0.3;

// The rotor speed the take-off reaches, in degrees per millisecond, stepped as the program steps
// its spin-up: from 0.05, a hundredth more a step while at or below 0.6, kept in a float.
double flyingSpeed() {
  float speed = 0.05f;
  while (speed <= 0.6) {
    speed = static_cast<float>(speed + speed * 0.01);
  }
  return speed;
}

// The main rotor has four blades: four beats a revolution.
double flyingBeatHz() {
  return 4 * flyingSpeed() * 1000 / 360;
}

std::size_t frames(double seconds) {
  return static_cast<std::size_t>(seconds * kRate);
}

class Sound : public ::testing::Test {
 protected:
  // Starts the program with `args` in a fresh folder `name` of the test output; `config` is the
  // OpenAL Soft configuration (by default the WAV writer into the folder), `env` more variables.
  void startProgram(const std::string& name, const std::vector<std::string>& args = {},
                    const std::string& config = "", const std::vector<std::string>& env = {}) {
    ASSERT_EQ(x_.start(), "");
    dpy_ = x_.display();
    const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
    ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
    dir_ = runprog::freshFolder(name);
    ASSERT_EQ(symlink((std::string(buildDir) + "/texture").c_str(), (dir_ + "/texture").c_str()),
              0);
    wavePath_ = dir_ + "/rotor.wav";
    const std::string configPath = dir_ + "/openal.conf";
    runprog::writeFile(configPath, config.empty() ? wave::writerConfig(wavePath_) : config);
    outPath_ = dir_ + "/stdout.txt";
    errPath_ = dir_ + "/stderr.txt";
    // Leaks are the leak run's business; here a sanitizer's report would only change the status.
    const std::string asanOptions = xprog::asanOptionsWithoutLeakCheck();
    std::vector<std::string> set = {"DISPLAY=" + x_.name(), "ASAN_OPTIONS=" + asanOptions,
                                    "ALSOFT_CONF=" + configPath};
    set.insert(set.end(), env.begin(), env.end());
    std::vector<std::string> command = {HOVERDRIFT_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    ASSERT_TRUE(program_.start(command, xprog::environmentWith(set), dir_, -1, errPath_, outPath_));
    ASSERT_EQ(xprog::waitForDrawnWindow(dpy_, program_, kWindowLimit, &window_), "")
        << runprog::readFile(errPath_);
    xprog::focusAndPoint(dpy_, window_, kProgramWindowSize / 2, kProgramWindowSize / 2);
  }

  testgl::Image frame() {
    return xprog::screenshot(dpy_, window_, kProgramWindowSize, kProgramWindowSize);
  }

  void press(KeySym key, const std::vector<KeySym>& mods = {}) { xprog::pressKey(dpy_, key, mods); }

  // What has been recorded up to now.
  wave::Recording heard() {
    std::string error;
    wave::Recording r = wave::read(wavePath_, &error);
    EXPECT_EQ(error, "");
    return r;
  }
  // Now, as a place in the recording: read from the file's size, at once, however long a whole
  // recording takes to read (a test built with ThreadSanitizer reads it slowly).
  std::size_t now() {
    std::string error;
    const std::size_t frames = wave::framesSoFar(wavePath_, &error);
    EXPECT_EQ(error, "");
    return frames;
  }
  std::size_t after(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return now();
  }

  // `t`, then the wait until the helicopter flies: the climb makes the horizon sink, and once the
  // climb is over it stays put. Answers where in the recording `t` was pressed.
  std::size_t takeOff() {
    const double before = xprog::horizonRow(frame());
    const std::size_t pressed = now();
    press(XK_t);
    const bool flying = xprog::waitForTheClimbToEnd(
        [this] { return frame(); }, before, [this] { return program_.exited(); }, kFlightLimit);
    EXPECT_TRUE(flying && !program_.exited())
        << "the helicopter never flew: the horizon went from row " << before << " to "
        << xprog::horizonRow(frame()) << "; the program "
        << (program_.exited() ? describe(program_.status()) : "runs");
    return pressed;
  }

  // Waits until the last half second heard is silent; if that never comes, how loud it was.
  testing::AssertionResult waitSilent(Clock::duration limit) {
    std::size_t heardFrames = 0;
    double peak = -1;
    const bool silent = waitFor(
        [&] {
          const wave::Recording r = heard();
          heardFrames = r.frames;
          if (r.frames <= frames(0.5)) {
            return false;
          }
          peak = sound::peak(r.mono(r.frames - frames(0.5), r.frames));
          return peak <= kSilence;
        },
        limit, std::chrono::milliseconds(200));
    testing::AssertionResult result =
        silent ? testing::AssertionSuccess() : testing::AssertionFailure();
    return result << "of the " << heardFrames << " frames heard, the last half second peaks at "
                  << peak << " (silence is at most " << kSilence << ")";
  }

  // Esc ends the program with status 0 and nothing on standard error.
  void escapeEndsWell() {
    press(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return program_.exited(); }, kExitLimit)) << "it did not end";
    EXPECT_TRUE(WIFEXITED(program_.status()) && WEXITSTATUS(program_.status()) == 0)
        << "the program " << describe(program_.status());
    EXPECT_EQ(runprog::readFile(errPath_), "");
  }

  xprog::PrivateX x_;
  Display* dpy_ = nullptr;
  xprog::Child program_;
  Window window_ = 0;
  std::string dir_, wavePath_, outPath_, errPath_;
};

TEST_F(Sound, SilentGroundedRisingThroughTheSpinUpBeatingInFlightSilentLanded) {
  ASSERT_NO_FATAL_FAILURE(startProgram("sound_flight"));
  EXPECT_EQ(runprog::readFile(outPath_), kHintLine) << "a sound device was there to play on";
  const std::size_t g0 = after(0.3);
  const std::size_t g1 = after(1.5);
  const wave::Recording grounded = heard();
  ASSERT_GT(g1, g0 + frames(1)) << "the WAV writer does not keep pace";
  EXPECT_LE(sound::peak(grounded.mono(g0, g1)), kSilence) << "grounded";

  const std::size_t t0 = takeOff();
  const std::size_t f0 = now();
  const std::size_t f1 = after(4.0);
  const wave::Recording r = heard();
  const double flying = sound::rms(r.mono(f0, f1));
  // The spin-up takes some four seconds at 60 steps a second, and the sound rises with it: from
  // a twelfth of the flight's loudness in its first second to the flight's own. On a busy machine
  // the steps fall behind (at most four a frame) and the same rise takes longer, with stretches
  // where the rotors, and so their sound, hold their speed; so the rise is held to its shape
  // rather than to the clock: quiet at first, never falling back on the way (a second's loudness
  // at each quarter of a second, once it has a fifth of the flight's loudness: before, the few
  // blades' thumps of a slow rotor make it come and go), and as loud as the flight at the end.
  std::vector<double> rising;
  for (std::size_t at = t0; at + frames(1.0) <= f0; at += frames(0.25)) {
    rising.push_back(sound::rms(r.mono(at, at + frames(1.0))));
  }
  ASSERT_GE(rising.size(), 8u) << "the take-off took less than three seconds";
  EXPECT_GT(rising.front(), 0.0) << "nothing heard after t";
  EXPECT_LT(rising.front(), 0.25 * flying) << "loud from the start";
  double loudest = 0;
  for (std::size_t i = 0; i < rising.size(); i++) {
    if (loudest >= 0.2 * flying) {
      EXPECT_GE(rising[i], 0.75 * loudest) << "falling back " << 0.25 * i << " s after t";
    }
    loudest = std::max(loudest, rising[i]);
  }
  EXPECT_GT(rising.back(), 0.8 * flying) << "not yet at the flight's loudness when it flies";
  EXPECT_GE(flying, 0.9 * loudest);
  const double beat = sound::beatHz(sound::envelope(r.mono(f0, f1), kRate), 200.0, 2.0, 20.0);
  EXPECT_NEAR(beat, flyingBeatHz(), 0.03 * flyingBeatHz()) << "in flight";

  // The rotors keep their speed through the descent, then spin down to silence.
  const std::size_t l0 = now();
  press(XK_l);
  const std::size_t l1 = after(1.0);
  EXPECT_GT(sound::rms(heard().mono(l0 + frames(kKeyDelaySeconds), l1)), 0.5 * flying)
      << "the descent";
  ASSERT_TRUE(waitSilent(kLandingLimit)) << "the landing never fell silent";
  const std::size_t s0 = now();
  const std::size_t s1 = after(1.5);
  EXPECT_LE(sound::peak(heard().mono(s0, s1)), kSilence) << "landed";
  escapeEndsWell();
}

TEST_F(Sound, MSilencesAtOnceAndAgainBringsItBackInEitherCase) {
  ASSERT_NO_FATAL_FAILURE(startProgram("sound_mute"));
  takeOff();
  const std::size_t f0 = now();
  const std::size_t f1 = after(1.0);
  const double flying = sound::rms(heard().mono(f0, f1));
  ASSERT_GT(flying, 0.02) << "not heard in flight";
  struct Press {
    const char* name;
    std::vector<KeySym> mods;
    bool heardAfter;
  };
  const Press presses[] = {
      {"m mutes", {}, false},
      {"M unmutes", {XK_Shift_L}, true},
      {"M mutes", {XK_Shift_L}, false},
      {"m unmutes", {}, true},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    const std::size_t k0 = now();
    press(XK_m, p.mods);
    const std::size_t k1 = after(1.2);
    const std::vector<float> afterKey = heard().mono(k0 + frames(kKeyDelaySeconds), k1);
    if (p.heardAfter) {
      EXPECT_GT(sound::rms(afterKey), 0.7 * flying);
    } else {
      EXPECT_LE(sound::peak(afterKey), kSilence);
    }
  }
  escapeEndsWell();
}

TEST_F(Sound, MuteOnTheCommandLineIsSilentInFlightUntilM) {
  ASSERT_NO_FATAL_FAILURE(startProgram("sound_mute_option", {"--mute"}));
  const std::size_t t0 = takeOff();
  const std::size_t f1 = after(1.0);
  EXPECT_LE(sound::peak(heard().mono(t0, f1)), kSilence) << "the take-off and the flight";
  const std::size_t k0 = now();
  press(XK_m);
  const std::size_t k1 = after(1.2);
  EXPECT_GT(sound::rms(heard().mono(k0 + frames(kKeyDelaySeconds), k1)), 0.02) << "after m";
  escapeEndsWell();
}

// Two milliseconds: longer than a period of the turbine's tone, far shorter than a blade's thump.
constexpr std::size_t kTailFrames = 88;

// The flight's quiet moments, between two blades' thumps: the turbine and the low roar. A tenth
// of them are quieter still, which leaves room for a gap that a stall of a loaded machine may
// have let into the sound. Answers the peak of the quietest moment but that tenth, 0 for a flight
// shorter than a moment.
double quietestMoment(const std::vector<float>& flying) {
  std::vector<double> peaks;
  for (std::size_t at = 0; at + kTailFrames <= flying.size(); at += kTailFrames) {
    peaks.push_back(
        sound::peak(std::vector<float>(flying.begin() + at, flying.begin() + at + kTailFrames)));
  }
  if (peaks.empty()) {
    return 0;
  }
  std::sort(peaks.begin(), peaks.end());
  return peaks[peaks.size() / 10];
}

// The peak of the last moment heard in `r` from frame `from` on, before the silence it ends
// with: a sound that falls to silence ends far quieter than one that breaks off. Negative when
// there is less than a moment of sound.
double lastMomentPeak(const wave::Recording& r, std::size_t from) {
  const std::vector<float> all = r.mono(from, r.frames);
  std::size_t end = all.size();
  while (end > 0 && std::fabs(all[end - 1]) <= kSilence) {
    end--;
  }
  if (end <= kTailFrames) {
    return -1;
  }
  return sound::peak(std::vector<float>(all.begin() + (end - kTailFrames), all.begin() + end));
}

TEST_F(Sound, AResetInFlightFallsSilentWithoutAClick) {
  ASSERT_NO_FATAL_FAILURE(startProgram("sound_reset"));
  takeOff();
  const std::size_t f0 = now();
  const std::size_t f1 = after(1.0);
  const double quietest = quietestMoment(heard().mono(f0, f1));
  ASSERT_GT(quietest, 0.02) << "not heard in flight";
  ASSERT_EQ(xprog::chooseMenuEntry(dpy_, window_, kProgramWindowSize / 4, kProgramWindowSize / 4,
                                   kResetEntry, kMenuEntryCount, std::chrono::seconds(20)),
            "");
  ASSERT_TRUE(waitSilent(std::chrono::seconds(20))) << "the Reset never fell silent";
  // The rotors stop at once, and the sound falls to silence instead of breaking off: its last
  // moment is far quieter than the flight ever was.
  const double last = lastMomentPeak(heard(), f0);
  ASSERT_GE(last, 0) << "nothing heard after the take-off";
  EXPECT_LT(last, 0.5 * quietest);
  escapeEndsWell();
}

// Space in flight: the rotors stand, and their sound falls to silence without breaking off; Space
// again brings it back at the flying speed.
TEST_F(Sound, SpaceFallsSilentWithoutAClickAndBringsItBackAtTheFlyingSpeed) {
  ASSERT_NO_FATAL_FAILURE(startProgram("sound_pause"));
  takeOff();
  const std::size_t f0 = now();
  const std::size_t f1 = after(1.0);
  const std::vector<float> flying = heard().mono(f0, f1);
  const double loud = sound::rms(flying);
  ASSERT_GT(loud, 0.02) << "not heard in flight";
  const double quietest = quietestMoment(flying);

  press(XK_space);
  ASSERT_TRUE(waitSilent(std::chrono::seconds(20))) << "the pause never fell silent";
  const double last = lastMomentPeak(heard(), f0);
  ASSERT_GE(last, 0) << "nothing heard after the take-off";
  EXPECT_LT(last, 0.5 * quietest) << "the sound broke off";
  // Silent for as long as the pause lasts.
  const std::size_t s0 = now();
  const std::size_t s1 = after(1.5);
  EXPECT_LE(sound::peak(heard().mono(s0, s1)), kSilence) << "heard while paused";

  const std::size_t k0 = now();
  press(XK_space);
  const std::size_t k1 = after(1.5);
  const std::vector<float> back = heard().mono(k0 + frames(kKeyDelaySeconds), k1);
  EXPECT_GT(sound::rms(back), 0.7 * loud) << "not back after the pause";
  const double beat = sound::beatHz(sound::envelope(back, kRate), 200.0, 2.0, 20.0);
  EXPECT_NEAR(beat, flyingBeatHz(), 0.05 * flyingBeatHz()) << "after the pause";
  escapeEndsWell();
}

// CTRL and an arrow move the camera's target: with the target moved to the right the helicopter
// stands left of the middle of the picture, and the other way round; `c` aims at it again.
struct PanCase {
  const char* name;
  KeySym arrow;
  int leftChannelLouder;  // 1: left, -1: right, 0: both alike
};

TEST_F(Sound, TheHelicopterIsHeardOnTheSideOfThePictureItStandsOn) {
  ASSERT_NO_FATAL_FAILURE(startProgram("sound_pan"));
  takeOff();
  const PanCase cases[] = {
      {"in the middle", 0, 0},
      {"panned left", XK_Left, 1},
      {"panned right", XK_Right, -1},
  };
  constexpr int kPanPresses = 8;  // world units the target moves: some 45 degrees aside
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.name);
    press(XK_c);
    for (int i = 0; c.arrow != 0 && i < kPanPresses; i++) {
      press(c.arrow, {XK_Control_L});
    }
    const std::size_t p0 = after(kKeyDelaySeconds + 0.2);
    const std::size_t p1 = after(1.5);
    const wave::Recording r = heard();
    const double left = sound::rms(r.channel(0, p0, p1));
    const double right = sound::rms(r.channel(1, p0, p1));
    ASSERT_GT(left + right, 0.02) << "not heard";
    if (c.leftChannelLouder > 0) {
      EXPECT_GT(left, 1.5 * right);
    } else if (c.leftChannelLouder < 0) {
      EXPECT_GT(right, 1.5 * left);
    } else {
      EXPECT_NEAR(left / right, 1.0, 0.15);
    }
  }
  escapeEndsWell();
}

// With no device to play on, the program says so in one line and runs as it always did.
struct NoDeviceCase {
  const char* name;
  std::vector<std::string> env;
};

// GoogleTest names a failing case by this.
void PrintTo(const NoDeviceCase& c, std::ostream* out) {
  *out << c.name;
}

class NoDevice : public Sound, public ::testing::WithParamInterface<NoDeviceCase> {};

TEST_P(NoDevice, OneLineSaysSoAndTheProgramRunsSilentAndEndsWell) {
  const NoDeviceCase& c = GetParam();
  if (std::string(c.name) == "alsa_without_a_card" && access("/dev/snd", F_OK) == 0) {
    GTEST_SKIP() << "this machine has a sound card for ALSA";
  }
  // An empty configuration: only the environment chooses the backend.
  ASSERT_NO_FATAL_FAILURE(startProgram(std::string("sound_none_") + c.name, {}, "\n", c.env));
  const std::string expected = std::string(kHintLine) + kNoDeviceLine;
  EXPECT_TRUE(
      waitFor([&] { return runprog::readFile(outPath_) == expected; }, std::chrono::seconds(10)))
      << runprog::readFile(outPath_);
  // It flies, and `m` changes nothing of that.
  press(XK_t);
  press(XK_m);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(program_.exited());
  EXPECT_EQ(runprog::readFile(outPath_), expected);
  escapeEndsWell();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NoDevice,
    ::testing::Values(NoDeviceCase{"null_backend", {"ALSOFT_DRIVERS=null"}},
                      NoDeviceCase{"no_backend", {"ALSOFT_DRIVERS=no-such-backend"}},
                      // ALSA has its own complaints about a missing card to keep quiet.
                      NoDeviceCase{"alsa_without_a_card", {"ALSOFT_DRIVERS=alsa"}}),
    [](const ::testing::TestParamInfo<NoDeviceCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(Sound, ADeviceThatGoesAwayLeavesTheProgramRunningSilent) {
  // The WAV writer fails on a full disk as a device fails when it is unplugged: OpenAL Soft
  // reports it disconnected.
  ASSERT_NO_FATAL_FAILURE(startProgram("sound_gone", {}, wave::writerConfig("/dev/full")));
  press(XK_t);
  ASSERT_TRUE(
      waitFor([&] { return runprog::readFile(outPath_) == std::string(kHintLine) + kGoneLine; },
              std::chrono::seconds(20)))
      << runprog::readFile(outPath_);
  // It goes on: the take-off climbs, the window still answers.
  const testgl::Image before = frame();
  EXPECT_TRUE(waitFor([&] { return frame().rgb != before.rgb; }, std::chrono::seconds(20)))
      << "the frame stood still for 20 s";
  EXPECT_FALSE(program_.exited());
  escapeEndsWell();
  EXPECT_EQ(runprog::readFile(outPath_), std::string(kHintLine) + kGoneLine);
}

}  // namespace
