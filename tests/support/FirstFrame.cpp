/*
 * Starts a program on a private X display, waits for its window and then for a lit picture, and
 * keeps a second picture taken after a pause. Each wait also watches for the program's exit, so a
 * crash is told apart from a timeout in the problem text. The comparison function then counts the
 * pixels in which two such pictures differ.
 */
#include "support/FirstFrame.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace xprog {

namespace {

// Software GL under the sanitizers is slow; the limits are generous.
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kSettle = std::chrono::milliseconds(300);

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

FirstFrame firstFrame(const PrivateX& x, const std::vector<std::string>& args,
                      const std::string& dir, const std::string& stderrPath,
                      const std::vector<std::string>& env) {
  FirstFrame result;
  Display* dpy = x.display();
  // Ended by a kill, the program writes no leak report; its exit status is not looked at.
  std::vector<std::string> set = env;
  set.push_back("DISPLAY=" + x.name());
  Child program;
  if (!program.start(args, environmentWith(set), dir, -1, stderrPath)) {
    result.problem = "cannot start " + args[0];
    return result;
  }
  // Zero stands for both an early exit and a timeout; the child's state tells which.
  const Window w = waitForProgramWindow(dpy, program, kWindowLimit);
  if (w == 0) {
    result.problem = program.exited() ? "the program " + describe(program.status()) +
                                            " before opening its window"
                                      : "no window titled \"" + std::string(kProgramTitle) + "\"";
    result.stderrText = readAll(stderrPath);
    return result;
  }
  testgl::Image picture;
  // An exit ends this wait too, rather than using up the whole limit, so a true answer does not
  // yet mean a picture: the exit is tested again below.
  const bool drawn = waitFor(
      [&] {
        picture = screenshot(dpy, w, kProgramWindowSize, kProgramWindowSize);
        return lit(picture) || program.exited();
      },
      kWindowLimit);
  if (!drawn || program.exited()) {
    result.problem =
        program.exited() ? "the program " + describe(program.status()) : "the window stayed black";
  } else {
    // The first lit picture may be caught half drawn, so it only starts the pause; the one taken
    // afterwards is the result.
    std::this_thread::sleep_for(kSettle);
    result.image = screenshot(dpy, w, kProgramWindowSize, kProgramWindowSize);
    if (result.image.rgb.empty()) {
      result.problem = "the window went away";
    }
  }
  program.kill();
  result.stderrText = readAll(stderrPath);
  return result;
}

// Pictures of unequal size count as differing in all the pixels of both: 600 x 600 against an
// empty one gives 360000. Two empty pictures give 0, so the number means something only when both
// frames were taken without a problem.
int differingPixels(const testgl::Image& a, const testgl::Image& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) {
    return a.width * a.height + b.width * b.height;
  }
  int count = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
      count++;
    }
  }
  return count;
}

}  // namespace xprog
