// Shape: translate, move, the two turns, scale, and the matrix handed to OpenGL.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CShape.h"
#include "support/GlTestWindow.h"

namespace {

// Checks a shape's pose from two sides: directly in the elements of MC, whose first three columns
// hold the shape's axes and whose fourth holds its position, and as OpenGL reports the modelview
// matrix afterwards. Probe is the smallest drawable Shape: its draw records the matrix in force
// instead of drawing. The reading back needs a current GL context, and the fixture resets the test
// state before each test.
constexpr double kTol = 1e-6;

class Probe : public Shape {
 public:
  void draw(GLuint*) override {
    DrawScope scope(*this);
    // Read while the scope is alive: its end puts the earlier matrix back, so only this copy shows
    // what geometry would be drawn with.
    glGetFloatv(GL_MODELVIEW_MATRIX, inside);
  }
  GLfloat inside[16] = {};
};

void expectPosition(const Shape& s, double x, double y, double z) {
  EXPECT_NEAR(s.MC.mat[0][3], x, kTol);
  EXPECT_NEAR(s.MC.mat[1][3], y, kTol);
  EXPECT_NEAR(s.MC.mat[2][3], z, kTol);
  EXPECT_EQ(s.MC.mat[3][3], 1.0);
}

void expectColumn(const Shape& s, int col, double x, double y, double z) {
  EXPECT_NEAR(s.MC.mat[0][col], x, kTol) << "column " << col;
  EXPECT_NEAR(s.MC.mat[1][col], y, kTol) << "column " << col;
  EXPECT_NEAR(s.MC.mat[2][col], z, kTol) << "column " << col;
}

// Dots each pair of axis columns: 1 for a column with itself, 0 for two different ones. The bottom
// row must be exactly 0, with no tolerance for rounding.
void expectOrthonormal(const Shape& s) {
  for (int a = 0; a < 3; a++) {
    for (int b = 0; b < 3; b++) {
      double dot = 0;
      for (int i = 0; i < 3; i++) {
        dot += s.MC.mat[i][a] * s.MC.mat[i][b];
      }
      EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-6) << "columns " << a << ", " << b;
    }
  }
  for (int j = 0; j < 3; j++) {
    EXPECT_EQ(s.MC.mat[3][j], 0.0);
  }
}

std::vector<GLfloat> sentToGl(Probe& p) {
  glMatrixMode(GL_MODELVIEW);
  // Starting from identity makes the product read back MC alone.
  glLoadIdentity();
  p.ctm_multiply();
  std::vector<GLfloat> m(16);
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  return m;
}

class ShapeTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
};

TEST_F(ShapeTest, NewShapeIsIdentityAtScaleOne) {
  Probe p;
  EXPECT_EQ(p.s, 1.0);
  const std::vector<GLfloat> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(sentToGl(p), identity);
}

TEST_F(ShapeTest, TranslateIsAlongParentAxesAndReachesGlColumnMajor) {
  Probe p;
  p.translate(1, 2, 3);
  expectPosition(p, 1, 2, 3);
  expectColumn(p, 0, 1, 0, 0);
  const std::vector<GLfloat> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  EXPECT_EQ(sentToGl(p), expected);

  Probe q;
  q.translate(1, 0, 0);
  q.translate(1, 0, 0);
  expectPosition(q, 2, 0, 0);
}

TEST_F(ShapeTest, CtmMultiplySendsTheTurnedAxesAsColumns) {
  Probe p;
  p.rotate_mc(0, 0, 1, 90);  // x axis to (0, -1, 0), y axis to (1, 0, 0)
  p.translate(4, 5, 6);
  const std::vector<GLfloat> m = sentToGl(p);
  // Entries 0 to 3 are the turned x axis and 4 to 7 the y axis. The turned entries need a
  // tolerance, as the cosine of a rounded quarter turn is not quite 0.
  EXPECT_NEAR(m[0], 0, kTol);
  EXPECT_NEAR(m[1], -1, kTol);
  EXPECT_NEAR(m[4], 1, kTol);
  EXPECT_NEAR(m[5], 0, kTol);
  EXPECT_EQ(m[3], 0.0f);
  EXPECT_EQ(m[12], 4.0f);
  EXPECT_EQ(m[13], 5.0f);
  EXPECT_EQ(m[14], 6.0f);
  EXPECT_EQ(m[15], 1.0f);
}

