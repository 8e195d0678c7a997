// World: construction and reset, the flight limits, turning, carrying and orbiting the eye, the
// rotor spin, and the light operations as far as the values they hand to GL_LIGHT0.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "scene/CWorld.h"
#include "support/GlTestWindow.h"

namespace {

constexpr double kTol = 1e-6;
// Light values are single precision and pass through GL.
constexpr float kLightTol = 1e-5f;

struct Vec3 {
  double x, y, z;
};

Vec3 positionOf(const Shape& s) {
  return {s.MC.mat[0][3], s.MC.mat[1][3], s.MC.mat[2][3]};
}

void expectAt(const Shape& s, Vec3 p, double tol = kTol) {
  const Vec3 at = positionOf(s);
  EXPECT_NEAR(at.x, p.x, tol);
  EXPECT_NEAR(at.y, p.y, tol);
  EXPECT_NEAR(at.z, p.z, tol);
}

void expectSameMatrix(const Matrix& a, const Matrix& b, double tol = kTol) {
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_NEAR(a.mat[i][j], b.mat[i][j], tol) << "element " << i << ", " << j;
    }
  }
}

void expectIdentityOrientation(const Shape& s) {
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      EXPECT_NEAR(s.MC.mat[i][j], i == j ? 1.0 : 0.0, kTol) << "element " << i << ", " << j;
    }
  }
}

// GL_LIGHT0's ambient and diffuse after the light's draw, under an identity modelview.
struct LightColours {
  GLfloat ambient[4];
  GLfloat diffuse[4];
};

LightColours drawnLight(World& w) {
  testgl::resetState();
  w.myLight->draw(nullptr);
  LightColours c{};
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, c.ambient);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, c.diffuse);
  return c;
}

void expectRgba(const GLfloat* got, const float (&want)[4], const char* what) {
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(got[i], want[i], kLightTol) << what << " component " << i;
  }
}

// The world's copy of the camera as construction and reset leave it: the eye at (3, 3, 7).
void expectStartEye(const World& w) {
  EXPECT_EQ(w.xeye, 3.0);
  EXPECT_EQ(w.yeye, 3.0);
  EXPECT_EQ(w.zeye, 7.0);
}

// The same, and the reference point at the origin.
void expectStartCamera(const World& w) {
  expectStartEye(w);
  EXPECT_EQ(w.xref, 0.0f);
  EXPECT_EQ(w.yref, 0.0f);
  EXPECT_EQ(w.zref, 0.0f);
}

// A world whose helicopter hangs at `at` with its constructed heading, moved there without limits.
void placeHelicopter(World& w, Vec3 at) {
  w.translate(at.x, at.y, at.z);
}

TEST(WorldTest, FreshWorld) {
  World w;
  ASSERT_NE(w.myHelicopter, nullptr);
  ASSERT_NE(w.myLight, nullptr);
  expectAt(*w.myHelicopter, {0, 0, 0});
  expectIdentityOrientation(*w.myHelicopter);
  expectAt(*w.myLight, {0, 40, 0});
  EXPECT_EQ(w.lightsOn, 0);
  expectStartCamera(w);
}

TEST(WorldTest, ResetGivesFreshHelicopterAndLightBesideIt) {
  World w;
  // Disturb everything a reset has to put back.
  placeHelicopter(w, {10, 5, -3});
  w.modelRotate(1, 37);
  w.animate(123);
  w.toggleLight();
  w.lightValueUpdate(2, 0.5f);
  w.lightTranslate(1, 2, 3);
  w.updateEye(9, 9, 9);
  w.updateRef(1, 2, 3);

  w.resetWorld();

  const Helicopter fresh;
  expectAt(*w.myHelicopter, {0, 0, 0});
  expectIdentityOrientation(*w.myHelicopter);
  expectSameMatrix(w.myHelicopter->mainRotor->MC, fresh.mainRotor->MC);
  expectSameMatrix(w.myHelicopter->tailRotor->MC, fresh.tailRotor->MC);
  // Not (0, 40, 0) as after construction.
  expectAt(*w.myLight, {2.5, 2.5, 2.5});
  expectIdentityOrientation(*w.myLight);
  EXPECT_EQ(w.myLight->B, 0.3f);
  const float lightPosition[4] = {2.5f, 2.5f, 2.5f, 0};
  expectRgba(w.myLight->position, lightPosition, "position");
  EXPECT_EQ(w.lightsOn, 0);
  expectStartCamera(w);
}

