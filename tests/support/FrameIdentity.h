// Comparing two drawings of the same frame exactly: the frame's colour, depth and stencil buffers,
// byte for byte (the GL state they leave is compared with GlState.h). The identity tests hold the
// program's fast frame to its literal call-by-call drawing with these.
#ifndef HOVERDRIFT_TESTS_SUPPORT_FRAMEIDENTITY_H
#define HOVERDRIFT_TESTS_SUPPORT_FRAMEIDENTITY_H

#include <GL/gl.h>

#include <string>
#include <vector>

#include "support/GlTestWindow.h"

namespace testgl {

// A drawn frame as the back buffer holds it: colour, depth (32-bit scaled as glReadPixels gives
// it) and, if the window has a stencil buffer, stencil.
struct FrameBuffers {
  Image colour;
  std::vector<GLuint> depth;
  std::vector<GLubyte> stencil;
};

FrameBuffers readFrame();
// The same of a window that is `width` x `height` pixels now.
FrameBuffers readFrame(int width, int height);

// How many pixels differ in colour, in depth and in stencil.
struct PixelDifferences {
  int colour = 0, depth = 0, stencil = 0;
  bool any() const { return colour + depth + stencil > 0; }
};

PixelDifferences comparePixels(const FrameBuffers& literal, const FrameBuffers& fast);

// Saves the two colour pictures and their difference (differing pixels red over a darkened
// literal frame, where colour or depth differ) as `name`_literal, _fast and _diff in the test
// output folder, and answers a line naming the three files.
std::string saveComparison(const FrameBuffers& literal, const FrameBuffers& fast,
                           const std::string& name);

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_FRAMEIDENTITY_H
