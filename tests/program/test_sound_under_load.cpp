// The rotor sound of the built program on a busy machine: flying with twice as many busy loops as
// processors beside it, as when the user compiles something while flying, and while another
// client holds the X server for a second, so that the program's drawing waits, the sound goes
// on without a gap. OpenAL Soft's WAV writer records what it mixes (a config file named by
// ALSOFT_CONF with `drivers = wave`); a source that ran dry leaves stretches of silence there. In
// flight the turbine's tone never rests, so any stretch of silence is one.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/BusyLoops.h"
#include "support/FirstFrame.h"
#include "support/GlTestWindow.h"
#include "support/RunProgram.h"
#include "support/SoundAnalysis.h"
#include "support/WaveRead.h"
#include "support/XProgram.h"

namespace {

using xprog::Clock;
using xprog::describe;
using xprog::waitFor;

constexpr int kWindowSize = 600;
// Software GL under the sanitizers is slow, and a take-off is 331 steps: generous limits.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kFlightLimit = std::chrono::seconds(180);
constexpr auto kExitLimit = std::chrono::seconds(60);
// The horizon stays put once the climb is over; during it, it moves by a row every step or two.
constexpr auto kHorizonSettled = std::chrono::milliseconds(1500);
// How long the program flies beside the load, and the most the loops may live.
constexpr double kLoadedSeconds = 8.0;
constexpr unsigned int kLoadLimitSeconds = 120;
// How long another client holds the X server: far longer than the sound queued ahead.
constexpr double kHeldSeconds = 1.0;
// The longest silence allowed in flight: a gap a listener hears as a stutter.
constexpr double kLongestSilenceSeconds = 0.020;

// What OpenAL Soft records (wave::writerConfig).
constexpr int kRate = wave::kWriterRate;
// A sample no larger than this is silence (two steps of a 16-bit sample).
constexpr double kSilence = 2.0 / 32768;

std::string readAll(const std::string& path) {
  return runprog::readFile(path);
}

TEST(SoundUnderLoad, FlyingBesideTwiceAsManyBusyLoopsAsProcessorsTheSoundNeverBreaksOff) {
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  Display* dpy = x.display();
  const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
  ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
  const std::string dir = runprog::freshFolder("sound_under_load");
  ASSERT_EQ(symlink((std::string(buildDir) + "/texture").c_str(), (dir + "/texture").c_str()), 0);
  const std::string wavePath = dir + "/rotor.wav";
  const std::string configPath = dir + "/openal.conf";
  runprog::writeFile(configPath, wave::writerConfig(wavePath));
  const std::string errPath = dir + "/stderr.txt";
  const std::string outPath = dir + "/stdout.txt";
  // Leaks are the leak run's business; here a sanitizer's report would only change the status.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0";
  xprog::Child program;
  ASSERT_TRUE(
      program.start({HOVERDRIFT_PROGRAM},
                    xprog::environmentWith({"DISPLAY=" + x.name(), "ALSOFT_CONF=" + configPath,
                                            "ASAN_OPTIONS=" + asanOptions}),
                    dir, -1, errPath, outPath));
  Window window = 0;
  auto frame = [&] { return xprog::screenshot(dpy, window, kWindowSize, kWindowSize); };
  ASSERT_TRUE(waitFor(
      [&] {
        window = xprog::findWindowByTitle(dpy, xprog::kProgramTitle);
        return (window != 0 && xprog::lit(frame())) || program.exited();
      },
      kWindowLimit))
      << "the window never showed the scene";
  ASSERT_FALSE(program.exited()) << "the program " << describe(program.status()) << ": "
                                 << readAll(errPath);
  ASSERT_EQ(readAll(outPath).find("no sound device"), std::string::npos)
      << "no sound device to listen to";
  auto heard = [&] {
    std::string error;
    wave::Recording r = wave::read(wavePath, &error);
    EXPECT_EQ(error, "");
    return r;
  };
  // Now, as a place in the recording, from the file's size.
  auto now = [&] {
    std::string error;
    const std::size_t frames = wave::framesSoFar(wavePath, &error);
    EXPECT_EQ(error, "");
    return frames;
  };

  // Take off, and wait until it flies: the climb makes the horizon sink, then it stays put.
  xprog::focusAndPoint(dpy, window, kWindowSize / 2, kWindowSize / 2);
  const double before = xprog::horizonRow(frame());
  xprog::pressKey(dpy, XK_t);
  double last = before;
  auto lastChange = Clock::now();
  ASSERT_TRUE(waitFor(
      [&] {
        const double h = xprog::horizonRow(frame());
        if (h != last) {
          last = h;
          lastChange = Clock::now();
        }
        return program.exited() || (h > before + 60 && Clock::now() - lastChange > kHorizonSettled);
      },
      kFlightLimit))
      << "the horizon went from row " << before << " only to " << last;
  ASSERT_FALSE(program.exited()) << "the program " << describe(program.status());

  // Beside the load; then while another client holds the X server, as a window manager or a
  // screen grabber may: the program's drawing waits for the server, the sound must not.
  struct Stretch {
    const char* what;
    std::size_t from = 0, to = 0;
  };
  Stretch loaded{"beside the busy loops"}, held{"while the X server is held"};
  {
    load::BusyLoops busy(load::BusyLoops::twicePerProcessor(), kLoadLimitSeconds);
    std::printf("%d busy loops beside the program\n", busy.count());
    loaded.from = now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kLoadedSeconds));
    loaded.to = now();
  }
  {
    Display* holder = XOpenDisplay(x.name().c_str());
    ASSERT_NE(holder, nullptr);
    held.from = now();
    XGrabServer(holder);
    XSync(holder, False);
    std::this_thread::sleep_for(std::chrono::duration<double>(kHeldSeconds));
    XUngrabServer(holder);
    XCloseDisplay(holder);
    // Whatever the program had queued when the hold began plays out within the stretch.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    held.to = now();
  }
  const wave::Recording r = heard();
  for (const Stretch& s : {loaded, held}) {
    SCOPED_TRACE(s.what);
    ASSERT_GT(s.to, s.from + static_cast<std::size_t>(0.5 * kRate))
        << "the WAV writer did not keep pace";
    ASSERT_GT(sound::rms(r.mono(s.from, s.to)), 0.02) << "not heard in flight";
    const double silence = static_cast<double>(r.longestSilence(s.from, s.to, kSilence)) / kRate;
    std::printf("%s, %.1f s of flight: the longest silence %.1f ms\n", s.what,
                static_cast<double>(s.to - s.from) / kRate, silence * 1000);
    EXPECT_LT(silence, kLongestSilenceSeconds) << "the rotors broke off";
  }

  xprog::pressKey(dpy, XK_Escape);
  ASSERT_TRUE(waitFor([&] { return program.exited(); }, kExitLimit)) << "Esc did not end it";
  EXPECT_EQ(readAll(errPath), "");
}

}  // namespace
