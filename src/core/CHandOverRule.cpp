/*
 * Answers whether mid-frame flushes can help from three inputs: the renderer string, the text of
 * LP_NUM_THREADS and the processor count. rasteriserThreads turns the last two into a thread
 * count, which the other tests hold against their own limits. Nothing is stored between calls;
 * paysHere gathers the inputs from the live process, and so needs a current GL context.
 */
#include "core/CHandOverRule.h"

#include <GL/gl.h>
#include <sched.h>

#include <cstdlib>
#include <cstring>

namespace {

bool names(const char* renderer, const char* driver) {
  // A null renderer matches no driver, so a glGetString that returned null ends in "no" instead of
  // reaching strstr.
  return renderer != nullptr && std::strstr(renderer, driver) != nullptr;
}

const char* currentRenderer() {
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

}  // namespace

bool HandOverRule::softwareRenderer(const char* renderer) {
  return names(renderer, "llvmpipe") || names(renderer, "softpipe");
}

int HandOverRule::rasteriserThreads(const char* lpNumThreads, int processors) {
  long long threads = processors > 1 ? processors : 0;
  if (lpNumThreads != nullptr) {
    // As llvmpipe reads it: strtoll in any base, text after the number ignored, and its default
    // kept when no number starts the text.
    char* end = nullptr;
    // Base 0 also takes hex and octal: "0x4" gives 4 and "2abc" gives 2, while "abc" leaves `end`
    // at the start.
    const long long n = std::strtoll(lpNumThreads, &end, 0);
    if (end != lpNumThreads) {
      threads = n;
    }
  }
  // It holds the count in an unsigned: a negative one is larger than its most.
  if (threads < 0 || threads > kMostLlvmpipeThreads) {
    return kMostLlvmpipeThreads;
  }
  return static_cast<int>(threads);
}

bool HandOverRule::pays(const char* renderer, const char* lpNumThreads, int processors) {
  if (!names(renderer, "llvmpipe")) {
    return false;
  }
  const int threads = rasteriserThreads(lpNumThreads, processors);
  // Strictly fewer, so that the sending thread has a processor too: 2 threads on 3 processors pay,
  // 2 on 2 do not.
  return threads >= 1 && threads <= kMostThreadsThatGain && threads < processors;
}

bool HandOverRule::worthTrying(const char* renderer, const char* lpNumThreads, int processors) {
  const int threads = rasteriserThreads(lpNumThreads, processors);
  return names(renderer, "llvmpipe") && threads >= 1 && threads <= kMostThreadsTried;
}

bool HandOverRule::worthComparing(const char* renderer, const char* lpNumThreads, int processors) {
  return names(renderer, "llvmpipe") && rasteriserThreads(lpNumThreads, processors) >= 1;
}

bool HandOverRule::paysHere() {
  return pays(currentRenderer(), std::getenv("LP_NUM_THREADS"), processorsAllowed());
}

std::string HandOverRule::reason(const char* renderer, const char* lpNumThreads, int processors) {
  const std::string way = pays(renderer, lpNumThreads, processors) ? "on: " : "off: ";
  if (!softwareRenderer(renderer)) {
    return way + "not a software rasteriser (" + (renderer != nullptr ? renderer : "none") + ")";
  }
  if (!names(renderer, "llvmpipe")) {
    return way + "softpipe draws in the calling thread";
  }
  const int threads = rasteriserThreads(lpNumThreads, processors);
  if (threads == 0) {
    return way + "llvmpipe draws in the calling thread";
  }
  return way + "llvmpipe on " + std::to_string(threads) + " rasteriser thread" +
         (threads == 1 ? "" : "s") + ", " + std::to_string(processors) + " processor" +
         (processors == 1 ? "" : "s");
}

int HandOverRule::processorsAllowed() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // With a count of 1 pays() is false whatever LP_NUM_THREADS says, since no thread count is both
  // at least 1 and below 1.
  if (sched_getaffinity(0, sizeof set, &set) != 0) {
    return 1;
  }
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}
