// Linked into every test program: its CTest time limit, handed over by tests/CMakeLists.txt as
// HOVERDRIFT_TEST_LIMIT (seconds). CTest ends a test that outlives it without a word of what the
// program was doing, so a program still running a little before then saves its own backtraces
// (procstate::saveOwnHang): a hang names its cause the first time it is seen. Without the
// variable (a test program run by hand) nothing is armed.
#include <errno.h>

#include <algorithm>
#include <cstdlib>

#include "support/ProcessState.h"

namespace {

// gdb reads a GL program's hundred libraries in a few seconds, in up to a minute on a busy
// machine: the backtraces are taken this long before the limit, or a quarter of a short limit
// before it.
constexpr unsigned long kMostSecondsAhead = 60;
// A limit beyond a day is no test's.
constexpr unsigned long kLongestLimit = 24 * 60 * 60;

bool watchTheLimit() {
  const char* text = std::getenv("HOVERDRIFT_TEST_LIMIT");
  if (text == nullptr || *text == '\0') {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long limit = std::strtoul(text, &end, 10);
  if (errno != 0 || *end != '\0' || limit < 4 || limit > kLongestLimit) {
    return false;
  }
  const unsigned long ahead = std::min(limit / 4, kMostSecondsAhead);
  procstate::saveOwnHang(program_invocation_short_name, static_cast<unsigned>(limit - ahead));
  return true;
}

[[maybe_unused]] const bool gWatching = watchTheLimit();

}  // namespace
