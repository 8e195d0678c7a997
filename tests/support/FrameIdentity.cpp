#include "support/FrameIdentity.h"

#include <sstream>

namespace testgl {

GlState captureState() {
  GlState s{};
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
  glGetFloatv(GL_CURRENT_NORMAL, s.normal);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.texCoord);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse);
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, s.specular);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, s.emission);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
  glGetMaterialfv(GL_BACK, GL_AMBIENT, s.backAmbient);
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, s.backDiffuse);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, s.lightAmbient);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, s.lightDiffuse);
  glGetLightfv(GL_LIGHT0, GL_POSITION, s.lightPosition);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
  s.texturing = glIsEnabled(GL_TEXTURE_2D);
  s.lighting = glIsEnabled(GL_LIGHTING);
  s.light0 = glIsEnabled(GL_LIGHT0);
  s.depthTest = glIsEnabled(GL_DEPTH_TEST);
  s.cullFace = glIsEnabled(GL_CULL_FACE);
  s.blend = glIsEnabled(GL_BLEND);
  s.alphaTest = glIsEnabled(GL_ALPHA_TEST);
  s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
  s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
  s.colourArray = glIsEnabled(GL_COLOR_ARRAY);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrites);
  glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunction);
  glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
  glGetIntegerv(GL_RENDER_MODE, &s.renderMode);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
  glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
  return s;
}

namespace {

template <typename T>
void compare(std::vector<std::string>& out, const char* what, const T* a, const T* b, int n) {
  for (int i = 0; i < n; i++) {
    if (!(a[i] == b[i])) {
      std::ostringstream line;
      line << what << "[" << i << "]: literal " << +a[i] << ", fast " << +b[i];
      out.push_back(line.str());
    }
  }
}

}  // namespace

std::vector<std::string> stateDifferences(const GlState& a, const GlState& b) {
  std::vector<std::string> out;
  compare(out, "current colour", a.colour, b.colour, 4);
  compare(out, "current normal", a.normal, b.normal, 3);
  compare(out, "current texture coordinate", a.texCoord, b.texCoord, 4);
  compare(out, "front ambient", a.ambient, b.ambient, 4);
  compare(out, "front diffuse", a.diffuse, b.diffuse, 4);
  compare(out, "front specular", a.specular, b.specular, 4);
  compare(out, "front emission", a.emission, b.emission, 4);
  compare(out, "front shininess", &a.shininess, &b.shininess, 1);
  compare(out, "back ambient", a.backAmbient, b.backAmbient, 4);
  compare(out, "back diffuse", a.backDiffuse, b.backDiffuse, 4);
  compare(out, "light 0 ambient", a.lightAmbient, b.lightAmbient, 4);
  compare(out, "light 0 diffuse", a.lightDiffuse, b.lightDiffuse, 4);
  compare(out, "light 0 position", a.lightPosition, b.lightPosition, 4);
  compare(out, "bound texture", &a.texture, &b.texture, 1);
  compare(out, "GL_TEXTURE_2D", &a.texturing, &b.texturing, 1);
  compare(out, "GL_LIGHTING", &a.lighting, &b.lighting, 1);
  compare(out, "GL_LIGHT0", &a.light0, &b.light0, 1);
  compare(out, "GL_DEPTH_TEST", &a.depthTest, &b.depthTest, 1);
  compare(out, "GL_CULL_FACE", &a.cullFace, &b.cullFace, 1);
  compare(out, "GL_BLEND", &a.blend, &b.blend, 1);
  compare(out, "GL_ALPHA_TEST", &a.alphaTest, &b.alphaTest, 1);
  compare(out, "GL_STENCIL_TEST", &a.stencilTest, &b.stencilTest, 1);
  compare(out, "GL_VERTEX_ARRAY", &a.vertexArray, &b.vertexArray, 1);
  compare(out, "GL_COLOR_ARRAY", &a.colourArray, &b.colourArray, 1);
  compare(out, "depth writes", &a.depthWrites, &b.depthWrites, 1);
  compare(out, "depth function", &a.depthFunction, &b.depthFunction, 1);
  compare(out, "matrix mode", &a.matrixMode, &b.matrixMode, 1);
  compare(out, "render mode", &a.renderMode, &b.renderMode, 1);
  compare(out, "modelview stack depth", &a.modelviewDepth, &b.modelviewDepth, 1);
  compare(out, "projection stack depth", &a.projectionDepth, &b.projectionDepth, 1);
  compare(out, "modelview matrix", a.modelview, b.modelview, 16);
  compare(out, "projection matrix", a.projection, b.projection, 16);
  return out;
}

FrameBuffers readFrame() {
  FrameBuffers frame;
  frame.colour = readBack();
  const std::size_t pixels = static_cast<std::size_t>(kWindowSize) * kWindowSize;
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  frame.depth.resize(pixels);
  glReadPixels(0, 0, kWindowSize, kWindowSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               frame.depth.data());
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  if (stencilBits > 0) {
    frame.stencil.resize(pixels);
    glReadPixels(0, 0, kWindowSize, kWindowSize, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                 frame.stencil.data());
  }
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return frame;
}

PixelDifferences comparePixels(const FrameBuffers& literal, const FrameBuffers& fast) {
  PixelDifferences d;
  for (std::size_t p = 0; p < literal.depth.size(); p++) {
    const unsigned char* a = &literal.colour.rgb[3 * p];
    const unsigned char* b = &fast.colour.rgb[3 * p];
    d.colour += (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ? 1 : 0;
    d.depth += literal.depth[p] != fast.depth[p] ? 1 : 0;
  }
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
    const bool same =
        a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && literal.depth[p] == fast.depth[p];
    for (int k = 0; k < 3; k++) {
      c[k] = same ? static_cast<unsigned char>(a[k] / 4) : (k == 0 ? 255 : 0);
    }
  }
  return savePng(literal.colour, name + "_literal") + "\n  " +
         savePng(fast.colour, name + "_fast") + "\n  " + savePng(diff, name + "_diff");
}

}  // namespace testgl
