#include "support/SceneViews.h"

#include "app/project_main.h"
#include "support/AppState.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"

namespace testgl {

// clang-format off
const ViewCase kFixedViews[kFixedViewCount] = {
    // name            eye                   ref               fov    climb turn rotor  lit
    {"start",          {3, 3.5, 7},          {0, 0, 0},        50,    0,    0,   0,     false},
    {"lit",            {3, 3.5, 7},          {0, 0, 0},        50,    0,    0,   0,     true},
    // As a take-off leaves it: 81 climb steps of 0.05 for eye and helicopter, fov 50 + 81 * 0.2.
    {"flying",         {3, 7.55, 7},         {0, 4.05f, 0},    66.2f, 4.05, 0,   37,    false},
    {"flying_lit",     {3, 7.55, 7},         {0, 4.05f, 0},    66.2f, 4.05, -30, 200,   true},
    // At the ground's edge, looking back across it.
    {"edge",           {98, 2, 97},          {0, 0, 0},        50,    0,    0,   0,     false},
    {"edge_lit",       {-99, 1.5, -100},     {0, 0, 0},        50,    4,    45,  10,    true},
    // Low over the ground, looking along it: squares cross the near plane and the sides.
    {"low",            {-20, 0.2, 30},       {10, -1, -20},    70,    0,    0,   0,     false},
    {"low_wide",       {0, 0.05, 12},        {0, -0.5, 0},     150,   2,    0,   5,     true},
    // From high above, looking down: most of the ground in view, the far squares tiny.
    {"high",           {10, 90, 40},         {0, 0, 0},        60,    0,    0,   0,     false},
    // Outside the sky: the far plane cuts the ground.
    {"outside",        {130, 60, 120},       {0, 0, 0},        40,    0,    0,   0,     true},
    // Narrow view along a row of squares, far across the ground.
    {"narrow",         {0, 1, 95},           {0.5f, -1, -100}, 19,    0,    0,   0,     false},
};
// clang-format on

SceneView sceneView(const ViewCase& v) {
  return {v.name,
          {v.eye[0], v.eye[1], v.eye[2]},
          {v.ref[0], v.ref[1], v.ref[2]},
          v.fieldOfView,
          {0, v.climb, 0},
          v.turn,
          v.rotorSpin,
          v.lit,
          0};
}

void setUpScene(const SceneView& v) {
  resetState();
  // GL's own defaults for light 0, sent with the identity modelview resetState leaves.
  resetLight0();

  myWorld.resetWorld();
  apptest::placeCamera({v.eye[0], v.eye[1], v.eye[2]}, {v.ref[0], v.ref[1], v.ref[2]});
  Vx = 0;
  Vy = 1;
  Vz = 0;
  vangle = v.fieldOfView;
  dnear = 1;
  dfar = 180;
  myWorld.translate(v.move[0], v.move[1], v.move[2]);
  myWorld.modelRotate(1, v.turn);
  myWorld.animate(v.rotorSpin);
  if (v.lightTurn != 0) {
    myWorld.lightRotate(0, 1, 0, v.lightTurn);
  }
  if (v.lit) {
    myWorld.toggleLight();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  }
}

}  // namespace testgl
