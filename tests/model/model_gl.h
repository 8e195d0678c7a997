// Shared tools of the helicopter model tests: a texture table of real GL texture objects, cameras,
// and the way back from feedback's window coordinates to the object coordinates a draw was given.
#ifndef HOVERDRIFT_TESTS_MODEL_GL_H
#define HOVERDRIFT_TESTS_MODEL_GL_H

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Feedback.h"
#include "support/GlTestWindow.h"

namespace modeltest {

constexpr int kTextureCount = 7;

// Seven texture objects from glGenTextures, each a complete 2 x 2 image, so that which one is
// bound is meaningful. Released on destruction.
class TextureTable {
 public:
  // Every entry white, unless `rgb` gives one colour per entry (7 x 3 bytes).
  explicit TextureTable(const unsigned char (*rgb)[3] = nullptr);
  ~TextureTable();
  TextureTable(const TextureTable&) = delete;
  TextureTable& operator=(const TextureTable&) = delete;

  // Replaces entry `slot` with the picture (RGB bytes, rows bottom first).
  void load(int slot, int width, int height, const unsigned char* rgb);

  GLuint names[kTextureCount];
};

struct Vec3 {
  double x, y, z;
};

// Orthographic camera: a cube of half-size `half` about `centre`, seen from the direction of
// `eye` (a point; only its direction from centre matters).
void orthoView(double half, Vec3 eye, Vec3 centre, Vec3 up);
// Perspective camera as the program sets it up: gluPerspective(fovy, 1, near, far) and gluLookAt.
void perspectiveView(double fovy, double zNear, double zFar, Vec3 eye, Vec3 centre, Vec3 up);

// A polygon's corners back in the object coordinates in force now (the caller draws with the same
// matrices it unprojects with).
std::vector<Vec3> objectCorners(const testgl::FeedbackPolygon& polygon);

// Mesa hands a GL_POLYGON to feedback as a fan of triangles around its first corner. This puts
// polygons of the given corner counts back together from consecutive triangles, corners in the
// order they were sent. Fails the current test and returns what it has if the triangles do not
// form such fans.
std::vector<testgl::FeedbackPolygon> reassemblePolygons(
    const std::vector<testgl::FeedbackPolygon>& triangles, const std::vector<int>& cornerCounts);

struct Box {
  Vec3 min, max;
};
// The bounding box of all corners of all polygons, in object coordinates.
Box objectBounds(const std::vector<testgl::FeedbackPolygon>& polygons);

double distance(Vec3 a, Vec3 b);

// Whether one of `corners` lies within `tol` of `p`: the one that does, or every corner there is
// and how far the nearest lies.
testing::AssertionResult contains(const std::vector<Vec3>& corners, Vec3 p, double tol);

// The matrix state that every draw must hand back unchanged.
struct MatrixState {
  GLint depth;
  GLfloat modelview[16];
};
MatrixState matrixState();
// Fails the current test, naming `what`, if `after` differs from `before`.
void expectMatrixStateUnchanged(const MatrixState& before, const MatrixState& after,
                                const std::string& what);

// A draw of the program: it receives the texture table.
using Draw = std::function<void(GLuint* texture)>;

// The state a camouflaged mesh (cabin frame, fin) must leave, from a caller that had texturing off
// and from one that had it on, with another texture bound and its own colour and normal current:
// matrices as before, texturing off, entry 2 bound, texture coordinate (1, 0), colour and normal
// untouched.
void expectMeshLeavesState(const Draw& draw);

// Draws with every texture entry a different colour and a white current colour, and expects the
// pixel where `point` (object coordinates) projects to show entry `entry`'s colour. `name` names
// the screenshot kept when it does not.
void expectTexturedWithEntry(const Draw& draw, int entry, Vec3 point, const std::string& name);

GLint boundTexture();
void currentColour(GLfloat rgba[4]);
void frontMaterial(GLenum pname, GLfloat rgba[4]);

}  // namespace modeltest

#endif  // HOVERDRIFT_TESTS_MODEL_GL_H
