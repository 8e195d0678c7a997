// A program that hangs or crashes on request, for test_process_state: what the test program's
// runners save of it must name the functions below.
//
//   process_state_fixture hang       waits forever in waitInTheFixture(); with
//                                    HOVERDRIFT_TEST_LIMIT set, it saves its own backtraces near
//                                    that limit, as every test program does (TestLimit.cpp)
//   process_state_fixture crash      aborts in crashInTheFixture()
//   process_state_fixture selfcrash  saves its own crashes as the GL test programs do, then traps
//                                    (SIGILL, which no sanitizer handles) in trapInTheFixture()
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/ProcessState.h"

__attribute__((noinline)) void waitInTheFixture() {
  // Said from in here, so that whoever looks once it is said finds this function on the stack.
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    pause();
  }
}

__attribute__((noinline)) void crashInTheFixture() {
  std::abort();
}

__attribute__((noinline)) void trapInTheFixture() {
  __builtin_trap();
}

int main(int argc, char** argv) {
  const char* mode = argc == 2 ? argv[1] : "";
  if (std::strcmp(mode, "hang") == 0) {
    waitInTheFixture();
  } else if (std::strcmp(mode, "crash") == 0) {
    crashInTheFixture();
  } else if (std::strcmp(mode, "selfcrash") == 0) {
    procstate::saveOwnCrashes("process_state_fixture");
    trapInTheFixture();
  }
  std::fprintf(stderr, "usage: process_state_fixture hang|crash|selfcrash\n");
  return 2;
}
