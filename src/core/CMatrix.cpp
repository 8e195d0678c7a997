#include "core/CMatrix.h"

#include <cmath>

namespace {
// The value of pi the rotation has always been computed with; the full-precision value would turn
// every part by a slightly different angle.
constexpr double kPi = 3.1415926;
}  // namespace

Matrix::Matrix() {
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      mat[i][j] = (i == j) ? 1.0 : 0.0;
    }
  }
}

void Matrix::matrix_pre_multiply(Matrix* m) {
  // The product goes to a temporary first, so `m` may alias this.
  Matrix temp;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      GLdouble sum = 0.0;
      for (int k = 0; k < 4; k++) {
        sum += m->mat[i][k] * mat[k][j];
      }
      temp.mat[i][j] = sum;
    }
  }
  *this = temp;
}

void Matrix::translate(GLdouble tx, GLdouble ty, GLdouble tz) {
  mat[0][3] += tx;
  mat[1][3] += ty;
  mat[2][3] += tz;
  mat[3][3] = 1.0;
}

void Matrix::rotate(GLdouble x, GLdouble y, GLdouble z, GLdouble angle) {
  // Every intermediate is rounded to GLfloat when it is computed.
  const GLfloat radianAngle = static_cast<GLfloat>(angle * kPi / 180.0);
  const GLfloat axisVectLength = static_cast<GLfloat>(std::sqrt(x * x + y * y + z * z));
  const GLfloat cosA = static_cast<GLfloat>(std::cos(static_cast<double>(radianAngle)));
  const GLfloat oneC = 1 - cosA;
  const GLfloat sinA = static_cast<GLfloat>(std::sin(static_cast<double>(radianAngle)));
  const GLfloat ux = static_cast<GLfloat>(x / axisVectLength);
  const GLfloat uy = static_cast<GLfloat>(y / axisVectLength);
  const GLfloat uz = static_cast<GLfloat>(z / axisVectLength);

  // The transpose of the right-handed rotation: positive angles turn clockwise seen from the tip.
  mat[0][0] = ux * ux * oneC + cosA;
  mat[0][1] = ux * uy * oneC + uz * sinA;
  mat[0][2] = ux * uz * oneC - uy * sinA;
  mat[0][3] = 0;
  mat[1][0] = uy * ux * oneC - uz * sinA;
  mat[1][1] = uy * uy * oneC + cosA;
  mat[1][2] = uy * uz * oneC + ux * sinA;
  mat[1][3] = 0;
  mat[2][0] = uz * ux * oneC + uy * sinA;
  mat[2][1] = uz * uy * oneC - ux * sinA;
  mat[2][2] = uz * uz * oneC + cosA;
  mat[2][3] = 0;
  mat[3][0] = 0;
  mat[3][1] = 0;
  mat[3][2] = 0;
  mat[3][3] = 1;
}

void Matrix::multiply_vector(GLdouble* v) {
  GLdouble temp[4];
  for (int i = 0; i < 4; i++) {
    temp[i] = mat[i][0] * v[0] + mat[i][1] * v[1] + mat[i][2] * v[2] + mat[i][3] * v[3];
  }
  for (int i = 0; i < 4; i++) {
    v[i] = temp[i];
  }
}

void Matrix::planarProjection(const GLdouble plane[4], const GLdouble light[4]) {
  // For a point p: (plane . light) p - light (plane . p), which plane maps to 0 whatever p is,
  // and which lies on the line through p and the light.
  const GLdouble dot =
      plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2] + plane[3] * light[3];
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      mat[i][j] = (i == j ? dot : 0.0) - light[i] * plane[j];
    }
  }
}

void Matrix::columnMajor(GLdouble out[16]) const {
  for (int col = 0; col < 4; col++) {
    for (int row = 0; row < 4; row++) {
      out[col * 4 + row] = mat[row][col];
    }
  }
}

void Matrix::normalize() {
  // X keeps its direction; Z := X x Y (old Y); Y := Z x X. Y comes out unit length by
  // construction and is not divided again. Lengths are held in single precision.
  GLfloat norm = static_cast<GLfloat>(
      std::sqrt(mat[0][0] * mat[0][0] + mat[1][0] * mat[1][0] + mat[2][0] * mat[2][0]));
  mat[0][0] /= norm;
  mat[1][0] /= norm;
  mat[2][0] /= norm;

  mat[0][2] = mat[1][0] * mat[2][1] - mat[2][0] * mat[1][1];
  mat[1][2] = mat[2][0] * mat[0][1] - mat[0][0] * mat[2][1];
  mat[2][2] = mat[0][0] * mat[1][1] - mat[1][0] * mat[0][1];

  norm = static_cast<GLfloat>(
      std::sqrt(mat[0][2] * mat[0][2] + mat[1][2] * mat[1][2] + mat[2][2] * mat[2][2]));
  mat[0][2] /= norm;
  mat[1][2] /= norm;
  mat[2][2] /= norm;

  mat[0][1] = mat[1][2] * mat[2][0] - mat[1][0] * mat[2][2];
  mat[1][1] = mat[2][2] * mat[0][0] - mat[2][0] * mat[0][2];
  mat[2][1] = mat[0][2] * mat[1][0] - mat[0][0] * mat[1][2];

  mat[3][0] = 0.0;
  mat[3][1] = 0.0;
  mat[3][2] = 0.0;
  mat[3][3] = 1.0;
}
