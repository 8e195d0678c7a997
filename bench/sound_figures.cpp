// What the rotor sound costs the processor while the helicopter flies. Two figures:
//   - the synthesis alone: processor time to make a second of sound, in the blocks the device
//     layer asks for;
//   - the whole sound as the program runs it: RotorSound fed the flying speed and a fixed camera
//     60 times a second (the animation's pace) for a few seconds, playing into OpenAL Soft's WAV
//     writer, the process's processor time (the mixer's thread included) a second; and the same
//     with the device open and nothing fed, as while grounded.
//
//   ./bench/sound_figures [--seconds N]
//
// The WAV file goes into the working directory (sound_figures.wav) through a configuration file
// it writes beside it, unless ALSOFT_CONF names one already. These are figures, not a test.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "audio/CRotorSound.h"
#include "audio/CRotorSynth.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFlyingSpeed = 0.606;  // degrees per millisecond, as after a take-off
constexpr int kStepsPerSecond = 60;     // the animation's pace: feeds a second
constexpr double kSynthSeconds = 60;    // seconds of sound made for the synthesis figure

double processorSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor seconds a second over `seconds`, feeding the sound at each step when `feed`.
double run(RotorSound& sound, double seconds, bool feed) {
  const RotorSound::Placement placement = {{3, 7.5f, 7}, {0, 4, 0}, {0, 1, 0}, {0, 4, 0}};
  const double cpu0 = processorSeconds();
  const Clock::time_point start = Clock::now();
  const auto step = std::chrono::microseconds(1000000 / kStepsPerSecond);
  Clock::time_point next = start;
  while (wallSeconds(start) < seconds) {
    if (feed) {
      sound.update(kFlyingSpeed, placement);
    }
    next += step;
    std::this_thread::sleep_until(next);
  }
  return (processorSeconds() - cpu0) / wallSeconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    }
  }

  RotorSynth synth;
  std::vector<float> block(RotorSound::kBlockSamples);
  const int blocks =
      static_cast<int>(kSynthSeconds * RotorSynth::kSampleRate / RotorSound::kBlockSamples);
  const double synth0 = processorSeconds();
  // Read back, so that the compiler keeps the work.
  volatile float sink = 0;
  for (int i = 0; i < blocks; i++) {
    synth.fill(kFlyingSpeed, block.data(), RotorSound::kBlockSamples);
    sink = sink + block[i % RotorSound::kBlockSamples];
  }
  const double synthCpu = processorSeconds() - synth0;
  std::printf("synthesis: %.2f ms of processor per second of sound (%d blocks of %d samples)\n",
              1000 * synthCpu / kSynthSeconds, blocks, RotorSound::kBlockSamples);

  if (std::getenv("ALSOFT_CONF") == nullptr) {
    std::ofstream("sound_figures.conf") << "[general]\ndrivers = wave\n[wave]\nfile = "
                                           "sound_figures.wav\n";
    setenv("ALSOFT_CONF", "sound_figures.conf", 1);
  }
  RotorSound sound;
  if (!sound.open()) {
    std::fprintf(stderr, "sound_figures: no sound device to play on\n");
    return 1;
  }
  const double idle = run(sound, seconds, false);
  const double flying = run(sound, seconds, true);
  std::printf("device open, nothing fed (as grounded): %.2f %% of a processor\n", 100 * idle);
  std::printf("fed the flying speed %d times a second: %.2f %% of a processor\n", kStepsPerSecond,
              100 * flying);
  std::printf(
      "the sound while flying costs: %.1f ms of processor a second, %.1f ms more than the open "
      "device alone\n",
      1000 * flying, 1000 * (flying - idle));
  return 0;
}
