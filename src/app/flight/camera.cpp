// The camera following the helicopter, for the keys, the drag, the animations and Reset.
#include "app/flight/camera.h"

#include "app/project_main.h"

namespace {

// The zoom keys keep the field of view within 19..160 degrees; nothing else clamps it.
void clampFieldOfView() {
  if (vangle < kMinFieldOfView) {
    vangle = kMinFieldOfView;
  } else if (vangle > kMaxFieldOfView) {
    vangle = kMaxFieldOfView;
  }
}

}  // namespace

void setReferenceToHelicopter() {
  const World::Position p = myWorld.helicopterPosition();
  xref = static_cast<GLfloat>(p.x);
  yref = static_cast<GLfloat>(p.y);
  zref = static_cast<GLfloat>(p.z);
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

void orbitEye(GLdouble thetax, GLdouble thetay) {
  // Vertical pointer motion turns the eye about the line through the helicopter parallel to the
  // world x axis, then horizontal motion about the vertical one. The eye never goes underground.
  turnEyeAboutHelicopter(thetay * kDragTurnRequest, 0);
  if (yeye < kLowestEyeHeight) {
    yeye = kLowestEyeHeight;
  }
  myWorld.updateEye(xeye, yeye, zeye);

  turnEyeAboutHelicopter(thetax * kDragTurnRequest, 1);
  if (yeye < kLowestEyeHeight) {
    yeye = kLowestEyeHeight;
  }
  myWorld.updateEye(xeye, yeye, zeye);
}

void moveTarget(GLint axis, GLfloat distance) {
  if (axis == 0) {
    xref += distance;
  } else if (axis == 2) {
    zref += distance;
  }
}

void zoom(GLfloat degrees) {
  vangle = vangle + degrees;
  clampFieldOfView();
}

void widenView(GLdouble degrees) {
  // In double, then back to the float the field of view is kept in.
  vangle = vangle + degrees;
}

void resetCamera() {
  xeye = kResetEye[0];
  yeye = kResetEye[1];
  zeye = kResetEye[2];
  xref = yref = zref = 0;
  Vx = 0;
  Vy = 1;
  Vz = 0;
  vangle = kResetFieldOfView;
  dnear = kResetNear;
  dfar = kResetFar;
}

CameraPlace cameraPlace() {
  return {{xeye, yeye, zeye}, {xref, yref, zref}, {Vx, Vy, Vz}, vangle, dnear, dfar};
}

void setCameraPlace(const CameraPlace& place) {
  xeye = place.eye[0];
  yeye = place.eye[1];
  zeye = place.eye[2];
  xref = place.reference[0];
  yref = place.reference[1];
  zref = place.reference[2];
  Vx = place.up[0];
  Vy = place.up[1];
  Vz = place.up[2];
  vangle = place.fieldOfView;
  dnear = place.nearPlane;
  dfar = place.farPlane;
}
