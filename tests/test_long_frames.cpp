// A long run of the real frame: the program's init() and display() in the test window, thousands
// of frames with the rotors spinning between them and the lighting switched on and off through
// the menu's own callback. The memory the process holds must stay flat once every cache and every
// variant of the GL driver's state has been built.
//
// Mesa's software rasteriser keeps some blocks between frames for its next ones and gives them
// back at times of its own choosing, so one reading can catch a megabyte or four that the next
// does not. Each figure is therefore the least of the readings over a whole lighting cycle of
// frames, every reading taken once the rasteriser is done and the allocator has handed free pages
// back: what the process cannot do without. A leak raises that least value for good; a pool that
// comes and goes does not.
//
// Under the sanitizers a frame costs many times more, so that build draws fewer frames (2,000
// instead of 10,000), and as AddressSanitizer's quarantine keeps freed memory resident on purpose
// it judges only the bytes allocated and not yet freed, which the sanitizer's allocator counts
// exactly.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "app/project_main.h"
#include "support/GlTestWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOVERDRIFT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOVERDRIFT_ASAN 1
#endif
#endif
#ifdef HOVERDRIFT_ASAN
// The sanitizer runtime's count of bytes allocated and not yet freed. GCC ships no header that
// declares it, though its runtime has it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#ifdef HOVERDRIFT_ASAN
constexpr int kFrames = 2000;
#else
constexpr int kFrames = 10000;
#endif
// The lighting is on for the second half of every cycle of this many frames.
constexpr int kLightCycle = 200;
// Enough frames for every cache to fill and for the driver to have built its code for both the
// lit and the unlit drawing: five lighting cycles.
constexpr int kWarmUpFrames = 1000;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kBound = 1.0 * kMiB;

struct Memory {
  double resident = 0;   // bytes of the process in RAM, from /proc/self/statm
  double anonymous = 0;  // of those, the ones no file backs (not the libraries' code pages)
  double heap = 0;       // bytes allocated and not yet freed
};

Memory measure() {
  // Let the rasteriser's threads finish the frame and free what it needed, then have the
  // allocator hand its free pages back, so that resident memory counts what is in use.
  glFinish();
  malloc_trim(0);
  Memory m;
  std::ifstream statm("/proc/self/statm");
  long sizePages = 0, residentPages = 0, sharedPages = 0;
  statm >> sizePages >> residentPages >> sharedPages;
  const double page = static_cast<double>(sysconf(_SC_PAGESIZE));
  m.resident = residentPages * page;
  m.anonymous = (residentPages - sharedPages) * page;
#ifdef HOVERDRIFT_ASAN
  m.heap = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  m.heap = static_cast<double>(info.uordblks + info.hblkhd);
#endif
  return m;
}

std::string mib(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f MiB", bytes / kMiB);
  return text;
}

// One step of the program's frame loop: the rotors turn as a flying step turns them, the
// lighting follows its cycle through the menu, and display() draws and swaps.
void frame(int i) {
  myWorld.animate(2.0 + 0.37 * (i % 11));
  const bool lightsWanted = i % kLightCycle >= kLightCycle / 2;
  if (lightsWanted != (myWorld.lightsOn != 0)) {
    mainMenu(kMenuLights);
  }
  display();
  // The redisplays the callbacks post and whatever the X server sends are taken in now and then,
  // as the program's main loop would, so nothing piles up.
  if (i % 100 == 0) {
    glutMainLoopEvent();
  }
}

// Draws one lighting cycle of frames from frame `first` on, reading the memory after each, and
// answers the least (and, in `most`, the greatest) of the readings.
Memory leastOverCycle(int first, Memory* most) {
  const double inf = std::numeric_limits<double>::infinity();
  Memory least{inf, inf, inf};
  *most = Memory{0, 0, 0};
  for (int i = first; i < first + kLightCycle; i++) {
    frame(i);
    const Memory m = measure();
    least.resident = std::min(least.resident, m.resident);
    least.anonymous = std::min(least.anonymous, m.anonymous);
    least.heap = std::min(least.heap, m.heap);
    most->resident = std::max(most->resident, m.resident);
    most->anonymous = std::max(most->anonymous, m.anonymous);
    most->heap = std::max(most->heap, m.heap);
  }
  return least;
}

void report(const char* what, double warm, double warmMost, double end, double endMost) {
  std::printf("%-10s after the warm-up %s (up to %s), at the end %s (up to %s): %+.1f KiB\n", what,
              mib(warm).c_str(), mib(warmMost).c_str(), mib(end).c_str(), mib(endMost).c_str(),
              (end - warm) / 1024);
}

TEST(LongFrames, MemoryStaysFlatOverThousandsOfFrames) {
  static_assert(kWarmUpFrames % kLightCycle == 0 && kFrames % kLightCycle == 0,
                "the readings cover whole lighting cycles");
  testgl::resetState();
  // ctest runs in the build folder, where the build draws texture/*.bmp.
  init();

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kWarmUpFrames; i++) {
    frame(i);
  }
  Memory warmMost, endMost;
  const Memory warm = leastOverCycle(kWarmUpFrames, &warmMost);
  for (int i = kWarmUpFrames + kLightCycle; i < kFrames - kLightCycle; i++) {
    frame(i);
  }
  const Memory end = leastOverCycle(kFrames - kLightCycle, &endMost);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Each reading ended on a lit frame.
  EXPECT_EQ(myWorld.lightsOn, 1);

  std::printf("%d frames (%d of warm-up) in %.1f s, %.2f ms a frame\n", kFrames, kWarmUpFrames,
              seconds, 1000 * seconds / kFrames);
  report("resident", warm.resident, warmMost.resident, end.resident, endMost.resident);
  report("anonymous", warm.anonymous, warmMost.anonymous, end.anonymous, endMost.anonymous);
  report("heap", warm.heap, warmMost.heap, end.heap, endMost.heap);
  RecordProperty("frames", kFrames);
  RecordProperty("resident_growth_bytes", static_cast<int>(end.resident - warm.resident));
  RecordProperty("heap_growth_bytes", static_cast<int>(end.heap - warm.heap));

  const int between = kFrames - kWarmUpFrames - kLightCycle;
  EXPECT_LT(end.heap - warm.heap, kBound) << "the heap grew over " << between << " frames";
#ifndef HOVERDRIFT_ASAN
  // AddressSanitizer's quarantine keeps freed blocks resident until it is full: only the plain
  // build's resident size says anything about the program.
  EXPECT_LT(end.resident - warm.resident, kBound)
      << "the resident size grew over " << between << " frames";
#endif
}

}  // namespace
