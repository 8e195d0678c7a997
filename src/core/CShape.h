// The base of every drawable part: its own transform MC and uniform draw scale s.
//
// MC maps the shape's own coordinates into its parent's (the coordinates in force when its draw is
// called). Its position is column 3 of MC, its own axes columns 0..2, which every operation keeps
// orthonormal. The size lives in s, never in MC. Rotation sense as in CMatrix.h.
#ifndef HOVERDRIFT_CORE_CSHAPE_H
#define HOVERDRIFT_CORE_CSHAPE_H

#include <GL/gl.h>

#include "core/CMatrix.h"

class Shape {
 public:
  Matrix MC;   // own coordinates -> parent's
  GLdouble s;  // uniform scale applied after MC when drawing

  Shape();
  virtual ~Shape() = default;

  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  // Moves the position by (tx, ty, tz) along the parent's axes.
  void translate(GLdouble tx, GLdouble ty, GLdouble tz);
  // Moves the position by tx, ty, tz along the shape's own x, y and z axes.
  void move(GLdouble tx, GLdouble ty, GLdouble tz);
  // Turns the shape in place about the direction (rx, ry, rz), given in the parent's coordinates,
  // through its own position. Position unchanged.
  void rotate_mc(double rx, double ry, double rz, double angle);
  // Carries the position round the axis (rx, ry, rz) through the parent's origin. Orientation
  // unchanged.
  void rotate_origin(GLdouble rx, GLdouble ry, GLdouble rz, GLdouble angle);
  // s += x: it adds, it does not multiply.
  void scale_change(GLdouble x);
  // Multiplies OpenGL's current matrix by MC. OpenGL always receives the bottom row (0, 0, 0, 1).
  void ctm_multiply();

  // Draws the part and its own parts. `texture` is the application's texture table.
  virtual void draw(GLuint* texture) = 0;

 protected:
  // The frame every part draws in: pushes the matrix, multiplies by MC and scales by s on
  // construction, pops on destruction. Everything drawn while it lives is in the part's own
  // scaled coordinates.
  class DrawScope {
   public:
    explicit DrawScope(Shape& shape);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
  };
};

#endif  // HOVERDRIFT_CORE_CSHAPE_H
