// Matrix: identity, product order, translation, the clockwise rotation with its single-precision
// rounding, re-orthonormalisation, the projection onto a plane from a light and the column-major
// order GL takes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CMatrix.h"

namespace {

constexpr double kFloatTol = 1e-6;

struct Vec4 {
  double v[4];
};

Vec4 apply(Matrix m, Vec4 p) {
  m.multiply_vector(p.v);
  return p;
}

void expectVec(const Vec4& got, double x, double y, double z, double w, double tol = kFloatTol) {
  EXPECT_NEAR(got.v[0], x, tol);
  EXPECT_NEAR(got.v[1], y, tol);
  EXPECT_NEAR(got.v[2], z, tol);
  EXPECT_NEAR(got.v[3], w, tol);
}

Matrix rotation(double x, double y, double z, double angle) {
  Matrix m;
  m.rotate(x, y, z, angle);
  return m;
}

TEST(Matrix, NewMatrixIsIdentityAndLeavesVectorsAlone) {
  Matrix m;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(m.mat[i][j], i == j ? 1.0 : 0.0);
    }
  }
  expectVec(apply(m, {{1.5, -2, 3.25, 0.5}}), 1.5, -2, 3.25, 0.5, 0);
}

// A positive angle turns clockwise seen from the axis tip: the transpose of glRotatef.
struct RotationCase {
  double ax, ay, az, angle;
  Vec4 in;
  double x, y, z;
};

TEST(Matrix, RotationTurnsClockwiseSeenFromAxisTip) {
  const RotationCase cases[] = {
      {0, 0, 1, 90, {{1, 0, 0, 1}}, 0, -1, 0},
      {0, 0, 1, 90, {{0, 1, 0, 0}}, 1, 0, 0},
      {0, 1, 0, 90, {{1, 0, 0, 0}}, 0, 0, 1},
      {1, 0, 0, 90, {{0, 1, 0, 0}}, 0, 0, -1},
      {0, 1, 0, -90, {{0, 0, 1, 0}}, 1, 0, 0},
      {0, 0, 2, 90, {{1, 0, 0, 1}}, 0, -1, 0},  // the axis is normalised
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "axis (" << c.ax << "," << c.ay << "," << c.az << ") angle " << c.angle);
    expectVec(apply(rotation(c.ax, c.ay, c.az, c.angle), c.in), c.x, c.y, c.z, c.in.v[3]);
  }
}

TEST(Matrix, RotationRoundsThroughSinglePrecisionAndTheShortPi) {
  // cos of the rounded quarter turn is not 0: the angle goes through 3.1415926 and a GLfloat.
  const Matrix m = rotation(0, 0, 1, 90);
  const float radian = static_cast<float>(90 * 3.1415926 / 180.0);
  const float cosA = static_cast<float>(std::cos(static_cast<double>(radian)));
  EXPECT_EQ(m.mat[0][0], static_cast<double>(cosA));
  EXPECT_GT(std::fabs(m.mat[0][0]), 1e-8);
  EXPECT_LT(std::fabs(m.mat[0][0]), 1e-6);
  // Every element is exactly a float.
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(m.mat[i][j], static_cast<double>(static_cast<float>(m.mat[i][j])));
    }
  }
  // A 30-degree turn about a doubled axis is the same matrix element for element.
  const Matrix a = rotation(0, 0, 2, 30), b = rotation(0, 0, 1, 30);
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(a.mat[i][j], b.mat[i][j]);
    }
  }
}

TEST(Matrix, RotationOverwritesTranslationAndZeroAngleIsIdentity) {
  Matrix m;
  m.translate(4, 5, 6);
  m.rotate(1, 2, 3, 0);
  const Matrix identity;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(m.mat[i][j], identity.mat[i][j]) << i << "," << j;
    }
  }
  m.translate(4, 5, 6);
  m.rotate(0, 1, 0, 45);
  EXPECT_EQ(m.mat[0][3], 0.0);
  EXPECT_EQ(m.mat[1][3], 0.0);
  EXPECT_EQ(m.mat[2][3], 0.0);
  EXPECT_EQ(m.mat[3][3], 1.0);
}

