// Helpers for the tests of the program's own code: putting its globals back to a known state,
// reading where the helicopter, its rotors and the camera are, and comparing such points.
#ifndef HOVERDRIFT_TESTS_SUPPORT_APPSTATE_H
#define HOVERDRIFT_TESTS_SUPPORT_APPSTATE_H

#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "app/CNoticeBoard.h"
#include "app/flight/CDemoFlight.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/animations.h"
#include "app/flight/steps.h"
#include "app/input/menu.h"
#include "app/overlay/helppanel.h"
#include "app/project_main.h"

namespace apptest {

constexpr double kPi = 3.14159265358979323846;

struct Vec3 {
  double x, y, z;
};

inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3 operator*(double s, Vec3 v) {
  return {s * v.x, s * v.y, s * v.z};
}

// Expects `a` within `tol` of `b` in each coordinate, naming `what` and the coordinate if not.
inline void expectNear(Vec3 a, Vec3 b, double tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what << " x";
  EXPECT_NEAR(a.y, b.y, tol) << what << " y";
  EXPECT_NEAR(a.z, b.z, tol) << what << " z";
}

inline Vec3 helicopterPosition() {
  const auto& m = myWorld.myHelicopter->MC.mat;
  return {m[0][3], m[1][3], m[2][3]};
}

inline Vec3 eye() {
  return {xeye, yeye, zeye};
}

inline Vec3 reference() {
  return {xref, yref, zref};
}

// The camera's eye at `at`, looking at `lookingAt` (kept in single precision, as the program
// keeps its reference point).
inline void placeCamera(Vec3 at, Vec3 lookingAt) {
  xeye = at.x;
  yeye = at.y;
  zeye = at.z;
  xref = static_cast<GLfloat>(lookingAt.x);
  yref = static_cast<GLfloat>(lookingAt.y);
  zref = static_cast<GLfloat>(lookingAt.z);
}

// The helicopter's nose (its own +z axis) in world coordinates.
inline Vec3 nose() {
  const auto& m = myWorld.myHelicopter->MC.mat;
  return {m[0][2], m[1][2], m[2][2]};
}

// Heading of a horizontal direction in degrees, 0 along +z and growing towards +x.
inline double headingDegrees(Vec3 v) {
  return std::atan2(v.x, v.z) * 180.0 / kPi;
}

// The angle in degrees by which the orientation `after` is turned from `before`: the rotation
// angle of before^T * after, from its trace.
inline double turnDegrees(const Matrix& before, const Matrix& after) {
  double trace = 0;
  for (int i = 0; i < 3; i++) {
    for (int k = 0; k < 3; k++) {
      trace += before.mat[k][i] * after.mat[k][i];
    }
  }
  const double c = std::max(-1.0, std::min(1.0, (trace - 1) / 2));
  return std::acos(c) * 180.0 / kPi;
}

// Flying with the helicopter moved by `p` from where it stands, as after a take-off from the
// start (height 4), and the eye (3, 3, 7) from it, behind and above. The reference point is left
// as it is.
inline void flyAt(Vec3 p) {
  myWorld.translate(p.x, p.y, p.z);
  flight = true;
  height = 4;
  xeye = p.x + 3;
  yeye = p.y + 3;
  zeye = p.z + 7;
}

// The same in the flying animation, and the camera's reference point at `p`: on the helicopter,
// when it stood at the start.
inline void flyAtWithCameraOn(Vec3 p) {
  flyAt(p);
  setAnimation(flyingAnimation);
  xref = static_cast<GLfloat>(p.x);
  yref = static_cast<GLfloat>(p.y);
  zref = static_cast<GLfloat>(p.z);
}

// The arrows held now and for how many steps, with the modifiers, as a test's message says it:
// "UP 45 steps, LEFT 3 steps, modifiers 1", or "no arrow held".
inline std::string heldArrows() {
  const HeldKeys& keys = heldKeys();
  std::string text;
  for (const auto& [key, name] : {std::pair<int, const char*>{GLUT_KEY_UP, "UP"},
                                  {GLUT_KEY_DOWN, "DOWN"},
                                  {GLUT_KEY_LEFT, "LEFT"},
                                  {GLUT_KEY_RIGHT, "RIGHT"}}) {
    if (keys.down(key)) {
      text += std::string(text.empty() ? "" : ", ") + name + " " +
              std::to_string(keys.heldSteps(key)) + " steps";
    }
  }
  return (text.empty() ? std::string("no arrow held") : text) + ", modifiers " +
         std::to_string(keys.modifiers());
}

// Runs `step` until `reached` holds, `most` times at most: a state that a test waits for and
// that never comes fails the test, saying what it waited for (`what`), instead of holding it
// until its time limit. Answers whether it came.
inline bool stepUntil(const std::function<bool()>& reached, const std::function<void()>& step,
                      int most, const std::string& what) {
  for (int i = 0; !reached(); i++) {
    if (i == most) {
      ADD_FAILURE() << "waited in vain for " << what << ": not there after " << most << " steps";
      return false;
    }
    step();
  }
  return true;
}

// The spin-up of a take-off from rest takes some 250 steps (the rotor from 0.05 to 0.6 degrees a
// millisecond, a hundredth faster each step); one that has not ended in this many never will.
constexpr int kMostSpinUpSteps = 2500;

// The shell as a menu Reset leaves it, plus what Reset does not touch: the rotor speed and height
// of a fresh start, no drag in progress, no arrow held and no demo flight.
// The help panel of the program's table of controls, drawn as the frame draws it.
inline void drawControlsPanel() {
  drawHelpPanel(controls());
}

inline void resetApp() {
  setPaused(false);
  NoticeBoard::clear();
  demoFlight().stop();
  heldKeys().releaseAll();
  mainMenu(kMenuReset);
  helispeed = kTakeOffStartSpeed;
  height = 0;
  moving = 0;
  xBegin = yBegin = 0;
}

}  // namespace apptest

#endif  // HOVERDRIFT_TESTS_SUPPORT_APPSTATE_H