TEST(WorldTest, ManyResetsKeepOneHelicopterAndOneLight) {
  // Under the sanitizer build this is also the leak check of the replaced parts.
  World w;
  for (int i = 0; i < 200; i++) {
    placeHelicopter(w, {1, 2, 3});
    w.resetWorld();
  }
  expectAt(*w.myHelicopter, {0, 0, 0});
  expectAt(*w.myLight, {2.5, 2.5, 2.5});
}

struct MoveCase {
  const char* name;
  Vec3 start;     // placed there with translate, no limits
  GLdouble turn;  // modelRotate(1, turn) before the step
  Vec3 step;      // along the helicopter's own axes
  bool accepted;
  Vec3 end;
};

const MoveCase kMoveCases[] = {
    {"height 0 is below the floor", {0, 0, 0}, 0, {0, 0, 1}, false, {0, 0, 0}},
    {"forward along +z", {0, 4, 0}, 0, {0, 0, 1}, true, {0, 4, 1}},
    {"sideways to +x", {0, 4, 0}, 0, {1, 0, 0}, true, {1, 4, 0}},
    {"climb to 11 is refused", {0, 4, 0}, 0, {0, 7, 0}, false, {0, 4, 0}},
    {"climb to exactly 10 is allowed", {0, 4, 0}, 0, {0, 6, 0}, true, {0, 10, 0}},
    {"descend to exactly 1 is allowed", {0, 4, 0}, 0, {0, -3, 0}, true, {0, 1, 0}},
    {"descend to 0.5 is refused", {0, 4, 0}, 0, {0, -3.5, 0}, false, {0, 4, 0}},
    {"ending exactly 86 out is refused", {0, 4, 85}, 0, {0, 0, 1}, false, {0, 4, 85}},
    {"ending 85.9 out is accepted", {0, 4, 84.9}, 0, {0, 0, 1}, true, {0, 4, 85.9}},
    {"86 out diagonally is refused", {51.6, 4, 67.8}, 0, {0, 0, 1}, false, {51.6, 4, 67.8}},
    // The distance is rounded to single precision before the comparison.
    {"just under 86 rounds to 86", {0, 4, 85}, 0, {0, 0, 1 - 1e-6}, false, {0, 4, 85}},
    {"86 - 1e-5 stays below 86", {0, 4, 85}, 0, {0, 0, 1 - 1e-5}, true, {0, 4, 86 - 1e-5}},
    {"turned 90: forward goes to -x", {0, 4, 0}, 90, {0, 0, 1}, true, {-1, 4, 0}},
    {"turned -90: forward goes to +x", {0, 4, 0}, -90, {0, 0, 1}, true, {1, 4, 0}},
    {"turned 90: refused step leaves it", {0, 4, 0}, 90, {0, 0, 90}, false, {0, 4, 0}},
};

class MoveHelicopterTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveHelicopterTest, KeepsInsideTheFlightLimits) {
  const MoveCase& c = GetParam();
  World w;
  placeHelicopter(w, c.start);
  if (c.turn != 0) {
    w.modelRotate(1, c.turn);
  }
  const Matrix before = w.myHelicopter->MC;