TEST_F(ShapeTest, RotateMcTurnsInPlaceAndMoveFollowsOwnAxes) {
  Probe p;
  p.translate(5, 0, 0);
  p.rotate_mc(0, 1, 0, 90);
  expectPosition(p, 5, 0, 0);
  expectColumn(p, 0, 0, 0, 1);

  Probe moved;
  moved.translate(5, 0, 0);
  moved.rotate_mc(0, 1, 0, 90);
  moved.move(1, 0, 0);
  // The turn pointed the shape's own x axis along the parent's z, so one unit forward goes from
  // (5, 0, 0) to (5, 0, 1); translate below ignores the turn and reaches (6, 0, 0).
  expectPosition(moved, 5, 0, 1);

  Probe translated;
  translated.translate(5, 0, 0);
  translated.rotate_mc(0, 1, 0, 90);
  translated.translate(1, 0, 0);
  expectPosition(translated, 6, 0, 0);
}

TEST_F(ShapeTest, RotateMcAboutOwnAxisKeepsThatAxis) {
  Probe p;
  p.rotate_mc(1, 1, 0, 37);
  p.translate(1, 2, 3);
  for (int k = 0; k < 3; k++) {
    Probe q;
    q.MC = p.MC;
    // rotate_mc takes its axis in the parent's coordinates, so the shape's own axis k is read from
    // column k.
    const double ax = q.MC.mat[0][k], ay = q.MC.mat[1][k], az = q.MC.mat[2][k];
    q.rotate_mc(ax, ay, az, 25);
    expectColumn(q, k, ax, ay, az);
    expectPosition(q, 1, 2, 3);
  }
}

TEST_F(ShapeTest, RotateOriginCarriesPositionAndKeepsOrientation) {
  Probe p;
  p.translate(5, 0, 0);
  p.rotate_origin(0, 1, 0, 90);
  expectPosition(p, 0, 0, 5);
  expectColumn(p, 0, 1, 0, 0);
  expectColumn(p, 1, 0, 1, 0);
  expectColumn(p, 2, 0, 0, 1);
}

TEST_F(ShapeTest, ScaleChangeAdds) {
  Probe p;
  p.scale_change(-0.8);
  // Written as the same sum, because 1.0 + -0.8 in doubles is not equal to the literal 0.2.
  EXPECT_EQ(p.s, 1.0 + -0.8);
  p.scale_change(0);
  EXPECT_EQ(p.s, 1.0 + -0.8);
}

TEST_F(ShapeTest, ManySmallTurnsStayOrthonormal) {
  Probe p;
  p.translate(1, 2, 3);
  // 7000 degrees in all, in steps whose rounding would pile up if the axes were not mended on the
  // way.
  for (int i = 0; i < 10000; i++) {
    p.rotate_mc(0.3, 1, 0.2, 0.7);
  }
  expectOrthonormal(p);
  expectPosition(p, 1, 2, 3);

  // A drifted matrix is mended by any transform operation.
  p.MC.mat[0][0] *= 1.01;
  p.MC.mat[1][2] += 0.02;
  // A zero translation moves nothing, so the mending must come from the operation itself.
  p.translate(0, 0, 0);
  expectOrthonormal(p);
}

TEST_F(ShapeTest, DrawScopeScalesAfterTheTransformAndRestoresTheStack) {
  Probe p;
  p.translate(1, 2, 3);
  p.scale_change(1.0);  // s = 2
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GLint depthBefore = 0, depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  p.draw(nullptr);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthBefore, depthAfter);
  // Scale 2 on the axes, translation unscaled.
  EXPECT_EQ(p.inside[0], 2.0f);
  EXPECT_EQ(p.inside[5], 2.0f);
  EXPECT_EQ(p.inside[10], 2.0f);
  EXPECT_EQ(p.inside[12], 1.0f);
  EXPECT_EQ(p.inside[13], 2.0f);
  EXPECT_EQ(p.inside[14], 3.0f);
  GLfloat after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  // Equal depths alone would not show an altered top matrix; a leaked translation would leave 1
  // here.
  EXPECT_EQ(after[12], 0.0f);
}

}  // namespace
