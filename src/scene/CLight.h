// The scene's one light, GL_LIGHT0, and its marker sphere. `position` alone says where the light
// shines from (w = 0: a direction, in the coordinates of the modelview matrix current at draw);
// MC alone says where the marker is drawn.
#ifndef HOVERDRIFT_SCENE_CLIGHT_H
#define HOVERDRIFT_SCENE_CLIGHT_H

#include "core/CShape.h"

class Light : public Shape {
 public:
  GLfloat P;            // intensity factor of the diffuse part
  GLfloat B;            // intensity factor of the ambient part
  GLfloat Ka[4];        // ambient colour, RGBA
  GLfloat Kd[4];        // diffuse colour, RGBA
  GLfloat position[4];  // handed to GL_POSITION as it stands

  Light();
  // Sets GL_LIGHT0's ambient (Ka * B), diffuse (Kd * P) and position in the caller's frame, then
  // draws the marker, a sphere of radius s, at MC. The texture table is not used.
  void draw(GLuint* texture) override;
};

#endif  // HOVERDRIFT_SCENE_CLIGHT_H
