// The rotor sound's feeding thread (RotorFeeder) against OpenAL Soft's WAV writer, in a process of
// its own for each case (OpenAL Soft reads its configuration once a process): the queue stays
// full while whoever publishes does nothing for seconds, as a frame that never comes; the thread
// sleeps without a processor while the rotors stand; it ends and is joined on stop(), turning or
// resting, and ends by itself when the device goes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio/CRotorFeeder.h"
#include "support/ProcessState.h"
#include "support/RunProgram.h"
#include "support/SoundAnalysis.h"
#include "support/WaveRead.h"

namespace {

constexpr double kFlyingSpeed = 0.6;  // degrees per millisecond
const RotorSound::Placement kPlacement = {{3, 3.5, 7}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}};
// A sample no larger than this is silence (two steps of a 16-bit sample).
constexpr double kSilence = 2.0 / 32768;
constexpr double kLongestSilenceSeconds = 0.020;
// The most a busy machine may take from the device's opening to the first sound.
constexpr double kLongestOnsetSeconds = 1.5;
constexpr auto kThreadLimit = std::chrono::seconds(10);
constexpr unsigned int kCaseLimitSeconds = 60;

// Exit statuses of a case's process.
constexpr int kPassed = 0;
constexpr int kNoDevice = 3;

// The ids of this process's threads named `name`.
std::vector<std::string> threadsNamed(const std::string& name) {
  std::vector<std::string> found;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) {
    return found;
  }
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') {
      continue;
    }
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string line;
    if (std::getline(comm, line) && line == name) {
      found.emplace_back(e->d_name);
    }
  }
  closedir(dir);
  return found;
}

// Processor ticks (user and system) the thread has used.
long ticksOf(const std::string& tid) {
  return procstate::processorTicks("/proc/self/task/" + tid + "/stat");
}