TEST(Matrix, TranslateAccumulatesAndMapsPointsNotDirections) {
  Matrix m;
  m.translate(1, 0, 0);
  m.translate(1, -2, 0.5);
  EXPECT_EQ(m.mat[0][3], 2.0);
  EXPECT_EQ(m.mat[1][3], -2.0);
  EXPECT_EQ(m.mat[2][3], 0.5);
  expectVec(apply(m, {{1, 1, 1, 1}}), 3, -1, 1.5, 1, 0);
  expectVec(apply(m, {{1, 1, 1, 0}}), 1, 1, 1, 0, 0);
}

TEST(Matrix, PreMultiplyAppliesThisFirstThenTheOperand) {
  Matrix a;
  a.translate(1, 0, 0);
  Matrix b = rotation(0, 0, 1, 90);
  a.matrix_pre_multiply(&b);
  // The translated origin is carried a quarter turn about z.
  expectVec(apply(a, {{0, 0, 0, 1}}), 0, -1, 0, 1);

  // The other order rotates first and then translates.
  Matrix c = rotation(0, 0, 1, 90);
  Matrix t;
  t.translate(1, 0, 0);
  c.matrix_pre_multiply(&t);
  expectVec(apply(c, {{0, 0, 0, 1}}), 1, 0, 0, 1);
}

TEST(Matrix, PreMultiplyByItselfSquares) {
  Matrix m = rotation(0, 1, 0, 30);
  m.translate(1, 2, 3);
  Matrix copy = m;
  Matrix expected;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      double sum = 0;
      for (int k = 0; k < 4; k++) {
        sum += copy.mat[i][k] * copy.mat[k][j];
      }
      expected.mat[i][j] = sum;
    }
  }
  m.matrix_pre_multiply(&m);
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_DOUBLE_EQ(m.mat[i][j], expected.mat[i][j]) << i << "," << j;
    }
  }
}

TEST(Matrix, NormalizeRemovesScaleAndKeepsTranslation) {
  Matrix m;
  m.mat[0][0] = 2;
  m.mat[1][1] = 3;
  m.mat[2][2] = 5;
  m.mat[0][3] = 7;
  m.mat[1][3] = 8;
  m.mat[2][3] = 9;
  m.mat[3][0] = 0.5;  // a spoilt bottom row is restored
  m.mat[3][3] = 4;
  m.normalize();
  const double expected[4][4] = {{1, 0, 0, 7}, {0, 1, 0, 8}, {0, 0, 1, 9}, {0, 0, 0, 1}};
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_NEAR(m.mat[i][j], expected[i][j], kFloatTol) << i << "," << j;
    }
  }
}

TEST(Matrix, NormalizeKeepsTheDirectionOfColumnZero) {
  Matrix m;
  m.mat[0][0] = 1;
  m.mat[1][0] = 1;
  m.mat[2][0] = 0;
  m.mat[0][1] = 0;
  m.mat[1][1] = 1;
  m.mat[2][1] = 0;
  m.normalize();
  const double r = 1 / std::sqrt(2.0);
  // Columns X, Y, Z.
  EXPECT_NEAR(m.mat[0][0], r, kFloatTol);
  EXPECT_NEAR(m.mat[1][0], r, kFloatTol);
  EXPECT_NEAR(m.mat[2][0], 0, kFloatTol);
  EXPECT_NEAR(m.mat[0][1], -r, kFloatTol);
  EXPECT_NEAR(m.mat[1][1], r, kFloatTol);
  EXPECT_NEAR(m.mat[2][1], 0, kFloatTol);
  EXPECT_NEAR(m.mat[0][2], 0, kFloatTol);
  EXPECT_NEAR(m.mat[1][2], 0, kFloatTol);
  EXPECT_NEAR(m.mat[2][2], 1, kFloatTol);
}

