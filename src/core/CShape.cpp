#include "core/CShape.h"

Shape::Shape() : s(1.0) {}

void Shape::translate(GLdouble tx, GLdouble ty, GLdouble tz) {
  Matrix m;
  m.translate(tx, ty, tz);
  MC.matrix_pre_multiply(&m);
  MC.normalize();
}

void Shape::move(GLdouble tx, GLdouble ty, GLdouble tz) {
  // With w = 0 the step turns into the parent's coordinates along the shape's own axes.
  GLdouble v[4] = {tx, ty, tz, 0.0};
  MC.multiply_vector(v);
  Matrix m;
  m.translate(v[0], v[1], v[2]);
  MC.matrix_pre_multiply(&m);
  MC.normalize();
}

void Shape::rotate_mc(double rx, double ry, double rz, double angle) {
  // Take the position out so the rotation turns only the axes, then put it back.
  GLdouble saved[4];
  for (int i = 0; i < 4; i++) {
    saved[i] = MC.mat[i][3];
    MC.mat[i][3] = (i == 3) ? 1.0 : 0.0;
  }
  Matrix m;
  m.rotate(rx, ry, rz, angle);
  MC.matrix_pre_multiply(&m);
  for (int i = 0; i < 4; i++) {
    MC.mat[i][3] = saved[i];
  }
  MC.normalize();
}

void Shape::rotate_origin(GLdouble rx, GLdouble ry, GLdouble rz, GLdouble angle) {
  // Only the position revolves; the 3x3 is not multiplied by the rotation.
  Matrix m;
  m.rotate(rx, ry, rz, angle);
  GLdouble v[4];
  for (int i = 0; i < 4; i++) {
    v[i] = MC.mat[i][3];
  }
  m.multiply_vector(v);
  for (int i = 0; i < 4; i++) {
    MC.mat[i][3] = v[i];
  }
  MC.normalize();
}

void Shape::scale_change(GLdouble x) {
  s = s + x;
}

void Shape::ctm_multiply() {
  // OpenGL's column-major order; the bottom row is always sent as (0, 0, 0, 1).
  const auto& m = MC.mat;
  const GLfloat M[16] = {static_cast<GLfloat>(m[0][0]), static_cast<GLfloat>(m[1][0]),
                         static_cast<GLfloat>(m[2][0]), 0,
                         static_cast<GLfloat>(m[0][1]), static_cast<GLfloat>(m[1][1]),
                         static_cast<GLfloat>(m[2][1]), 0,
                         static_cast<GLfloat>(m[0][2]), static_cast<GLfloat>(m[1][2]),
                         static_cast<GLfloat>(m[2][2]), 0,
                         static_cast<GLfloat>(m[0][3]), static_cast<GLfloat>(m[1][3]),
                         static_cast<GLfloat>(m[2][3]), 1};
  glMultMatrixf(M);
}

Shape::DrawScope::DrawScope(Shape& shape) {
  glPushMatrix();
  shape.ctm_multiply();
  const GLfloat s = static_cast<GLfloat>(shape.s);
  glScalef(s, s, s);
}

Shape::DrawScope::~DrawScope() {
  glPopMatrix();
}
