/*
 * Draws the program's frames through display() in the current GL context, reads them back as
 * images, and compares images or GL state around a drawing. All of it works on the program's own
 * globals, so lighting that one function switches on is still on for whatever is drawn next.
 * framesAroundAnOverlay() takes its three images with programFrame(), and changes() can then tell
 * where two of them differ.
 */
#include "support/ProgramFrames.h"
#include "app/input/menu.h"

// GoogleTest before Xlib, whose macros (None, Bool) its templates use as names.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>

#include "app/platform/window.h"
#include "app/project_main.h"
#include "support/GlState.h"

namespace apptest {

testgl::Image programFrame() {
  display();
  return testgl::readBack(GL_BACK);
}

testgl::Image programFrameOfViewport() {
  display();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Elements 2 and 3 of GL_VIEWPORT are the width and height; 0 and 1 are its origin.
  return testgl::readBack(GL_BACK, viewport[2], viewport[3]);
}

testing::AssertionResult resizeByX(int width, int height) {
  glutReshapeFunc(reshape);
  Display* dpy = glXGetCurrentDisplay();
  XResizeWindow(dpy, glXGetCurrentDrawable(), width, height);
  // Waits until the server has handled the resize request, so the loop below pumps for its result
  // and not for a request still sitting in Xlib's buffer.
  XSync(dpy, False);
  GLint viewport[4] = {};
  const bool arrived = testgl::pumpUntil(
      [&] {
        glGetIntegerv(GL_VIEWPORT, viewport);
        return viewport[2] == width && viewport[3] == height;
      },
      std::chrono::seconds(10));
  if (arrived) {
    return testing::AssertionSuccess() << "the viewport is " << width << " x " << height;
  }
  return testing::AssertionFailure()
         << "the viewport is " << viewport[2] << " x " << viewport[3] << ", not " << width << " x "
         << height << ", and the window " << glutGet(GLUT_WINDOW_WIDTH) << " x "
         << glutGet(GLUT_WINDOW_HEIGHT);
}

Changes changes(const testgl::Image& a, const testgl::Image& b) {
  Changes c;
  for (int y = 0; y < a.height; y++) {
    for (int x = 0; x < a.width; x++) {
      // Compares three components per pixel. A single difference at (5, 7) gives count 1, left =
      // right = 5 and bottom = top = 7. The loops take their bounds from `a` alone, hence the need
      // for equal sizes.
      if (!std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y))) {
        c.count++;
        c.left = std::min(c.left, x);
        c.right = std::max(c.right, x);
        c.bottom = std::min(c.bottom, y);
        c.top = std::max(c.top, y);
      }
    }
  }
  return c;
}

ToggledFrames framesAroundAnOverlay(bool lit, const std::function<void()>& toggle) {
  if (lit) {
    mainMenu(kMenuLights);
  }
  programFrame();
  ToggledFrames frames;
  frames.before = programFrame();
  toggle();
  frames.shown = programFrame();
  toggle();
  frames.after = programFrame();
  return frames;
}

std::string stateLeftOverTheScene(const std::function<void()>& draw) {
  std::string left;
  // Unlit has to come first, as the lighting stays on once the second pass has switched it on.
  for (const bool lit : {false, true}) {
    if (lit) {
      mainMenu(kMenuLights);
    }
    beginFrame();
    myWorld.drawObject(textures);
    // Captured after the scene is drawn, so that only what `draw` itself changes counts as a
    // difference.
    const auto before = testgl::captureGlState();
    draw();
    const auto after = testgl::captureGlState();
    const std::string differences = testgl::stateDifferences(before, after);
    if (!differences.empty()) {
      left += (lit ? "lit: " : "unlit: ") + differences + "\n";
    }
  }
  return left;
}

}  // namespace apptest