  EXPECT_EQ(w.moveHelicopter(c.step.x, c.step.y, c.step.z), c.accepted);
  // A refused step is taken back exactly; an accepted one after a turn carries the rounding of
  // the turn (cos of the single-precision quarter turn is 7.5e-8, not 0).
  expectAt(*w.myHelicopter, c.end, c.accepted ? 1e-6 : 1e-9);
  // Moves never turn it.
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      EXPECT_NEAR(w.myHelicopter->MC.mat[i][j], before.mat[i][j], 1e-12);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveHelicopterTest, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& test) {
                           std::string name;
                           for (const char* p = test.param.name; *p != '\0'; p++) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(WorldTest, TranslateHasNoFlightLimits) {
  World w;
  w.translate(0, 0.05, 0);
  expectAt(*w.myHelicopter, {0, 0.05, 0});
  w.translate(200, 20, 0);
  expectAt(*w.myHelicopter, {200, 20.05, 0});
}

TEST(WorldTest, ModelRotateTurnsInPlaceAboutOwnAxis) {
  World w;
  placeHelicopter(w, {3, 4, 5});
  w.modelRotate(1, 90);
  expectAt(*w.myHelicopter, {3, 4, 5});
  // The nose (own z axis) turns from +z to -x; the up axis stays.
  const auto& m = w.myHelicopter->MC.mat;
  EXPECT_NEAR(m[0][2], -1, kTol);
  EXPECT_NEAR(m[2][2], 0, kTol);
  EXPECT_NEAR(m[1][1], 1, kTol);
  // A second turn is about the helicopter's own (still vertical) axis: back to the start.
  w.modelRotate(1, -90);
  expectIdentityOrientation(*w.myHelicopter);
}

TEST(WorldTest, ModelRotateKeepsTheAxisItTurnsAbout) {
  // Tilted first, so the helicopter's own axes are not the world's.
  for (GLint axis = 0; axis < 3; axis++) {
    SCOPED_TRACE(testing::Message() << "axis " << axis);
    World w;
    w.modelRotate(0, 30);
    w.modelRotate(2, 20);
    const Matrix before = w.myHelicopter->MC;
    w.modelRotate(axis, 45);
    double moved = 0;
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(w.myHelicopter->MC.mat[i][axis], before.mat[i][axis], kTol);
      moved += std::fabs(w.myHelicopter->MC.mat[i][(axis + 1) % 3] - before.mat[i][(axis + 1) % 3]);
    }
    EXPECT_GT(moved, 0.5);
  }
}

struct EyeStepCase {
  const char* name;
  Vec3 helicopterAt;
  GLdouble turn;
  Vec3 step;
  Vec3 end;  // from the eye (3, 3.5, 7)
};

const EyeStepCase kEyeStepCases[] = {
    {"forward, helicopter at the origin", {0, 0, 0}, 0, {0, 0, 1}, {3, 3.5, 8}},
    {"forward, helicopter elsewhere", {10, 4, -20}, 0, {0, 0, 1}, {3, 3.5, 8}},
    {"forward after a quarter turn", {0, 4, 0}, 90, {0, 0, 1}, {2, 3.5, 7}},
    {"climb", {0, 4, 0}, 45, {0, 0.05, 0}, {3, 3.55, 7}},
};

TEST(WorldTest, TranslateEyeMovesThePointAsTheHelicopterWouldMove) {
  for (const EyeStepCase& c : kEyeStepCases) {
    SCOPED_TRACE(c.name);
    World w;
    placeHelicopter(w, c.helicopterAt);
    if (c.turn != 0) {
      w.modelRotate(1, c.turn);
    }
    GLdouble v[4] = {3, 3.5, 7, 42};  // the fourth component is not the operation's
    w.translateEye(v, c.step.x, c.step.y, c.step.z);
    EXPECT_NEAR(v[0], c.end.x, kTol);
    EXPECT_NEAR(v[1], c.end.y, kTol);
    EXPECT_NEAR(v[2], c.end.z, kTol);
    EXPECT_EQ(v[3], 42);
  }
}

TEST(WorldTest, TranslateEyeFollowsAcceptedMove) {
  World w;
  placeHelicopter(w, {0, 4, 0});
  w.modelRotate(1, -30);
  const Vec3 before = positionOf(*w.myHelicopter);
  ASSERT_TRUE(w.moveHelicopter(0.3, 0.2, 1));
  const Vec3 after = positionOf(*w.myHelicopter);
  GLdouble v[4] = {3, 3.5, 7, 1};
  w.translateEye(v, 0.3, 0.2, 1);
  EXPECT_NEAR(v[0] - 3, after.x - before.x, kTol);
  EXPECT_NEAR(v[1] - 3.5, after.y - before.y, kTol);
  EXPECT_NEAR(v[2] - 7, after.z - before.z, kTol);
}

