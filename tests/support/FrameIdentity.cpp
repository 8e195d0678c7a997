/*
 * Reads a drawn frame's buffers into memory, counts the pixels in which two such frames differ,
 * and saves pictures of the difference. Frames are compared pixel by pixel at the same index, so
 * both must have been read at the same size.
 */
#include "support/FrameIdentity.h"

namespace testgl {

FrameBuffers readFrame() {
  return readFrame(kWindowSize, kWindowSize);
}

FrameBuffers readFrame(int width, int height) {
  FrameBuffers frame;
  frame.colour = readBack(GL_BACK, width, height);
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // Rows must be packed without padding to fit the vectors: at alignment 4, a stencil row 601
  // pixels wide would take 604 bytes. The caller's alignment is put back at the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  frame.depth.resize(pixels);
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, frame.depth.data());
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  // Without stencil bits the vector stays empty, as GL reports an error for a stencil read from
  // such a window.
  if (stencilBits > 0) {
    frame.stencil.resize(pixels);
    glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, frame.stencil.data());
  }
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return frame;
}

PixelDifferences comparePixels(const FrameBuffers& literal, const FrameBuffers& fast) {
  PixelDifferences d;
  for (std::size_t p = 0; p < literal.depth.size(); p++) {
    const unsigned char* a = &literal.colour.rgb[3 * p];
    const unsigned char* b = &fast.colour.rgb[3 * p];
    // A pixel counts once, however many of its channels differ.
    d.colour += (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ? 1 : 0;
    d.depth += literal.depth[p] != fast.depth[p] ? 1 : 0;
  }
  // Stops at the shorter of the two, so if either frame has no stencil buffer, no stencil
  // differences are counted.
  for (std::size_t p = 0; p < literal.stencil.size() && p < fast.stencil.size(); p++) {
    d.stencil += literal.stencil[p] != fast.stencil[p] ? 1 : 0;
  }
  return d;
}

std::string saveComparison(const FrameBuffers& literal, const FrameBuffers& fast,
                           const std::string& name) {
  Image diff = literal.colour;
  for (std::size_t p = 0; p < literal.depth.size(); p++) {
    unsigned char* c = &diff.rgb[3 * p];
    const unsigned char* a = &literal.colour.rgb[3 * p];
    const unsigned char* b = &fast.colour.rgb[3 * p];
    // Stencil is left out here: a pixel that differs only in stencil is drawn as equal.
    const bool same =
        a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && literal.depth[p] == fast.depth[p];
    for (int k = 0; k < 3; k++) {
      // Equal pixels are darkened to a quarter, 200 becoming 50 and 255 becoming 63, so full red
      // stands out against them.
      c[k] = same ? static_cast<unsigned char>(a[k] / 4) : (k == 0 ? 255 : 0);
    }
  }
  return savePng(literal.colour, name + "_literal") + "\n  " +
         savePng(fast.colour, name + "_fast") + "\n  " + savePng(diff, name + "_diff");
}

}  // namespace testgl
