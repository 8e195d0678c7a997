// The helicopter's tail fin: a tapered, swept-back closed mesh of 8 corners and 6 four-sided faces,
// camouflage-textured (texture table entry 2).
#ifndef HOVERDRIFT_MODEL_CRUDDER_H
#define HOVERDRIFT_MODEL_CRUDDER_H

#include "core/CShape.h"

class Rudder : public Shape {
 public:
  GLfloat vertex[8][3];  // corners (x, y, z) in the fin's own coordinates
  GLint face[6][4];      // faces, indices into vertex, counter-clockwise from outside

  Rudder();
  void draw(GLuint* texture) override;
  // Face i, 0 <= i <= 5. Not checked.
  void draw_face(int i);
};

#endif  // HOVERDRIFT_MODEL_CRUDDER_H