struct OrbitCase {
  const char* name;
  Vec3 helicopterAt;
  GLdouble v[4];
  GLdouble theta;
  GLint axis;
  GLdouble want[4];
  double tol;
};

// sin(2.8 degrees) * 5 = 0.24422, cos(2.8 degrees) * 5 = 4.99403; 7 degrees for theta 10.
const OrbitCase kOrbitCases[] = {
    {"vertical axis, -4", {0, 0, 0}, {0, 0, 5, 1}, -4, 1, {0.2442, 0, 4.9940, 1}, 1e-4},
    {"vertical axis about the helicopter",
     {1, 4, 2},
     {1, 4, 7, 1},
     -4,
     1,
     {1.2442, 4, 6.9940, 1},
     1e-4},
    // A positive turn about x raises a point on the +z side.
    {"x axis, 10", {0, 0, 0}, {0, 0, 5, 1}, 10, 0, {0, 0.6093, 4.9627, 1}, 1e-4},
    {"z axis, 10", {0, 0, 0}, {5, 0, 0, 1}, 10, 2, {4.9627, -0.6093, 0, 1}, 1e-4},
    {"theta 0", {1, 4, 2}, {3, 3.5, 7, 1}, 0, 1, {3, 3.5, 7, 1}, 1e-12},
    {"axis 3 turns nothing", {1, 4, 2}, {3, 3.5, 7, 1}, 45, 3, {3, 3.5, 7, 1}, 1e-12},
    {"axis -1 turns nothing", {1, 4, 2}, {3, 3.5, 7, 1}, 45, -1, {3, 3.5, 7, 1}, 1e-12},
};

TEST(WorldTest, RotateEyeTurnsAboutLineThroughHelicopter) {
  for (const OrbitCase& c : kOrbitCases) {
    SCOPED_TRACE(c.name);
    World w;
    placeHelicopter(w, c.helicopterAt);
    GLdouble v[4] = {c.v[0], c.v[1], c.v[2], c.v[3]};
    w.rotateEye(v, c.theta, c.axis);
    for (int i = 0; i < 4; i++) {
      EXPECT_NEAR(v[i], c.want[i], c.tol) << "component " << i;
    }
    expectAt(*w.myHelicopter, c.helicopterAt);
  }
}

TEST(WorldTest, RotateEyeLeavesTheWorldsEyeCopy) {
  World w;
  GLdouble v[4] = {3, 3.5, 7, 1};
  w.rotateEye(v, 20, 1);
  expectStartEye(w);
}

TEST(WorldTest, AnimateFullTurnBringsRotorsBack) {
  World w;
  placeHelicopter(w, {2, 5, 1});
  w.modelRotate(1, 30);
  const Matrix mainBefore = w.myHelicopter->mainRotor->MC;
  const Matrix tailBefore = w.myHelicopter->tailRotor->MC;

  w.animate(90);
  // A quarter turn really turns them, about their hubs.
  EXPECT_GT(std::fabs(w.myHelicopter->mainRotor->MC.mat[0][0] - mainBefore.mat[0][0]), 0.5);
  EXPECT_GT(std::fabs(w.myHelicopter->tailRotor->MC.mat[0][0] - tailBefore.mat[0][0]) +
                std::fabs(w.myHelicopter->tailRotor->MC.mat[2][0] - tailBefore.mat[2][0]),
            0.5);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(w.myHelicopter->mainRotor->MC.mat[i][3], mainBefore.mat[i][3]);
    EXPECT_EQ(w.myHelicopter->tailRotor->MC.mat[i][3], tailBefore.mat[i][3]);
    // The main rotor keeps its hub axis (own y), the tail rotor its hub axis along +x.
    EXPECT_NEAR(w.myHelicopter->mainRotor->MC.mat[i][1], mainBefore.mat[i][1], kTol);
    EXPECT_NEAR(w.myHelicopter->tailRotor->MC.mat[i][1], tailBefore.mat[i][1], kTol);
  }

  w.animate(270);
  expectSameMatrix(w.myHelicopter->mainRotor->MC, mainBefore, 1e-5);
  expectSameMatrix(w.myHelicopter->tailRotor->MC, tailBefore, 1e-5);
  // Spinning the rotors does not move the aircraft.
  expectAt(*w.myHelicopter, {2, 5, 1});
}

