// The program's frames as its display callback draws them in the test window, for the tests of
// what shows over the scene (the help panel, the status line) and of what input changes: the
// frame read back, the pixels two frames differ in, and the GL state a drawing over the scene
// leaves behind.
#ifndef HOVERDRIFT_TESTS_SUPPORT_PROGRAMFRAMES_H
#define HOVERDRIFT_TESTS_SUPPORT_PROGRAMFRAMES_H

#include <functional>
#include <string>

#include "support/GlTestWindow.h"

namespace apptest {

// The frame display() draws, at the test window's size. Mesa's software driver keeps it in the
// back buffer after the swap (its front buffer reads black under Xvfb).
testgl::Image programFrame();

// The same at the window's size now, which a resize may have changed.
testgl::Image programFrameOfViewport();

// Resizes the test window through the X server, as a window manager does, with the program's
// reshape as its callback, and runs GLUT's loop until the viewport the reshape sets is `width` x
// `height`; if it is not within ten seconds, the viewport and the window's size GLUT last saw.
testing::AssertionResult resizeByX(int width, int height);

// The pixels that differ between two frames of the same size: how many, and the box around them
// in window pixels (bottom row 0). With none, count is 0 and the box empty.
struct Changes {
  int count = 0;
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
};

Changes changes(const testgl::Image& a, const testgl::Image& b);

// The frames before, while and after an overlay shows: `toggle` shows it and hides it again.
// With `lit`, the lighting is switched on first as the menu does: lit frames show the light's
// values from the frame before, so an overlay that left anything of the light or the material
// behind shows in the frame after it. A first frame is drawn before `before`, as every frame
// leaves its last material to the next one's first drawing.
struct ToggledFrames {
  testgl::Image before, shown, after;
};

ToggledFrames framesAroundAnOverlay(bool lit, const std::function<void()>& toggle);

// The GL state `draw` changes when it is drawn over the scene, unlit and then lit (switched on as
// the menu does): each change named after "unlit: " or "lit: ", or empty when it puts every state
// back. Leaves the lighting on.
std::string stateLeftOverTheScene(const std::function<void()>& draw);

}  // namespace apptest

#endif  // HOVERDRIFT_TESTS_SUPPORT_PROGRAMFRAMES_H
