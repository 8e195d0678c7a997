// A long run of the real frame: the program's init() and display() in the test window, thousands
// of frames with the rotors spinning between them and the lighting switched on and off through
// the menu's own callback. The memory the process holds must stay flat once every cache and every
// variant of the GL driver's state has been built: it must not keep growing with the frames.
//
// Mesa's software rasteriser keeps some blocks between frames for its next ones and gives them
// back at times of its own choosing, so one reading can catch a megabyte or four that the next
// does not. Each figure is therefore the least of the readings over a whole lighting cycle of
// frames, every reading taken once the rasteriser is done and the allocator has handed free pages
// back: what the process cannot do without. A leak raises that least value for good; a pool that
// comes and goes does not. The figure is read three times, after the warm-up, half-way and at
// the end, and a leak raises it in both halves, where a pool the driver enlarges once under a
// busy machine raises it in one.
//
// Mesa's llvmpipe is handed the frame in parts where the program's hand-overs pay (DrawCache), and
// it bins each part into a scene of its own while its threads still rasterise the ones before:
// when every scene it has is still busy it makes another, and keeps it, up to a most of its own.
// How many a run comes to needs depends on how far the rasteriser falls behind, which the
// machine's load decides at any moment of the run, and the program compares the two ways now and
// then through the run: that pool could grow, a few megabytes at a time, in both halves (it did,
// by 1-7 MB in a half, in two of four runs with two rasteriser threads). So the warm-up first
// fills it: hundreds of parts handed over faster than the rasteriser can take them make every
// scene the driver will ever make (some 60 MB with Mesa 22.3).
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

#include "app/input/menu.h"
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
// A leak keeps growing with the frames, so it shows in both halves of the run after the warm-up;
// the driver's caches and pools may grow once, in one half, and stay. The bound holds the growth
// of the half that grew least: this many bytes a frame of it, and never less than kLeastBound,
// so that a reading's noise over a short run does not cross it.
constexpr double kBoundPerFrame = 128;       // bytes
constexpr double kLeastBound = 0.25 * kMiB;  // bytes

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

// The rasteriser's pool of scenes at its most: hundreds of parts handed over one after another,
// each cheap to send and dear to rasterise (a textured quad over the whole window), so that the
// rasteriser falls far behind and the driver makes every scene it will ever make. GL is put back
// as it was, and the frame the warm-up draws next clears what they drew.
void fillTheRasterisersPool() {
  constexpr int kParts = 256;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  for (int i = 0; i < kParts; i++) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glFlush();
  }
  glFinish();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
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

void report(const char* what, double start, double middle, double end) {
  std::printf("%-10s after the warm-up %s, half-way %s (%+.1f KiB), at the end %s (%+.1f KiB)\n",
              what, mib(start).c_str(), mib(middle).c_str(), (middle - start) / 1024,
              mib(end).c_str(), (end - middle) / 1024);
}

// The growth that kept on through the run: the lesser of the two halves' growths.
double steadyGrowth(double start, double middle, double end) {
  return std::min(middle - start, end - middle);
}

TEST(LongFrames, MemoryStaysFlatOverThousandsOfFrames) {
  static_assert(kWarmUpFrames % kLightCycle == 0 && kFrames % kLightCycle == 0,
                "the readings cover whole lighting cycles");
  // The second reading begins at a cycle half-way from the first to the last.
  constexpr int kMiddle = (kWarmUpFrames + kFrames - kLightCycle) / 2 / kLightCycle * kLightCycle;
  constexpr int kFirstHalf = kMiddle - kWarmUpFrames;
  constexpr int kSecondHalf = kFrames - kLightCycle - kMiddle;
  static_assert(kFirstHalf >= 2 * kLightCycle && kSecondHalf >= 2 * kLightCycle,
                "each half is long beside a cycle");
  const double bound = std::max(kLeastBound, kBoundPerFrame * std::min(kFirstHalf, kSecondHalf));

  testgl::resetState();
  // ctest runs in the build folder, where the build draws texture/*.bmp.
  init();

  const auto begin = std::chrono::steady_clock::now();
  fillTheRasterisersPool();
  for (int i = 0; i < kWarmUpFrames; i++) {
    frame(i);
  }
  Memory most;
  const Memory start = leastOverCycle(kWarmUpFrames, &most);
  for (int i = kWarmUpFrames + kLightCycle; i < kMiddle; i++) {
    frame(i);
  }
  const Memory middle = leastOverCycle(kMiddle, &most);
  for (int i = kMiddle + kLightCycle; i < kFrames - kLightCycle; i++) {
    frame(i);
  }
  const Memory end = leastOverCycle(kFrames - kLightCycle, &most);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // Each reading ended on a lit frame.
  EXPECT_EQ(myWorld.lightsOn, 1);

  std::printf("%d frames (%d of warm-up, halves of %d and %d) in %.1f s, %.2f ms a frame\n",
              kFrames, kWarmUpFrames, kFirstHalf, kSecondHalf, seconds, 1000 * seconds / kFrames);
  report("resident", start.resident, middle.resident, end.resident);
  report("anonymous", start.anonymous, middle.anonymous, end.anonymous);
  report("heap", start.heap, middle.heap, end.heap);
  std::printf("bound on the growth of each half: %s\n", mib(bound).c_str());
  RecordProperty("frames", kFrames);
  RecordProperty("resident_growth_bytes", static_cast<int>(end.resident - start.resident));
  RecordProperty("heap_growth_bytes", static_cast<int>(end.heap - start.heap));

  EXPECT_LT(steadyGrowth(start.heap, middle.heap, end.heap), bound)
      << "the heap grew in both halves of the run";
#ifndef HOVERDRIFT_ASAN
  // AddressSanitizer's quarantine keeps freed blocks resident until it is full: only the plain
  // build's resident size says anything about the program.
  EXPECT_LT(steadyGrowth(start.resident, middle.resident, end.resident), bound)
      << "the resident size grew in both halves of the run";
#endif
}

}  // namespace
