// Matrix: identity, product order, translation, the clockwise rotation with its single-precision
// rounding, and re-orthonormalisation.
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

}  // namespace
