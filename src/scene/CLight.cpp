#include "scene/CLight.h"

#include <GL/glut.h>

namespace {
// Marker sphere: radius 1 before the light's own scale, 12 slices and stacks.
constexpr GLdouble kMarkerRadius = 1.0;
constexpr GLint kMarkerSlices = 12;
constexpr GLint kMarkerStacks = 12;
}  // namespace

Light::Light() : P(0.8f), B(0.3f), Ka{1, 1, 1, 1}, Kd{1, 1, 1, 1}, position{2.5f, 2.5f, 2.5f, 0} {
  scale_change(-0.8);  // the marker is drawn at a fifth of its size
}

void Light::draw(GLuint* /*texture*/) {
  glColor3f(1, 1, 1);
  const GLfloat temp1[4] = {Ka[0] * B, Ka[1] * B, Ka[2] * B, Ka[3] * B};
  const GLfloat temp2[4] = {Kd[0] * P, Kd[1] * P, Kd[2] * P, Kd[3] * P};
  glLightfv(GL_LIGHT0, GL_AMBIENT, temp1);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, temp2);
  // Before the marker's own transform: the position is taken in the caller's frame (the camera's).
  glLightfv(GL_LIGHT0, GL_POSITION, position);

  DrawScope scope(*this);
  glutSolidSphere(kMarkerRadius, kMarkerSlices, kMarkerStacks);
}