TEST(Matrix, NormalizeDividesBySingleRoundedLength) {
  // Column 0 of length sqrt(2): the division is by the float nearest to it, not the double.
  Matrix m;
  m.mat[0][0] = 1;
  m.mat[1][0] = 1;
  m.normalize();
  const float norm = static_cast<float>(std::sqrt(2.0));
  EXPECT_EQ(m.mat[0][0], 1.0 / static_cast<double>(norm));
}

// A point projected onto a plane from a light: where the line through the point and the light
// meets the plane, after GL's division by w.
struct ProjectionCase {
  const char* what;
  double plane[4];
  double light[4];
  Vec4 in;
  double x, y, z;  // the projected point, divided by its w
};

TEST(Matrix, PlanarProjectionPutsPointsOnThePlaneAlongTheLight) {
  const ProjectionCase cases[] = {
      // Straight down onto the ground y = -1: x and z stay, whatever the height.
      {"overhead, high", {0, 1, 0, 1}, {0, 1, 0, 0}, {{2.5, 10, -3, 1}}, 2.5, -1, -3},
      {"overhead, low", {0, 1, 0, 1}, {0, 1, 0, 0}, {{2.5, 0, -3, 1}}, 2.5, -1, -3},
      {"overhead, below the plane", {0, 1, 0, 1}, {0, 1, 0, 0}, {{-7, -4, 1, 1}}, -7, -1, 1},
      // The light's direction given the other way round, or longer: the same projection.
      {"overhead, from below", {0, 1, 0, 1}, {0, -2, 0, 0}, {{2.5, 10, -3, 1}}, 2.5, -1, -3},
      // A sun low in the +x sky: the shadow falls towards -x by the height over the slope.
      {"low sun", {0, 1, 0, 1}, {2, 1, 0, 0}, {{0, 3, 0, 1}}, -8, -1, 0},
      // A lamp at (0, 10, 0): a point at half its height goes twice as far out.
      {"lamp", {0, 1, 0, 1}, {0, 10, 0, 1}, {{1, 4.5, 2, 1}}, 2, -1, 4},
      // Another plane: x = 3, lit along -x.
      {"wall", {1, 0, 0, -3}, {-1, 0, 0, 0}, {{9, 2, 5, 1}}, 3, 2, 5},
  };
  for (const ProjectionCase& c : cases) {
    Matrix m;
    m.rotate(0, 1, 0, 33);  // anything held before is overwritten
    m.planarProjection(c.plane, c.light);
    const Vec4 p = apply(m, c.in);
    ASSERT_NE(p.v[3], 0) << c.what;
    EXPECT_NEAR(p.v[0] / p.v[3], c.x, 1e-12) << c.what;
    EXPECT_NEAR(p.v[1] / p.v[3], c.y, 1e-12) << c.what;
    EXPECT_NEAR(p.v[2] / p.v[3], c.z, 1e-12) << c.what;
  }
}

// Straight down onto y = -1 the matrix is exact: x and z kept, y replaced by -1, w kept, so that
// GL draws the shadow from the very coordinates of the model.
TEST(Matrix, PlanarProjectionStraightDownIsExact) {
  const double plane[4] = {0, 1, 0, 1};
  const double light[4] = {0, 1, 0, 0};
  Matrix m;
  m.planarProjection(plane, light);
  const double expected[4][4] = {{1, 0, 0, 0}, {0, 0, 0, -1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(m.mat[i][j], expected[i][j]) << "[" << i << "][" << j << "]";
    }
  }
}

TEST(Matrix, ColumnMajorListsColumnAfterColumn) {
  Matrix m;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      m.mat[i][j] = 10 * i + j;
    }
  }
  GLdouble out[16];
  m.columnMajor(out);
  for (int col = 0; col < 4; col++) {
    for (int row = 0; row < 4; row++) {
      EXPECT_EQ(out[col * 4 + row], 10 * row + col) << "row " << row << ", column " << col;
    }
  }
}

}  // namespace