TEST(WorldTest, ToggleLight) {
  const struct { GLint before, after; } cases[] = {{0, 1}, {1, 0}, {7, 1}, {-1, 1}};
  for (const auto& c : cases) {
    World w;
    w.lightsOn = c.before;
    w.toggleLight();
    EXPECT_EQ(w.lightsOn, c.after) << "from " << c.before;
  }
}

struct LightValueCase {
  GLint type;
  GLfloat val;
  float ambient[4];  // handed to GL at the next draw
  float diffuse[4];
};

const LightValueCase kLightValueCases[] = {
    {2, 0.1f, {0.4f, 0.4f, 0.4f, 0.4f}, {0.8f, 0.8f, 0.8f, 0.8f}},
    // Nothing is clamped: the negative ambient reaches GL as it is.
    {1, -2, {-0.3f, -0.3f, -0.3f, 0.3f}, {0.8f, 0.8f, 0.8f, 0.8f}},
    {3, 0.5f, {0.3f, 0.3f, 0.3f, 0.3f}, {1.2f, 1.2f, 1.2f, 0.8f}},
    {4, -0.3f, {0.3f, 0.3f, 0.3f, 0.3f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    {0, 5, {0.3f, 0.3f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.8f, 0.8f}},
    {5, 5, {0.3f, 0.3f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.8f, 0.8f}},
};

TEST(WorldTest, LightValueUpdateReachesGlAtTheNextDraw) {
  for (const LightValueCase& c : kLightValueCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", val " << c.val);
    World w;
    w.lightValueUpdate(c.type, c.val);
    const LightColours got = drawnLight(w);
    expectRgba(got.ambient, c.ambient, "ambient");
    expectRgba(got.diffuse, c.diffuse, "diffuse");
  }
}

TEST(WorldTest, LightValueUpdateFields) {
  World w;
  w.lightValueUpdate(1, -2);
  const float ka[4] = {-1, -1, -1, 1};
  expectRgba(w.myLight->Ka, ka, "Ka");
  w.lightValueUpdate(2, 0.1f);
  EXPECT_FLOAT_EQ(w.myLight->B, 0.3f + 0.1f);
  w.lightValueUpdate(3, 0.25f);
  const float kd[4] = {1.25f, 1.25f, 1.25f, 1};
  expectRgba(w.myLight->Kd, kd, "Kd");
  w.lightValueUpdate(4, 0.2f);
  EXPECT_FLOAT_EQ(w.myLight->P, 0.8f + 0.2f);
}

TEST(WorldTest, LightTranslateMovesPositionAndMarker) {
  World w;
  w.lightTranslate(1, 0, 0);
  const float position[4] = {3.5f, 2.5f, 2.5f, 0};
  expectRgba(w.myLight->position, position, "position");
  expectAt(*w.myLight, {1, 40, 0});
}

TEST(WorldTest, LightRotateTurnsPositionAndCarriesMarker) {
  World w;
  w.resetWorld();  // marker at (2.5, 2.5, 2.5)
  w.lightRotate(0, 1, 0, 90);
  const float position[4] = {-2.5f, 2.5f, 2.5f, 0};
  expectRgba(w.myLight->position, position, "position");
  expectAt(*w.myLight, {-2.5, 2.5, 2.5}, 1e-5);
  // The marker revolves; it does not turn.
  expectIdentityOrientation(*w.myLight);
  EXPECT_DOUBLE_EQ(w.myLight->s, 0.2);
}

}  // namespace
