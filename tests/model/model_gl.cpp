/*
 * Supplies the OpenGL side of the model tests: known textures, cameras, geometry read back from
 * feedback, and checks on the state a draw leaves. A typical geometry test sets a camera, captures
 * a draw as feedback triangles, may join them into polygons, and maps their window coordinates
 * back to object space. That mapping reads the matrices current at that moment, so the camera must
 * stay in force until the corners are read. State checks instead set up distinctive GL values, run
 * the draw, and query what remains. Everything here needs a current GL context, including the
 * release of the textures.
 */
#include "model_gl.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace modeltest {

// Fills each entry with four copies of one colour, so sampling anywhere in it gives that colour.
// Binding 0 at the end keeps the last entry loaded from staying bound.
TextureTable::TextureTable(const unsigned char (*rgb)[3]) : names{} {
  glGenTextures(kTextureCount, names);
  for (int i = 0; i < kTextureCount; i++) {
    unsigned char texel[3] = {255, 255, 255};
    if (rgb != nullptr) {
      std::copy(rgb[i], rgb[i] + 3, texel);
    }
    unsigned char image[2 * 2 * 3];
    for (int k = 0; k < 4; k++) {
      std::copy(texel, texel + 3, image + 3 * k);
    }
    load(i, 2, 2, image);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

TextureTable::~TextureTable() {
  glDeleteTextures(kTextureCount, names);
}

void TextureTable::load(int slot, int width, int height, const unsigned char* rgb) {
  glBindTexture(GL_TEXTURE_2D, names[slot]);
  // The default minifying filter expects mipmaps. Only level 0 is loaded, so without this the
  // texture would be incomplete and would not be applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  // Rows are tightly packed. With alignment 4, a row of two RGB pixels (6 bytes) would be stepped
  // as 8, skewing the picture and reading beyond the 12 bytes of a 2 x 2 image. The caller's
  // setting is put back afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void orthoView(double half, Vec3 eye, Vec3 centre, Vec3 up) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-half, half, -half, half, -4 * half, 4 * half);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Put the eye on the cube's face so the whole cube lies between the clipping planes.
  const double d = distance(eye, centre);
  // Moves the eye along its own direction to distance half from centre, so eye must differ from
  // centre. With half 10, eye (3, 4, 10) and centre (0, 0, -2), d is 13 and the eye lands near
  // (2.31, 3.08, 7.23).
  const Vec3 e{centre.x + (eye.x - centre.x) / d * half, centre.y + (eye.y - centre.y) / d * half,
               centre.z + (eye.z - centre.z) / d * half};
  gluLookAt(e.x, e.y, e.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}

void perspectiveView(double fovy, double zNear, double zFar, Vec3 eye, Vec3 centre, Vec3 up) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Aspect 1 suits a square viewport. As in orthoView, modelview is left as the current matrix
  // mode, ready for the draw's own transforms.
  gluPerspective(fovy, 1.0, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}

std::vector<Vec3> objectCorners(const testgl::FeedbackPolygon& polygon) {
  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::vector<Vec3> corners;
  for (const testgl::FeedbackVertex& v : polygon.vertices) {
    Vec3 p{0, 0, 0};
    gluUnProject(v.x, v.y, v.z, model, proj, viewport, &p.x, &p.y, &p.z);
    corners.push_back(p);
  }
  return corners;
}

namespace {

// Compares position only, and exactly: a corner shared by triangles of one fan is expected to come
// back with identical window coordinates.
bool sameVertex(const testgl::FeedbackVertex& a, const testgl::FeedbackVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Index in `triangle` of the vertex equal to v, or -1.
int find(const testgl::FeedbackPolygon& triangle, const testgl::FeedbackVertex& v) {
  for (int i = 0; i < 3; i++) {
    if (sameVertex(triangle.vertices[i], v)) {
      return i;
    }
  }
  return -1;
}

}  // namespace

// Consumes the triangles in order, n - 2 for a polygon of n corners, so counts {4, 6} take 2 and
// then 4. Each count must be at least 3.
std::vector<testgl::FeedbackPolygon> reassemblePolygons(
    const std::vector<testgl::FeedbackPolygon>& triangles, const std::vector<int>& cornerCounts) {
  std::vector<testgl::FeedbackPolygon> polygons;
  std::size_t next = 0;
  for (int n : cornerCounts) {
    const std::size_t count = static_cast<std::size_t>(n - 2);
    if (next + count > triangles.size()) {
      ADD_FAILURE() << "only " << triangles.size() << " triangles for the polygons expected";
      return polygons;
    }
    // The apex is the corner every triangle shares, where each triangle's corner before the apex
    // is the next triangle's corner after it (the fan's rim runs on without a gap).
    bool assembled = false;
    for (const testgl::FeedbackVertex& apex : triangles[next].vertices) {
      testgl::FeedbackPolygon polygon;
      polygon.vertices.push_back(apex);
      bool ok = true;
      for (std::size_t i = 0; ok && i < count; i++) {
        const testgl::FeedbackPolygon& tri = triangles[next + i];
        ok = tri.vertices.size() == 3;
        const int a = ok ? find(tri, apex) : -1;
        ok = ok && a >= 0;
        if (!ok) {
          break;
        }
        // Neighbours are taken cyclically, so it doesn't matter where a triangle starts. For (0,
        // 1, 2) and (0, 2, 3) with apex 0, the first adds 1 and 2; the second has 2 after the
        // apex, matching the rim's end, and adds 3.
        const testgl::FeedbackVertex& after = tri.vertices[(a + 1) % 3];
        const testgl::FeedbackVertex& before = tri.vertices[(a + 2) % 3];
        if (i > 0) {
          ok = sameVertex(polygon.vertices.back(), after);
        } else {
          polygon.vertices.push_back(after);
        }
        // After a rim mismatch this still runs once, but the polygon is then dropped because ok is
        // false.
        polygon.vertices.push_back(before);
      }
      if (ok) {
        polygons.push_back(polygon);
        assembled = true;
        break;
      }
    }
    if (!assembled) {
      ADD_FAILURE() << "triangles from " << next << " do not form a fan of " << n << " corners";
      return polygons;
    }
    next += count;
  }
  if (next != triangles.size()) {
    ADD_FAILURE() << triangles.size() - next << " triangles left over";
  }
  return polygons;
}

Box objectBounds(const std::vector<testgl::FeedbackPolygon>& polygons) {
  const double inf = std::numeric_limits<double>::infinity();
  // Starts inside out so the first corner sets both ends. With no corners the box stays at
  // +infinity and -infinity.
  Box box{{inf, inf, inf}, {-inf, -inf, -inf}};
  for (const testgl::FeedbackPolygon& polygon : polygons) {
    for (const Vec3& p : objectCorners(polygon)) {
      box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
      box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
  }
  return box;
}

double distance(Vec3 a, Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

namespace {

// Numbers as a failure shows them, to six digits (GoogleTest's messages give doubles seventeen).
std::string text(double d) {
  std::ostringstream out;
  out << d;
  return out.str();
}

std::string text(Vec3 v) {
  return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}

}  // namespace

// Stops at the first corner strictly closer than tol, which need not be the nearest. The success
// message serves assertions that expect no such corner.
testing::AssertionResult contains(const std::vector<Vec3>& corners, Vec3 p, double tol) {
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < corners.size(); i++) {
    const double d = distance(corners[i], p);
    if (d < tol) {
      return testing::AssertionSuccess() << "corner " << i << ", " << text(corners[i]) << ", lies "
                                         << text(d) << " from " << text(p);
    }
    nearest = std::min(nearest, d);
  }
  testing::AssertionResult result = testing::AssertionFailure();
  result << "no corner within " << text(tol) << " of " << text(p) << "; the " << corners.size()
         << " corners:";
  for (const Vec3& c : corners) {
    result << " " << text(c);
  }
  if (!corners.empty()) {
    result << ", the nearest " << text(nearest) << " away";
  }
  return result;
}

MatrixState matrixState() {
  MatrixState state{};
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &state.depth);
  glGetFloatv(GL_MODELVIEW_MATRIX, state.modelview);
  return state;
}

// Compares exactly, since a push and pop restores the same bits, whereas undoing a transform by
// its inverse may leave rounding errors.
void expectMatrixStateUnchanged(const MatrixState& before, const MatrixState& after,
                                const std::string& what) {
  EXPECT_EQ(after.depth, before.depth) << what << ": modelview stack depth";
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(after.modelview[i], before.modelview[i]) << what << ": modelview element " << i;
  }
}

void expectMeshLeavesState(const Draw& draw) {
  TextureTable textures;
  for (const bool texturingBefore : {false, true}) {
    SCOPED_TRACE(texturingBefore ? "texturing on before" : "texturing off before");
    testgl::resetState();
    if (texturingBefore) {
      glEnable(GL_TEXTURE_2D);
    }
    // Entry 5 differs from the entry 2 expected later, so the check passes only if the draw binds
    // its own texture.
    glBindTexture(GL_TEXTURE_2D, textures.names[5]);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glNormal3f(0, 1, 0);
    // A matrix other than identity exposes a draw that resets it, and the extra push leaves room
    // for an unmatched pop to show up as a changed depth.
    glTranslatef(1, 2, 3);
    glPushMatrix();
    const MatrixState before = matrixState();
    draw(textures.names);
    expectMatrixStateUnchanged(before, matrixState(), "draw");
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), static_cast<GLint>(textures.names[2]));
    GLfloat tex[4], colour[4], normal[3];
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tex);
    EXPECT_EQ(tex[0], 1.0f);
    EXPECT_EQ(tex[1], 0.0f);
    // No colour and no normal are sent: what was current stays current.
    currentColour(colour);
    EXPECT_FLOAT_EQ(colour[0], 0.1f);
    EXPECT_FLOAT_EQ(colour[1], 0.2f);
    EXPECT_FLOAT_EQ(colour[2], 0.3f);
    EXPECT_FLOAT_EQ(colour[3], 0.4f);
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 1.0f);
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// The caller sets the camera first, and the point must project inside the window and be the front
// surface there.
void expectTexturedWithEntry(const Draw& draw, int entry, Vec3 point, const std::string& name) {
  const unsigned char colours[kTextureCount][3] = {{0, 0, 255},   {0, 255, 0},   {255, 0, 0},
                                                   {255, 255, 0}, {0, 255, 255}, {255, 0, 255},
                                                   {90, 90, 90}};
  TextureTable textures(colours);
  // White leaves the texel colour unchanged when texture and current colour are multiplied.
  glColor3f(1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw(textures.names);
  const testgl::WindowPoint w = testgl::project(point.x, point.y, point.z);
  const testgl::Image image = testgl::readBack();
  const unsigned char* px = image.at(static_cast<int>(w.x), static_cast<int>(w.y));
  const unsigned char* want = colours[entry];
  bool match = true;
  for (int c = 0; c < 3; c++) {
    // Allows each channel to be off by up to 15, so 90 accepts 75 to 105. Any two entries differ
    // by at least 90 in some channel, so they can't be confused.
    match = match && std::abs(int(px[c]) - int(want[c])) < 16;
  }
  // The streamed part is evaluated only on failure, so a passing check saves no picture.
  EXPECT_TRUE(match) << "pixel (" << int(px[0]) << ", " << int(px[1]) << ", " << int(px[2])
                     << ") at (" << int(w.x) << ", " << int(w.y) << ") is not entry " << entry
                     << "'s colour; picture " << testgl::savePng(image, name);
}

GLint boundTexture() {
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return name;
}

void currentColour(GLfloat rgba[4]) {
  glGetFloatv(GL_CURRENT_COLOR, rgba);
}

// GL answers for one property at a time, so ambient and diffuse need separate calls even if they
// were set together.
void frontMaterial(GLenum pname, GLfloat rgba[4]) {
  glGetMaterialfv(GL_FRONT, pname, rgba);
}

}  // namespace modeltest
