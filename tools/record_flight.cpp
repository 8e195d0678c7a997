// Records the frames of the README's moving picture from the real program and a flight it
// recorded: the flight in docs/flight.txt (flown with the keyboard and saved with `r`) replayed by
// the program itself with --replay FILE --frames DIR, on an X server of its own (Xvfb, no window
// manager), 30 frames a second, each frame written as a PNG file by the program's own writer.
//
//   record_flight PROGRAM BUILD_DIR FLIGHT OUT_DIR
//
// tools/make_animation.sh runs it and makes docs/flight.gif of the frames.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/XProgram.h"

namespace {

// The replay draws as fast as the machine does: a minute of flight is some 1,800 frames.
constexpr auto kLimit = std::chrono::minutes(20);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: record_flight PROGRAM BUILD_DIR FLIGHT OUT_DIR\n");
    return 2;
  }
  xprog::PrivateX x;
  const std::string problem = x.start();
  if (!problem.empty()) {
    std::fprintf(stderr, "record_flight: %s\n", problem.c_str());
    return 1;
  }
  xprog::Child program;
  if (!program.start({argv[1], "--replay", argv[3], "--frames", argv[4], "--frame-rate", "30"},
                     xprog::environmentWith({"DISPLAY=" + x.name(), "ALSOFT_DRIVERS=null"}),
                     argv[2])) {
    std::fprintf(stderr, "record_flight: cannot start %s\n", argv[1]);
    return 1;
  }
  if (!xprog::waitFor([&] { return program.exited(); }, kLimit, std::chrono::milliseconds(200))) {
    std::fprintf(stderr, "record_flight: the replay did not end\n");
    return 1;
  }
  if (!WIFEXITED(program.status()) || WEXITSTATUS(program.status()) != 0) {
    std::fprintf(stderr, "record_flight: the program %s\n",
                 xprog::describe(program.status()).c_str());
    return 1;
  }
  return 0;
}
