// Comparing two drawings of the same frame exactly: the GL state one drawing leaves for the next,
// and the frame's colour, depth and stencil buffers, byte for byte. The identity tests hold the
// program's fast frame to its literal call-by-call drawing with these.
#ifndef HOVERDRIFT_TESTS_SUPPORT_FRAMEIDENTITY_H
#define HOVERDRIFT_TESTS_SUPPORT_FRAMEIDENTITY_H

#include <GL/gl.h>

#include <string>
#include <vector>

#include "support/GlTestWindow.h"

namespace testgl {

// The GL state that one drawing leaves for the next, and the switches that decide how the next
// one is drawn.
struct GlState {
  GLfloat colour[4], normal[3], texCoord[4];
  GLfloat ambient[4], diffuse[4], specular[4], emission[4], shininess;  // front material
  GLfloat backAmbient[4], backDiffuse[4];
  GLfloat lightAmbient[4], lightDiffuse[4], lightPosition[4];  // GL_LIGHT0
  GLint texture;                                               // GL_TEXTURE_BINDING_2D
  GLboolean texturing, lighting, light0, depthTest, cullFace, blend, alphaTest, stencilTest;
  GLboolean vertexArray, colourArray, depthWrites;
  GLint depthFunction, matrixMode, renderMode;
  GLint modelviewDepth, projectionDepth;
  GLfloat modelview[16], projection[16];
};

GlState captureState();

// Each field in which `fast` differs from `literal`, with both values; none if they are equal,
// every component exactly.
std::vector<std::string> stateDifferences(const GlState& literal, const GlState& fast);

// A drawn frame as the back buffer holds it: colour, depth (32-bit scaled as glReadPixels gives
// it) and, if the window has a stencil buffer, stencil.
struct FrameBuffers {
  Image colour;
  std::vector<GLuint> depth;
  std::vector<GLubyte> stencil;
};

FrameBuffers readFrame();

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
