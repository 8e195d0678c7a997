// The first frame of a copy of the program (the build's, an installed one, one unpacked from the
// package) as it shows it on an X server of the test's own: the program started with its
// arguments in a given folder, its window found by title, its picture read back once it is drawn
// and has stood still, and the program ended.
#ifndef HOVERDRIFT_TESTS_SUPPORT_FIRSTFRAME_H
#define HOVERDRIFT_TESTS_SUPPORT_FIRSTFRAME_H

#include <string>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/XProgram.h"

namespace xprog {

struct FirstFrame {
  testgl::Image image;     // 600 x 600, empty when something went wrong
  std::string problem;     // what went wrong, or empty
  std::string stderrText;  // what the program wrote to standard error
};

// Starts args[0] with `args` in `dir` on `x`'s display (with `env` added to the environment),
// waits for its window and its first lit picture, takes the picture again after a pause (the
// first frame is drawn once and then stands still until input) and ends the program. The
// program's standard error goes to `stderrPath`.
FirstFrame firstFrame(const PrivateX& x, const std::vector<std::string>& args,
                      const std::string& dir, const std::string& stderrPath,
                      const std::vector<std::string>& env = {});

// The number of pixels in which two pictures of the same size differ.
int differingPixels(const testgl::Image& a, const testgl::Image& b);

}  // namespace xprog

#endif  // HOVERDRIFT_TESTS_SUPPORT_FIRSTFRAME_H
