// A 4x4 homogeneous transform in double precision: the one place of matrix arithmetic.
//
// Conventions, which hold for every transform of the program:
//  - mat[row][col], stored row after row.
//  - Points and directions are column vectors: p' = mat * p, w = 1 for a point, w = 0 for a
//  direction.
//  - Column 3 (mat[0..2][3]) is the translation; columns 0..2 are the images of the x, y, z axes.
//  - Angles are in degrees.
//  - A positive angle turns clockwise about the axis as seen from the axis tip, the opposite
//    sense of glRotatef: rotate() builds the transpose of the usual right-handed rotation.
#ifndef HOVERDRIFT_CORE_CMATRIX_H
#define HOVERDRIFT_CORE_CMATRIX_H

#include <GL/gl.h>

class Matrix {
 public:
  GLdouble mat[4][4];

  // The identity.
  Matrix();

  // this := m * this. `m` is the left-hand factor and acts in the outer (parent) frame, so the
  // result applies this first and m second. `m` may be this itself.
  void matrix_pre_multiply(Matrix* m);

  // Adds (tx, ty, tz) to column 3 and sets mat[3][3] to 1; nothing else changes. On a matrix with
  // bottom row (0, 0, 0, 1) this equals pre-multiplying by a translation.
  void translate(GLdouble tx, GLdouble ty, GLdouble tz);

  // Overwrites all 16 elements with a rotation by `angle` degrees about the axis (x, y, z), which
  // needs any non-zero length. Intermediates are single precision, as the flight model was tuned
  // with them; pi is taken as 3.1415926. Any translation held before is discarded.
  void rotate(GLdouble x, GLdouble y, GLdouble z, GLdouble angle);

  // v := mat * v for a 4-vector v.
  void multiply_vector(GLdouble* v);

  // Overwrites all 16 elements with the projection onto the plane a x + b y + c z + d = 0, plane =
  // {a, b, c, d}, from the light `light`: a point (w = 1) the light shines from, or a direction
  // towards it (w = 0, a light infinitely far away). Every point goes to where the line through
  // it and the light meets the plane; its w may come out other than 1 (a point light), as GL
  // divides it. The matrix is (plane . light) I - light plane^T; plane . light must not be 0 (a
  // light in the plane, or shining along it).
  void planarProjection(const GLdouble plane[4], const GLdouble light[4]);

  // The 16 elements in OpenGL's column-major order, for glMultMatrixd.
  void columnMajor(GLdouble out[16]) const;

  // Makes the upper-left 3x3 orthonormal by columns, keeping the direction of column 0, and resets
  // the bottom row to (0, 0, 0, 1). Column 3 above the bottom row is left alone. Lengths are held
  // in single precision. A zero column 0, or columns 0 and 1 parallel, divide by zero: no caller
  // builds such a matrix.
  void normalize();
};

#endif  // HOVERDRIFT_CORE_CMATRIX_H
