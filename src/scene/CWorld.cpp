/*
 * Changes the scene between frames: steps and turns the helicopter, spins its rotors, shifts the
 * light, and saves or restores the whole as a State. Positions are read from column 3 of the
 * helicopter's transform, and its own axes from columns 0 to 2. translateEye and rotateEye work on
 * the caller's vector and leave the stored eye alone, so a caller that wants the copy to agree
 * passes the result to updateEye. Of the functions here, switchLighting is the one that sets GL's
 * lighting switches.
 */
#include "scene/CWorld.h"

#include <cmath>

namespace {
// Where the eye copy stands after construction and reset.
constexpr GLdouble kEyeStart[3] = {3.0, 3.0, 7.0};
// The light's marker above the origin after construction; a reset puts it beside the helicopter.
constexpr GLdouble kLightMarkerStart[3] = {0, 40, 0};
constexpr GLdouble kLightMarkerAfterReset[3] = {2.5, 2.5, 2.5};

// The eye turns by this fraction of the angle it is asked for.
constexpr GLdouble kEyeTurnFactor = 0.7;
}  // namespace

World::World()
    : myHelicopter(new Helicopter),
      myLight(new Light),
      xeye(kEyeStart[0]),
      yeye(kEyeStart[1]),
      zeye(kEyeStart[2]),
      xref(0),
      yref(0),
      zref(0),
      lightsOn(0),
      textures{0} {
  myLight->translate(kLightMarkerStart[0], kLightMarkerStart[1], kLightMarkerStart[2]);
}

// The old helicopter and light are destroyed here, so pointers or references taken from them
// earlier must not be used afterwards. GL's own lighting switches are not touched.
void World::resetWorld() {
  myHelicopter.reset(new Helicopter);
  myLight.reset(new Light);
  xeye = kEyeStart[0];
  yeye = kEyeStart[1];
  zeye = kEyeStart[2];
  xref = yref = zref = 0;
  lightsOn = 0;
  myLight->translate(kLightMarkerAfterReset[0], kLightMarkerAfterReset[1],
                     kLightMarkerAfterReset[2]);
}

bool World::moveHelicopter(GLdouble tx, GLdouble ty, GLdouble tz) {
  myHelicopter->move(tx, ty, tz);
  const auto& m = myHelicopter->MC.mat;
  const GLdouble hx = m[0][3], hy = m[1][3], hz = m[2][3];
  const GLfloat val = static_cast<GLfloat>(std::sqrt(hx * hx + hz * hz));
  // The step has already been made, so this tests where it ended. At x = z = 60 the distance is
  // about 84.9 and the step stands; at x = z = 61 it is about 86.3 and the step is undone.
  if (val >= kMaxHorizontalDistance || hy > World::kMaxHeight || hy < World::kMinHeight) {
    // The orientation did not change, so the reverse step takes it back.
    myHelicopter->move(-tx, -ty, -tz);
    return false;
  }
  return true;
}

void World::translate(GLdouble nx, GLdouble ny, GLdouble nz) {
  myHelicopter->translate(nx, ny, nz);
}

void World::modelRotate(GLint axis, GLdouble angle) {
  // Column `axis` of the transform is that axis of the helicopter in world coordinates. An axis of
  // 3 would pick the position instead, so callers must keep to 0, 1 or 2.
  const auto& m = myHelicopter->MC.mat;
  myHelicopter->rotate_mc(m[0][axis], m[1][axis], m[2][axis], angle);
}

void World::animate(GLdouble angle) {
  // Both axes are in the helicopter's frame, so the rotors spin right whatever its heading.
  myHelicopter->mainRotor->rotate_mc(0, 1, 0, angle);
  myHelicopter->tailRotor->rotate_mc(1, 0, 0, angle);
}

void World::translateEye(GLdouble* v, GLdouble tx, GLdouble ty, GLdouble tz) {
  // With a fourth component of 0 the helicopter's position drops out of the product, leaving the
  // step turned into world directions.
  GLdouble t[4] = {tx, ty, tz, 0};
  myHelicopter->MC.multiply_vector(t);
  v[0] += t[0];
  v[1] += t[1];
  v[2] += t[2];
}