bool waitFor(const std::function<bool()>& done, std::chrono::steady_clock::duration limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Runs `body` with a feeder started on the WAV writer into `wavePath` (or the file named by
// `device`), in a process of its own, and expects it to end with kPassed.
void inOwnProcess(const std::string& name, const std::string& device,
                  const std::function<void(RotorFeeder&, const std::string& wavePath)>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = runprog::freshFolder("rotor_feeder_" + name);
  const std::string wavePath = device.empty() ? dir + "/rotor.wav" : device;
  EXPECT_EXIT(
      {
        // A case that hangs (a thread never joined, say) ends by the alarm and fails.
        alarm(kCaseLimitSeconds);
        runprog::writeFile(dir + "/openal.conf", wave::writerConfig(wavePath));
        setenv("ALSOFT_CONF", (dir + "/openal.conf").c_str(), 1);
        RotorFeeder feeder;
        if (!feeder.start(false)) {
          std::exit(kNoDevice);
        }
        body(feeder, wavePath);
        // exit() leaves this block without its destructors: the thread is ended here, before
        // the sound library's statics go, as the program's own atexit handler ends it.
        feeder.stop();
        std::exit(::testing::Test::HasFailure() ? 1 : kPassed);
      },
      ::testing::ExitedWithCode(kPassed), "")
      << name;
}

wave::Recording recorded(const std::string& path) {
  std::string error;
  wave::Recording r = wave::read(path, &error);
  EXPECT_EQ(error, "") << path;
  return r;
}

// The longest run of frames in [from, to) with every channel silent, in seconds.
double longestSilence(const wave::Recording& r, std::size_t from, std::size_t to) {
  return static_cast<double>(r.longestSilence(from, to, kSilence)) / r.sampleRate;
}

TEST(RotorFeeder, KeepsTheQueueFullWhileNothingIsPublishedForSeconds) {
  inOwnProcess("no_frames", "", [](RotorFeeder& feeder, const std::string& wavePath) {
    feeder.publish(kFlyingSpeed, kPlacement);
    // No frame comes for three seconds: nothing is published.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Up to here; stopping the sound leaves a moment of silence at the recording's end, while
    // the device closes.
    std::string error;
    const std::size_t end = wave::framesSoFar(wavePath, &error);
    EXPECT_EQ(error, "");
    feeder.stop();
    const wave::Recording r = recorded(wavePath);
    ASSERT_GT(end, static_cast<std::size_t>(2.5 * r.sampleRate)) << "the writer lagged";
    // From the first sound on: the device records silence from its opening until the source
    // first plays, which a busy machine may hold up.
    std::size_t onset = 0;
    const std::vector<float> all = r.mono(0, end);
    while (onset < all.size() && std::fabs(all[onset]) <= kSilence) {
      onset++;
    }
    ASSERT_LT(onset, static_cast<std::size_t>(kLongestOnsetSeconds * r.sampleRate))
        << "the sound did not start";
    const double loudness = sound::rms(r.mono(onset, end));
    const double silence = longestSilence(r, onset, end);
    // On standard error, which the case's process hands back to the test when it fails.
    std::fprintf(stderr, "sound from %.1f ms to %.1f s, loudness %.3f, longest silence %.1f ms\n",
                 1000.0 * onset / r.sampleRate, static_cast<double>(end) / r.sampleRate, loudness,
                 1000 * silence);
    EXPECT_GT(loudness, 0.02) << "not heard";
    EXPECT_LT(silence, kLongestSilenceSeconds) << "the queue ran dry while nothing was published";
  });
}

TEST(RotorFeeder, RestsWithoutAProcessorWhileTheRotorsStand) {
  inOwnProcess("rest", "", [](RotorFeeder& feeder, const std::string&) {
    const std::vector<std::string> threads = threadsNamed(RotorFeeder::kThreadName);
    ASSERT_EQ(threads.size(), 1u) << "no thread named " << RotorFeeder::kThreadName;
    feeder.publish(kFlyingSpeed, kPlacement);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    feeder.publish(0, kPlacement);
    // The last block falls to silence; then the thread waits for the rotors to turn again.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = ticksOf(threads[0]);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long after = ticksOf(threads[0]);
    // A thread that woke every period would use a tick or more a second in its wake-ups.
    EXPECT_EQ(after - before, 0) << "the resting thread used the processor";
    // And it wakes as they start again.
    feeder.publish(kFlyingSpeed, kPlacement);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(feeder.deviceLost());
  });
}

TEST(RotorFeeder, StopEndsTheThreadTurningOrResting) {
  struct Case {
    const char* name;
    double speed;
  };
  for (const Case c : {Case{"turning", kFlyingSpeed}, Case{"resting", 0.0}}) {
    inOwnProcess(std::string("stop_") + c.name, "", [c](RotorFeeder& feeder, const std::string&) {
      ASSERT_EQ(threadsNamed(RotorFeeder::kThreadName).size(), 1u);
      feeder.publish(c.speed, kPlacement);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      feeder.stop();
      EXPECT_FALSE(feeder.started());
      EXPECT_EQ(threadsNamed(RotorFeeder::kThreadName), std::vector<std::string>())
          << "the thread lives on";
      feeder.stop();  // again: nothing
    });
  }
}

TEST(RotorFeeder, ADeviceThatGoesEndsTheThreadBySelf) {
  // The WAV writer fails on a full disk as a device fails when it is unplugged: OpenAL Soft
  // reports it disconnected.
  inOwnProcess("device_gone", "/dev/full", [](RotorFeeder& feeder, const std::string&) {
    feeder.publish(kFlyingSpeed, kPlacement);
    ASSERT_TRUE(waitFor([&] { return feeder.deviceLost(); }, kThreadLimit))
        << "the device never went";
    EXPECT_TRUE(
        waitFor([] { return threadsNamed(RotorFeeder::kThreadName).empty(); }, kThreadLimit))
        << "the thread lives on without a device: "
        << ::testing::PrintToString(threadsNamed(RotorFeeder::kThreadName));
    // Publishing and muting go on, heard by nobody.
    feeder.publish(kFlyingSpeed, kPlacement);
    feeder.setMuted(true);
    EXPECT_TRUE(feeder.muted());
    feeder.stop();
  });
}

}  // namespace
