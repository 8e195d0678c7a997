// The pace of the built program as a user meets it: how long a take-off takes from the `t` key
// until the helicopter flies, and, while it flies, how many frames a second it draws and how much
// processor time a second it uses (all its threads, Mesa's rasteriser threads included).
//
//   ./bench/pace_figures [--seconds N] [PROGRAM]
//
// PROGRAM is the built program (by default the one beside this benchmark), or an older build of
// it, to compare; it runs in the build folder, where ./texture/ is, on an X server of its own,
// with LP_NUM_THREADS as this benchmark has it. Frames are counted by a library preloaded into
// the program (swap_counter), which counts its glutSwapBuffers calls; the take-off's end is seen
// from outside, in screenshots: the climb raises the camera and the ground's far edge sinks in the
// picture until the helicopter flies. These are figures, not a test: they depend on the machine.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/XProgram.h"

namespace {

using xprog::Clock;

const char* const kTitle = "Hoverdrift: By Brenvik and Qualtro";
constexpr int kWindowSize = 600;
// The horizon must stay put this long before the take-off counts as over; during the climb it
// moves by a row every step or two.
constexpr auto kSettled = std::chrono::milliseconds(1500);
// How often the picture is looked at during the take-off.
constexpr auto kLookEvery = std::chrono::milliseconds(20);

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

int fail(const std::string& why) {
  std::fprintf(stderr, "pace_figures: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  double flyingSeconds = 5;
  std::string program = HOVERDRIFT_PROGRAM;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      flyingSeconds = std::atof(argv[++i]);
    } else if (argv[i][0] != '-') {
      program = argv[i];
    } else {
      std::fprintf(stderr, "usage: %s [--seconds N] [PROGRAM]\n", argv[0]);
      return 2;
    }
  }

  // The frame counter the preloaded library adds to, a file of its own in the build folder.
  std::string counterName = std::string(HOVERDRIFT_BUILD_DIR) + "/pace-frames-XXXXXX";
  std::vector<char> counterPath(counterName.begin(), counterName.end());
  counterPath.push_back('\0');
  const int fd = mkstemp(counterPath.data());
  if (fd < 0 || ftruncate(fd, sizeof(long)) != 0) {
    return fail("no counter file");
  }
  void* shared = mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (shared == MAP_FAILED) {
    return fail("cannot map the counter file");
  }
  auto* frames = static_cast<std::atomic<long>*>(shared);

  xprog::PrivateX x;
  const std::string problem = x.start();
  if (!problem.empty()) {
    return fail(problem);
  }
  Display* dpy = x.display();
  xprog::Child child;
  const std::vector<std::string> env = xprog::environmentWith(
      {"DISPLAY=" + x.name(), std::string("LD_PRELOAD=") + HOVERDRIFT_SWAP_COUNTER,
       std::string("HOVERDRIFT_SWAP_COUNTER=") + counterPath.data()});
  if (!child.start({program}, env, HOVERDRIFT_BUILD_DIR, -1, "/dev/null", "/dev/null")) {
    return fail("cannot start " + program);
  }
  Window w = 0;
  if (!xprog::waitFor(
          [&] {
            w = xprog::findWindowByTitle(dpy, kTitle);
            return w != 0 || child.exited();
          },
          std::chrono::seconds(60)) ||
      w == 0) {
    return fail("no window");
  }
  xprog::waitFor([&] { return frames->load() > 0; }, std::chrono::seconds(60));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  xprog::focusAndPoint(dpy, w, kWindowSize / 2, kWindowSize / 2);

  // The take-off: from the key press to the last move of the horizon.
  const double horizon0 = xprog::horizonRow(xprog::screenshot(dpy, w, kWindowSize, kWindowSize));
  const long framesAtKey = frames->load();
  const Clock::time_point pressed = Clock::now();
  xprog::pressKey(dpy, XK_t);
  double horizon = horizon0;
  Clock::time_point lastMove = pressed;
  long framesAtLastMove = framesAtKey;
  while (!child.exited()) {
    const testgl::Image shot = xprog::screenshot(dpy, w, kWindowSize, kWindowSize);
    const double h = xprog::horizonRow(shot);
    const Clock::time_point t = Clock::now();
    if (h != horizon) {
      horizon = h;
      lastMove = t;
      framesAtLastMove = frames->load();
    }
    if (horizon > horizon0 + 60 && t - lastMove >= kSettled) {
      break;
    }
    if (t - pressed > std::chrono::minutes(3)) {
      return fail("the take-off did not end within three minutes");
    }
    std::this_thread::sleep_for(kLookEvery);
  }
  const double takeOff = seconds(lastMove - pressed);
  const long takeOffFrames = framesAtLastMove - framesAtKey;

  // Flying: frames and processor time over a while, nobody looking.
  const long ticks0 = child.cpuTicks();
  const long frames0 = frames->load();
  const Clock::time_point t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(flyingSeconds));
  const long ticks1 = child.cpuTicks();
  const long frames1 = frames->load();
  const double flew = seconds(Clock::now() - t0);
  const double cpu = (ticks1 - ticks0) / (flew * sysconf(_SC_CLK_TCK));

  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("%s, LP_NUM_THREADS=%s\n", program.c_str(),
              threads != nullptr ? threads : "(default)");
  std::printf("  take-off: %.2f s, %ld frames\n", takeOff, takeOffFrames);
  std::printf("  flying:   %.1f frames/s, processor %.0f %% (%.2f s of processor a second)\n",
              (frames1 - frames0) / flew, cpu * 100, cpu);

  child.kill();
  munmap(shared, sizeof(long));
  unlink(counterPath.data());
  return 0;
}
