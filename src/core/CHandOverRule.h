// When the frame's hand-overs (DrawCache::handOver: a glFlush after the clear, between the
// helicopter's parts and between the frame's steps) pay, decided once from what the rasteriser
// itself reads, never from the clock.
//
// A flush in the middle of a frame only helps a rasteriser that fills on threads of its own while
// this thread goes on sending: Mesa's llvmpipe. It starts the work sent so far at once instead of
// at the frame's end, but every flush also costs a binning scene of its own (its tiles stored and
// loaded again), which its threads share out. With few threads the rasteriser is the slow side and
// the overlap wins; with many it is fast anyway and the extra scenes are what is left. On a GPU
// driver a flush in the middle of a frame is pure cost; softpipe draws in this thread as the calls
// come, so there is nothing to overlap.
//
// So they pay only where the rasteriser's threads and this thread each have a processor: one or
// two threads, and more processors than threads. Measured with bench/frame_bench on a
// 15-processor machine that other builds kept busy (median ms per frame over paired rounds,
// start / lit / flying, with hand-overs against without):
//   LP_NUM_THREADS=1:                          18.8 / 19.3 / 18.9 against 22.4 / 23.0 / 24.3
//   LP_NUM_THREADS=2:                          16.0 / 16.4 / 18.9 against 18.0 / 17.0 / 19.1
//   LP_NUM_THREADS=2, held to two processors:  19.8 / 20.3 / 20.4 against 17.5 / 19.4 / 20.1
//   LP_NUM_THREADS=1, held to two processors:  20.2 / 19.8 / 19.3 against 21.4 / 22.1 / 21.3
//   LP_NUM_THREADS=2, held to three:           17.0 / 16.5 / 17.5 against 17.1 / 17.6 / 17.8
//   three or four threads on as many:          5-15 % slower with them, 10 % more processor
//   Mesa's default, 15 threads:                27 / 28 / 30 against 16 / 14 / 17
// Held to two processors the three threads take turns on them: over six paired rounds on each of
// two pairs of processors the medians were 0-10 % slower with the hand-overs, 9 % more processor.
// Two threads are the most measured to gain.
// On the same kind of machine with quiet processors the figures turn: with three or four threads
// held to four processors the hand-overs were mostly faster, and with two held to two it went
// either way (docs/performance.md). What decides it is the idle time the machine leaves at the
// moment, not the thread count, so the program tries both ways in its first frames
// (HandOverTrial); this rule is the way it keeps where that trial finds no clear winner, and the
// way it draws from the first frame where no first trial runs (worthTrying false), until the
// comparisons through the run find otherwise.
#ifndef HOVERDRIFT_CORE_CHANDOVERRULE_H
#define HOVERDRIFT_CORE_CHANDOVERRULE_H

#include <string>

class HandOverRule {
 public:
  // Hand-overs pay with llvmpipe drawing on at least one and at most this many threads of its
  // own, and fewer threads than the processors the process may run on.
  static constexpr int kMostThreadsThatGain = 2;

  // The renderer is a software rasteriser: its GL_RENDERER string names llvmpipe or softpipe.
  static bool softwareRenderer(const char* renderer);

  // The most threads llvmpipe rasterises on (its LP_MAX_THREADS in Mesa 22.3).
  static constexpr int kMostLlvmpipeThreads = 32;

  // The threads llvmpipe rasterises on, as it counts them when its screen is made: the number
  // LP_NUM_THREADS starts with (`lpNumThreads`, null when unset), else one per processor the
  // process may run on, and none (it draws in the calling thread) on a single processor; never
  // more than kMostLlvmpipeThreads.
  static int rasteriserThreads(const char* lpNumThreads, int processors);

  // Whether hand-overs pay with this renderer, LP_NUM_THREADS and processor count.
  static bool pays(const char* renderer, const char* lpNumThreads, int processors);

  // The same for this process: its GL context's renderer (a context must be current), its
  // environment's LP_NUM_THREADS and the processors sched_getaffinity allows it.
  static bool paysHere();

  // Whether the hand-overs can gain anything at all, so that trying both ways is worth the frames
  // it takes (HandOverTrial): llvmpipe rasterising on one to kMostThreadsTried threads of its own.
  // Softpipe and llvmpipe without threads draw in the calling thread, and on a graphics card a
  // flush in the middle of a frame, or the trial's wait for each frame's end, is only cost. With
  // many threads the rasteriser is quick anyway and each flush wakes them all: with 12 and 15
  // threads the hand-overs made the frame 35-100 % slower, so trying them would only cost frames.
  static bool worthTrying(const char* renderer, const char* lpNumThreads, int processors);

  // The most rasteriser threads the hand-overs were measured to gain with (four, on four quiet
  // processors).
  static constexpr int kMostThreadsTried = 4;

  // Whether the two ways are worth comparing through the run (HandOverTrial's comparisons, a few
  // per cent of the frames): llvmpipe rasterising on threads of its own, however many. With more
  // than kMostThreadsTried they are off from the first frame, and the comparisons turn them on
  // only where they are measured to pay.
  static bool worthComparing(const char* renderer, const char* lpNumThreads, int processors);

  // One line saying which way and why, such as "on: llvmpipe on 2 rasteriser threads".
  static std::string reason(const char* renderer, const char* lpNumThreads, int processors);

  // The processors this process may run on (sched_getaffinity), at least 1.
  static int processorsAllowed();
};

#endif  // HOVERDRIFT_CORE_CHANDOVERRULE_H