void World::rotateEye(GLdouble* v, GLdouble theta, GLint axis) {
  const auto& h = myHelicopter->MC.mat;
  // The helicopter is made the origin for the turn and its position is added back afterwards. A
  // theta of 10 turns the point by 7 degrees.
  v[0] -= h[0][3];
  v[1] -= h[1][3];
  v[2] -= h[2][3];
  Matrix m;
  const GLdouble angle = theta * kEyeTurnFactor;
  if (axis == 0) {
    m.rotate(1, 0, 0, angle);
  } else if (axis == 1) {
    m.rotate(0, 1, 0, angle);
  } else if (axis == 2) {
    m.rotate(0, 0, 1, angle);
  }
  m.multiply_vector(v);
  v[0] += h[0][3];
  v[1] += h[1][3];
  v[2] += h[2][3];
}

void World::updateEye(GLdouble x, GLdouble y, GLdouble z) {
  xeye = x;
  yeye = y;
  zeye = z;
}

void World::updateRef(GLfloat x, GLfloat y, GLfloat z) {
  xref = x;
  yref = y;
  zref = z;
}

void World::rotate(GLdouble rx, GLdouble ry, GLdouble rz, GLdouble angle) {
  myHelicopter->rotate_origin(rx, ry, rz, angle);
}

void World::modelScale(GLdouble s) {
  myHelicopter->scale_change(s);
}

void World::lightRotate(GLdouble rx, GLdouble ry, GLdouble rz, GLdouble angle) {
  Matrix m;
  m.rotate(rx, ry, rz, angle);
  // The position and the marker get the same turn, so the marker stays with the light. The
  // position's fourth component is left as it was.
  GLfloat* p = myLight->position;
  GLdouble v[4] = {p[0], p[1], p[2], 1.0};
  m.multiply_vector(v);
  p[0] = static_cast<GLfloat>(v[0]);
  p[1] = static_cast<GLfloat>(v[1]);
  p[2] = static_cast<GLfloat>(v[2]);
  myLight->rotate_origin(rx, ry, rz, angle);
}

void World::lightTranslate(GLdouble nx, GLdouble ny, GLdouble nz) {
  GLfloat* p = myLight->position;
  p[0] = static_cast<GLfloat>(p[0] + nx);
  p[1] = static_cast<GLfloat>(p[1] + ny);
  p[2] = static_cast<GLfloat>(p[2] + nz);
  myLight->translate(nx, ny, nz);
}

// Values are added without clamping, so repeated calls can take them below 0 or above 1. Other
// types change nothing.
void World::lightValueUpdate(GLint type, GLfloat val) {
  Light& light = *myLight;
  switch (type) {
    case 1:
      for (int i = 0; i < 3; i++) {
        light.Ka[i] += val;
      }
      break;
    case 2:
      light.B += val;
      break;
    case 3:
      for (int i = 0; i < 3; i++) {
        light.Kd[i] += val;
      }
      break;
    case 4:
      light.P += val;
      break;
    default:
      break;
  }
}

void World::toggleLight() {
  lightsOn = (lightsOn == 1) ? 0 : 1;
}

void World::switchLighting(bool on) {
  if ((lightsOn == 1) != on) {
    toggleLight();
  }
  // GL is set even when the flag already agrees: after resetWorld has cleared lightsOn, a call
  // with false still turns GL's lighting off.
  if (on) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  } else {
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
  }
}

World::State World::state() const {
  State s;
  s.helicopter = myHelicopter->MC;
  s.mainRotor = myHelicopter->mainRotor->MC;
  s.tailRotor = myHelicopter->tailRotor->MC;
  s.lightMarker = myLight->MC;
  for (int i = 0; i < 4; i++) {
    s.lightPosition[i] = myLight->position[i];
  }
  s.eye[0] = xeye;
  s.eye[1] = yeye;
  s.eye[2] = zeye;
  s.ref[0] = xref;
  s.ref[1] = yref;
  s.ref[2] = zref;
  s.lightsOn = lightsOn;
  return s;
}

// Writes into the present helicopter and light instead of replacing them. The colours and factors
// that lightValueUpdate changes are not in State, so they keep their current values.
void World::restoreState(const State& s) {
  myHelicopter->MC = s.helicopter;
  myHelicopter->mainRotor->MC = s.mainRotor;
  myHelicopter->tailRotor->MC = s.tailRotor;
  myLight->MC = s.lightMarker;
  for (int i = 0; i < 4; i++) {
    myLight->position[i] = s.lightPosition[i];
  }
  updateEye(s.eye[0], s.eye[1], s.eye[2]);
  updateRef(s.ref[0], s.ref[1], s.ref[2]);
}

World::Position World::helicopterPosition() const {
  const auto& m = myHelicopter->MC.mat;
  return {m[0][3], m[1][3], m[2][3]};
}
