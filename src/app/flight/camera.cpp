// The camera following the helicopter, for the keys, the drag and the animations.
#include "app/flight/camera.h"

#include "app/project_main.h"

void setReferenceToHelicopter() {
  const auto& m = myWorld.myHelicopter->MC.mat;
  xref = static_cast<GLfloat>(m[0][3]);
  yref = static_cast<GLfloat>(m[1][3]);
  zref = static_cast<GLfloat>(m[2][3]);
}

void moveEyeWithHelicopter(GLdouble tx, GLdouble ty, GLdouble tz) {
  GLdouble v[4] = {xeye, yeye, zeye, 0};
  myWorld.translateEye(v, tx, ty, tz);
  xeye = v[0];
  yeye = v[1];
  zeye = v[2];
}

void turnEyeAboutHelicopter(GLdouble theta, GLint axis) {
  // The fourth component comes back unchanged; only the point matters.
  GLdouble v[4] = {xeye, yeye, zeye, 1.0};
  myWorld.rotateEye(v, theta, axis);
  xeye = v[0];
  yeye = v[1];
  zeye = v[2];
}
