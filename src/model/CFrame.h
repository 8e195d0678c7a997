// The helicopter's cabin: a closed polygon mesh of 12 corners, six four-sided and two six-sided
// faces, camouflage-textured (texture table entry 2).
#ifndef HOVERDRIFT_MODEL_CFRAME_H
#define HOVERDRIFT_MODEL_CFRAME_H

#include "core/CShape.h"

class Frame : public Shape {
 public:
  GLfloat vertex[12][3];  // corners (x, y, z) in the frame's own coordinates
  GLint fourVface[6][4];  // four-sided faces, indices into vertex, counter-clockwise from outside
  GLint sixVface[2][6];   // the two side walls, likewise

  Frame();
  void draw(GLuint* texture) override;
  // Four-sided face i, 0 <= i <= 5. Not checked.
  void draw_facef(int i);
  // Six-sided face i, 0 <= i <= 1. Not checked.
  void draw_faces(int i);
};

#endif  // HOVERDRIFT_MODEL_CFRAME_H
