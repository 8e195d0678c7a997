// The application shell, driven by calling its GLUT callbacks as GLUT would: the take-off and
// landing animations step by step, the clock and its cap, the keys that start and stop them,
// zoom and its clamps, the menu's Reset and lights entries, the drag arithmetic, and the bound
// on the field of view handed to the projection.
//
// The steps as GLUT's own loop runs them, on its timer, are test_steps' (app/flight).
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <thread>

#include "app/flight/animations.h"
#include "app/input/menu.h"
#include "app/platform/clock.h"
#include "app/shell/frame.h"
#include "support/AppState.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"

namespace {

using apptest::eye;
using apptest::helicopterPosition;
using apptest::reference;
using apptest::Vec3;

constexpr double kTol = 1e-6;
// Values that passed through single-precision sums of many steps.
constexpr double kFloatTol = 1e-4;

// Calls from rest to the end of the take-off, and of the landing that follows it.
constexpr int kSpinUpCalls = 250;
constexpr int kClimbCalls = 81;
constexpr int kDescentCalls = 82;
constexpr int kSpinDownCalls = 121;

class AppFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
  }
  void TearDown() override { apptest::resetApp(); }

  // `t` and the whole take-off; returns false if it ended at any other call than expected.
  static void takeOffFromHere() {
    keyboardAction('t', 0, 0);
    for (int i = 0; i < kSpinUpCalls + kClimbCalls; i++) {
      ASSERT_FALSE(flight) << "flying after only " << i << " calls";
      takeOffAnimation();
    }
    ASSERT_TRUE(flight);
  }
};

TEST_F(AppFlight, TakeOffFromRestSpinsUpThenClimbsFourAndAHalfHundredths) {
  const Vec3 eye0 = eye();
  keyboardAction('t', 0, 0);
  EXPECT_FLOAT_EQ(helispeed, 0.05f);

  for (int i = 1; i <= kSpinUpCalls; i++) {
    const GLfloat before = helispeed;
    takeOffAnimation();
    // One per cent more per call, in double, rounded back to float.
    EXPECT_FLOAT_EQ(helispeed, static_cast<GLfloat>(before + before * 0.01)) << "call " << i;
    EXPECT_EQ(height, 0.0f) << "climbing during the spin-up, call " << i;
    if (i < kSpinUpCalls) {
      EXPECT_LE(helispeed, 0.6) << "spin-up ended early, call " << i;
    }
  }
  EXPECT_GT(helispeed, 0.6);
  EXPECT_NEAR(helispeed, 0.6016, 1e-4);
  expectNear(helicopterPosition(), {0, 0, 0}, kTol, "helicopter after the spin-up");

  const GLfloat flyingSpeed = helispeed;
  for (int i = 1; i < kClimbCalls; i++) {
    takeOffAnimation();
    ASSERT_FALSE(flight) << "flying after " << i << " climb calls";
  }
  // 0.05 is not exact in single precision: 80 steps stay below 4.
  EXPECT_LT(height, 4.0f);
  takeOffAnimation();
  EXPECT_TRUE(flight);
  EXPECT_NEAR(height, 4.05, kFloatTol);
  EXPECT_EQ(helispeed, flyingSpeed) << "the climb must keep the rotor speed";
  expectNear(helicopterPosition(), {0, 4.05, 0}, kFloatTol, "helicopter");
  expectNear(eye(), {eye0.x, eye0.y + 4.05, eye0.z}, kFloatTol, "eye");
  EXPECT_NEAR(vangle, 66.2, kFloatTol);
  const Vec3 heli = helicopterPosition();
  EXPECT_EQ(xref, static_cast<GLfloat>(heli.x));
  EXPECT_EQ(yref, static_cast<GLfloat>(heli.y));
  EXPECT_EQ(zref, static_cast<GLfloat>(heli.z));
}

TEST_F(AppFlight, LandingFromFlightDescendsThenSpinsDown) {
  takeOffFromHere();
  const Vec3 eye0 = eye();
  const GLfloat flyingSpeed = helispeed;

  keyboardAction('l', 0, 0);
  EXPECT_FALSE(flight);
  for (int i = 1; i <= kDescentCalls; i++) {
    landingAnimation();
    EXPECT_EQ(helispeed, flyingSpeed) << "rotor slowed during the descent, call " << i;
    if (i < kDescentCalls) {
      EXPECT_GE(height, 0.0f) << "descent ended early, call " << i;
    }
  }
  EXPECT_NEAR(height, -0.05, kFloatTol);
  // The descent goes one step further than the climb.
  expectNear(helicopterPosition(), {0, -0.05, 0}, kFloatTol, "helicopter after the descent");
  expectNear(eye(), {eye0.x, eye0.y - 4.1, eye0.z}, kFloatTol, "eye after the descent");
  const Vec3 heli = helicopterPosition();
  EXPECT_FLOAT_EQ(yref, static_cast<GLfloat>(heli.y));

  for (int i = 1; i < kSpinDownCalls; i++) {
    landingAnimation();
    ASSERT_GT(helispeed, 0.0f) << "stopped after " << i << " spin-down calls";
  }
  landingAnimation();
  EXPECT_EQ(helispeed, 0.0f);
  EXPECT_EQ(height, 0.0f);
  EXPECT_FALSE(flight);
  expectNear(helicopterPosition(), heli, 0, "helicopter during the spin-down");
}

TEST_F(AppFlight, TakeOffDuringALandingClimbsFromWhereTheHelicopterHangs) {
  takeOffFromHere();
  keyboardAction('l', 0, 0);
  for (int i = 0; i < 40; i++) {
    landingAnimation();
  }
  const double hang = helicopterPosition().y;
  EXPECT_NEAR(hang, 2.05, kFloatTol);

  keyboardAction('t', 0, 0);
  EXPECT_EQ(height, 0.0f);
  EXPECT_FLOAT_EQ(helispeed, 0.05f);
  takeOffFromHere();
  EXPECT_NEAR(helicopterPosition().y, hang + 4.05, kFloatTol);

  // The next landing ends near where this take-off began, not on the ground.
  keyboardAction('l', 0, 0);
  apptest::stepUntil([] { return height < 0; }, landingAnimation, 2 * kDescentCalls,
                     "the end of the descent after l");
  EXPECT_NEAR(helicopterPosition().y, hang - 0.05, kFloatTol);
}

TEST_F(AppFlight, LandIsIgnoredUnlessFlyingAndTakeOffIsIgnoredWhileFlying) {
  // On the ground.
  keyboardAction('L', 0, 0);
  EXPECT_FALSE(flight);

  // During a take-off: `l` neither stops it nor changes a thing.
  keyboardAction('t', 0, 0);
  for (int i = 0; i < 100; i++) {
    takeOffAnimation();
  }
  const GLfloat speed = helispeed;
  keyboardAction('l', 0, 0);
  EXPECT_FALSE(flight);
  EXPECT_EQ(helispeed, speed);
  for (int i = 100; i < kSpinUpCalls + kClimbCalls; i++) {
    takeOffAnimation();
  }
  EXPECT_TRUE(flight);

  // Flying: `t` changes nothing.
  const GLfloat flyingHeight = height, flyingSpeed = helispeed;
  keyboardAction('T', 0, 0);
  EXPECT_TRUE(flight);
  EXPECT_EQ(height, flyingHeight);
  EXPECT_EQ(helispeed, flyingSpeed);
}

TEST_F(AppFlight, ResetDuringATakeOffPutsEverythingBackButTheRotorSpeedAndHeight) {
  mainMenu(kMenuLights);
  keyboardAction('t', 0, 0);
  for (int i = 0; i < kSpinUpCalls + 40; i++) {
    takeOffAnimation();
  }
  const GLfloat speed = helispeed, climbed = height;
  ASSERT_GT(climbed, 1.0f);

  mainMenu(kMenuReset);
  EXPECT_FALSE(flight);
  expectNear(eye(), {3, 3, 7}, 0, "eye");
  expectNear(reference(), {0, 0, 0}, 0, "reference point");
  EXPECT_EQ(Vx, 0.0f);
  EXPECT_EQ(Vy, 1.0f);
  EXPECT_EQ(Vz, 0.0f);
  EXPECT_EQ(vangle, 50.0f);
  EXPECT_EQ(dnear, 1.0f);
  EXPECT_EQ(dfar, 180.0f);
  expectNear(helicopterPosition(), {0, 0, 0}, 0, "helicopter");
  EXPECT_EQ(myWorld.lightsOn, 0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  EXPECT_EQ(helispeed, speed);
  EXPECT_EQ(height, climbed);

  // A fresh take-off from the ground.
  takeOffFromHere();
  EXPECT_NEAR(helicopterPosition().y, 4.05, kFloatTol);
}

TEST_F(AppFlight, EachTakeOffWidensTheViewAndOnlyTheZoomKeysClampIt) {
  vangle = 160;
  takeOffFromHere();
  // 162 single-precision additions of 0.2 to a larger value drift a little further.
  EXPECT_NEAR(vangle, 176.2, 1e-3) << "nothing clamps the widening";
  keyboardAction('l', 0, 0);
  for (int i = 0; i < kDescentCalls + kSpinDownCalls; i++) {
    landingAnimation();
  }
  EXPECT_NEAR(vangle, 176.2, 1e-3) << "landing does not narrow the view";
  keyboardAction('z', 0, 0);
  EXPECT_EQ(vangle, 160.0f);
}

struct ZoomCase {
  GLfloat start;
  unsigned char key;
  GLfloat expected;
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
  *os << "'" << c.key << "' at " << c.start;
}

class AppZoom : public AppFlight, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(AppZoom, ChangesByOneDegreeWithin19And160) {
  const ZoomCase c = GetParam();
  vangle = c.start;
  keyboardAction(c.key, 0, 0);
  EXPECT_EQ(vangle, c.expected) << "from " << c.start << " with '" << c.key << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AppZoom,
    ::testing::Values(ZoomCase{50, 'x', 51}, ZoomCase{50, 'X', 51}, ZoomCase{50, 'z', 49},
                      ZoomCase{50, 'Z', 49}, ZoomCase{160, 'x', 160}, ZoomCase{159.5f, 'x', 160},
                      ZoomCase{19, 'z', 19}, ZoomCase{19.5f, 'z', 19}, ZoomCase{20, 'z', 19},
                      // Widened past 160 by take-offs: either key brings it back to 160.
                      ZoomCase{176.2f, 'z', 160}, ZoomCase{161.5f, 'z', 160},
                      ZoomCase{176.2f, 'x', 160},
                      // Other keys leave it alone.
                      ZoomCase{176.2f, 'q', 176.2f}));

TEST_F(AppFlight, CAimsTheCameraAtTheHelicopter) {
  myWorld.translate(2.5, 4, -1.25);
  keyboardAction('C', 0, 0);
  expectNear(reference(), {2.5, 4, -1.25}, 0, "reference point");
}

TEST_F(AppFlight, TheLightsEntrySwitchesTheWorldAndGlTogether) {
  for (int round = 0; round < 2; round++) {
    mainMenu(kMenuLights);
    EXPECT_EQ(myWorld.lightsOn, 1);
    EXPECT_TRUE(testgl::switchedOn(GL_LIGHTING));
    EXPECT_TRUE(testgl::switchedOn(GL_LIGHT0));
    mainMenu(kMenuLights);
    EXPECT_EQ(myWorld.lightsOn, 0);
    EXPECT_FALSE(testgl::switchedOn(GL_LIGHTING));
    EXPECT_FALSE(testgl::switchedOn(GL_LIGHT0));
  }
  // Reset turns lighting off in both; the next lights entry turns it on again.
  mainMenu(kMenuLights);
  mainMenu(kMenuReset);
  EXPECT_EQ(myWorld.lightsOn, 0);
  EXPECT_FALSE(testgl::switchedOn(GL_LIGHTING));
  EXPECT_FALSE(testgl::switchedOn(GL_LIGHT0));
  mainMenu(kMenuLights);
  EXPECT_EQ(myWorld.lightsOn, 1);
  EXPECT_TRUE(testgl::switchedOn(GL_LIGHTING));
}

TEST_F(AppFlight, TheMenuHasItsThreeEntries) {
  const int before = glutGetMenu();
  menu();
  EXPECT_NE(glutGetMenu(), before);
  EXPECT_EQ(glutGet(GLUT_MENU_NUM_ITEMS), 3);
  glutDestroyMenu(glutGetMenu());
}

// --- The clock ---------------------------------------------------------------------------------

TEST(AppClock, CountsElapsedTimeWhileTheProcessSleeps) {
  // A processor-time clock would stand almost still here.
  const Milliseconds before = millisecondClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_GE(millisecondClock() - before, 200);
}

// Where a 32-bit count of milliseconds would wrap: 24.8 days into a run.
constexpr Milliseconds kOldWrap = Milliseconds{1} << 31;  // milliseconds
constexpr Milliseconds kDay = 24 * 60 * 60 * 1000;        // milliseconds

class AppLongRunClock : public ::testing::Test {
 protected:
  void TearDown() override { setMillisecondClockOffset(0); }
};

TEST_F(AppLongRunClock, ReadingsGoOnRisingPastTheOld32BitWrap) {
  setMillisecondClockOffset(kOldWrap - 5);
  const Milliseconds before = millisecondClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const Milliseconds after = millisecondClock();
  EXPECT_GE(before, kOldWrap - 5);
  EXPECT_GT(after, kOldWrap);
  EXPECT_GE(after - before, 20);
}

// Spin the rotors of the helicopter by one call of `step` and answer the main and tail rotors'
// turns in degrees.
struct RotorTurn {
  double main, tail;
};

template <typename Step>
RotorTurn turnOfOneCall(Step step) {
  const Matrix mainBefore = myWorld.myHelicopter->mainRotor->MC;
  const Matrix tailBefore = myWorld.myHelicopter->tailRotor->MC;
  step();
  return {apptest::turnDegrees(mainBefore, myWorld.myHelicopter->mainRotor->MC),
          apptest::turnDegrees(tailBefore, myWorld.myHelicopter->tailRotor->MC)};
}

TEST_F(AppFlight, AfterAPauseEachAnimationCountsAtMost1500TicksFromItsOwnLastCall) {
  // Each animation remembers its own previous call: prime all three, then pause.
  takeOffAnimation();
  flyingAnimation();
  height = 1;  // keeps the landing in its descent
  landingAnimation();
  std::this_thread::sleep_for(std::chrono::milliseconds(kMaxTicksPerStep + 100));

  // The take-off's turn uses the speed before its own spin-up step: 1500 x 0.05 = 75 degrees.
  helispeed = 0.05f;
  RotorTurn turn = turnOfOneCall(takeOffAnimation);
  EXPECT_NEAR(turn.main, 75.0, 1e-3);
  EXPECT_NEAR(turn.tail, 75.0, 1e-3);
  // Its clock memory moved on: straight after, the step is short again.
  helispeed = 0.05f;
  turn = turnOfOneCall(takeOffAnimation);
  EXPECT_LT(turn.main, 70.0);

  // The flying and landing steps still count from their own calls before the pause.
  helispeed = 0.02f;
  turn = turnOfOneCall(flyingAnimation);
  EXPECT_NEAR(turn.main, 30.0, 1e-3);
  helispeed = 0.04f;
  turn = turnOfOneCall(landingAnimation);
  EXPECT_NEAR(turn.main, 60.0, 1e-3);
  EXPECT_NEAR(turn.tail, 60.0, 1e-3);
}

// Steps a month into a run: from a reading `from` milliseconds into it to one `to` into it,
// across the point where an int count would have wrapped. The rotor turn is the ticks between,
// at most kMaxTicksPerStep, times the speed; the real time the test itself takes only adds to
// the ticks, so a turn within [least, most] degrees is right.
struct LongRunCase {
  const char* name;
  Milliseconds from, to;
  double least, most;  // degrees of main-rotor turn at 0.05 degrees per millisecond
};

void PrintTo(const LongRunCase& c, std::ostream* os) {
  *os << c.name;
}

class AppLongRunTurn : public AppFlight, public ::testing::WithParamInterface<LongRunCase> {
 protected:
  void TearDown() override {
    setMillisecondClockOffset(0);
    AppFlight::TearDown();
  }
};

TEST_P(AppLongRunTurn, EachAnimationTurnsTheRotorsByTheCappedTicksBetweenItsSteps) {
  const LongRunCase c = GetParam();
  const struct {
    const char* name;
    AnimationStep step;
  } animations[] = {
      {"take-off", takeOffAnimation}, {"flying", flyingAnimation}, {"landing", landingAnimation}};
  for (const auto& a : animations) {
    SCOPED_TRACE(a.name);
    height = 1;  // keeps the landing in its descent
    setMillisecondClockOffset(c.from);
    a.step();
    setMillisecondClockOffset(c.to);
    helispeed = 0.05f;
    const RotorTurn turn = turnOfOneCall(a.step);
    EXPECT_GE(turn.main, c.least - 1e-3);
    EXPECT_LE(turn.main, c.most + 1e-3);
    EXPECT_NEAR(turn.tail, turn.main, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Months, AppLongRunTurn,
    ::testing::Values(
        // 0.2 s that straddle the old wrap: 10 degrees, and up to the cap if the test is slow.
        LongRunCase{"across_the_wrap", kOldWrap - 100, kOldWrap + 100, 10.0, 75.0},
        // A pause of days, across the wrap and past a second one: capped at 1500 ticks.
        LongRunCase{"days_across_the_wrap", kOldWrap - 1000, kOldWrap + 3 * kDay, 75.0, 75.0},
        LongRunCase{"a_month_then_more", 30 * kDay, 60 * kDay, 75.0, 75.0},
        LongRunCase{"a_year_in", 365 * kDay, 365 * kDay + 40 * kDay, 75.0, 75.0}),
    [](const ::testing::TestParamInfo<LongRunCase>& param) {
      return std::string(param.param.name);
    });

// --- Dragging, by the callbacks ------------------------------------------------------------------

double rad(double degrees) {
  return degrees * apptest::kPi / 180.0;
}

// The program's turning sense: a positive angle turns clockwise seen from the axis tip.
Vec3 turnAboutX(Vec3 p, Vec3 centre, double degrees) {
  const Vec3 r = p - centre;
  const double c = std::cos(rad(degrees)), s = std::sin(rad(degrees));
  return {p.x, centre.y + r.y * c + r.z * s, centre.z - r.y * s + r.z * c};
}
Vec3 turnAboutY(Vec3 p, Vec3 centre, double degrees) {
  const Vec3 r = p - centre;
  const double c = std::cos(rad(degrees)), s = std::sin(rad(degrees));
  return {centre.x + r.x * c - r.z * s, p.y, centre.z + r.x * s + r.z * c};
}

struct DragCase {
  const char* name;
  int dx, dy;  // pointer motion of the one drag event, window pixels (y grows downwards)
  Vec3 heli;   // where the helicopter stands
  Vec3 eye;
  Vec3 expected;
};

Vec3 dragExpectation(Vec3 eye, Vec3 heli, int dx, int dy) {
  const double sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
  Vec3 p = turnAboutX(eye, heli, 2.1 * sy);
  p.y = std::max(p.y, 0.0);
  p = turnAboutY(p, heli, 2.1 * sx);
  p.y = std::max(p.y, 0.0);
  return p;
}

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class AppDrag : public AppFlight, public ::testing::WithParamInterface<DragCase> {};

TEST_P(AppDrag, OneMotionEventTurnsTheEyeAboutTheHelicopter) {
  const DragCase c = GetParam();
  myWorld.translate(c.heli.x, c.heli.y, c.heli.z);
  xeye = c.eye.x;
  yeye = c.eye.y;
  zeye = c.eye.z;
  xref = 1.5f;
  mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
  mouseMotion(300 + c.dx, 300 + c.dy);
  expectNear(eye(), c.expected, 1e-5, c.name);
  EXPECT_EQ(xBegin, 300 + c.dx);
  EXPECT_EQ(yBegin, 300 + c.dy);
  EXPECT_EQ(myWorld.xeye, xeye);
  EXPECT_EQ(myWorld.yeye, yeye);
  EXPECT_EQ(myWorld.zeye, zeye);
  EXPECT_EQ(xref, 1.5f) << "the drag keeps the reference point";
  mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 300 + c.dx, 300 + c.dy);
  EXPECT_EQ(moving, 0);
}

const Vec3 kOrigin{0, 0, 0};
const Vec3 kEyeBehind{0, 3, 7};

INSTANTIATE_TEST_SUITE_P(
    Events, AppDrag,
    ::testing::Values(
        // Right: clockwise seen from above, so the eye on +z goes towards -x.
        DragCase{"right", 1, 0, kOrigin, kEyeBehind, turnAboutY(kEyeBehind, kOrigin, 2.1)},
        DragCase{"far right", 80, 0, kOrigin, kEyeBehind, turnAboutY(kEyeBehind, kOrigin, 2.1)},
        DragCase{"left", -3, 0, kOrigin, kEyeBehind, turnAboutY(kEyeBehind, kOrigin, -2.1)},
        // Down raises an eye on the helicopter's +z side.
        DragCase{"down", 0, 5, kOrigin, kEyeBehind, turnAboutX(kEyeBehind, kOrigin, 2.1)},
        DragCase{"up", 0, -5, kOrigin, kEyeBehind, turnAboutX(kEyeBehind, kOrigin, -2.1)},
        // Both turns, the vertical one first, about the helicopter wherever it is.
        DragCase{"right and down",
                 4,
                 4,
                 {2, 4, 1},
                 {5, 7, 8},
                 dragExpectation({5, 7, 8}, {2, 4, 1}, 4, 4)},
        // The eye stops at the ground plane y = 0.
        DragCase{"up into the ground",
                 0,
                 -1,
                 kOrigin,
                 {0, 0.05, 7},
                 dragExpectation({0, 0.05, 7}, kOrigin, 0, -1)},
        DragCase{"no motion", 0, 0, kOrigin, {3, 3, 7}, {3, 3, 7}}));

TEST_F(AppFlight, DragClampLandsExactlyOnTheGround) {
  xeye = 0;
  yeye = 0.05;
  zeye = 7;
  mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
  mouseMotion(10, 9);
  EXPECT_EQ(yeye, 0.0);
  EXPECT_GT(zeye, 6.99);
}

TEST_F(AppFlight, PressAndReleaseWithoutMotionChangeNothingButMoving) {
  const Vec3 eye0 = eye(), ref0 = reference(), heli0 = helicopterPosition();
  const GLfloat fov = vangle;
  mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 120, 80);
  EXPECT_EQ(moving, 1);
  mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 120, 80);
  EXPECT_EQ(moving, 0);
  expectNear(eye(), eye0, 0, "eye");
  expectNear(reference(), ref0, 0, "reference point");
  expectNear(helicopterPosition(), heli0, 0, "helicopter");
  EXPECT_EQ(vangle, fov);

  // Motion with no button held is ignored, and so are other buttons.
  mouseMotion(500, 500);
  mouseAction(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 1, 1);
  EXPECT_EQ(moving, 0);
  mouseMotion(400, 10);
  expectNear(eye(), eye0, 0, "eye after motion without a drag");
}

// --- The projection's field of view ------------------------------------------------------------

struct Projection {
  GLdouble m[16];
};

Projection perspective(GLdouble fov) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fov, 1.0, 1.0, 180.0);
  Projection p{};
  glGetDoublev(GL_PROJECTION_MATRIX, p.m);
  glMatrixMode(GL_MODELVIEW);
  return p;
}

Projection projectionNow() {
  Projection p{};
  glGetDoublev(GL_PROJECTION_MATRIX, p.m);
  return p;
}

struct FovCase {
  GLfloat vangle;
  GLdouble handedOn;  // the field of view the projection must be built with
};

void PrintTo(const FovCase& c, std::ostream* os) {
  *os << "vangle " << c.vangle;
}

class AppProjection : public AppFlight, public ::testing::WithParamInterface<FovCase> {};

void expectProjection(const Projection& got, const Projection& want, GLfloat vangle) {
  for (int i = 0; i < 16; i++) {
    ASSERT_TRUE(std::isfinite(got.m[i]))
        << "vangle " << vangle << ", element " << i << " is " << got.m[i];
    EXPECT_NEAR(got.m[i], want.m[i], 1e-9) << "vangle " << vangle << ", element " << i;
  }
  // A picture the right way round: x and y scale positive, perspective divide by -z.
  EXPECT_GT(got.m[0], 0) << "vangle " << vangle;
  EXPECT_GT(got.m[5], 0) << "vangle " << vangle;
  EXPECT_EQ(got.m[11], -1) << "vangle " << vangle;
}

TEST_P(AppProjection, DisplayBuildsItBelow180Degrees) {
  const FovCase c = GetParam();
  const Projection want = perspective(c.handedOn);
  vangle = c.vangle;
  display();
  expectProjection(projectionNow(), want, c.vangle);
  EXPECT_EQ(vangle, c.vangle) << "vangle itself keeps its value";
}

INSTANTIATE_TEST_SUITE_P(FieldsOfView, AppProjection,
                         ::testing::Values(FovCase{50, 50}, FovCase{66.2f, 66.2f},
                                           FovCase{178.5f, 178.5f}, FovCase{179, 179},
                                           FovCase{179.5f, 179}, FovCase{180, 179},
                                           FovCase{200, 179}, FovCase{360, 179},
                                           FovCase{1000, 179}));

TEST_F(AppFlight, InitBuildsTheProjectionBelow180DegreesToo) {
  // init loads the textures from ./texture/, which the build makes beside the program.
  FILE* probe = std::fopen("./texture/grass.bmp", "rb");
  ASSERT_NE(probe, nullptr) << "run from the build folder, which holds texture/";
  std::fclose(probe);

  const Projection want = perspective(179);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  vangle = 200;
  init();
  expectProjection(projectionNow(), want, vangle);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
  for (GLuint name : textures) {
    EXPECT_TRUE(glIsTexture(name)) << "texture " << name;
  }
}

TEST_F(AppFlight, ATakeOffFromAWideViewDrawsTheBoundsPicture) {
  // Take-offs without a zoom key take vangle past 180; the frame must still be a picture, the one
  // the bound gives.
  vangle = 160;
  for (int i = 0; i < 2; i++) {
    flight = false;
    takeOffFromHere();
  }
  const GLfloat widened = vangle;
  ASSERT_GT(widened, 180.0f);

  // display swaps; Mesa's software driver keeps the back buffer's content after the swap.
  vangle = kMaxProjectionFieldOfView;
  display();
  const testgl::Image bound = testgl::readBack(GL_BACK);
  vangle = widened;
  display();
  expectProjection(projectionNow(), perspective(179), vangle);
  const testgl::Image frame = testgl::readBack(GL_BACK);

  long lit = 0;
  for (unsigned char c : frame.rgb) {
    lit += c > 0;
  }
  const bool same = frame.rgb == bound.rgb;
  if (lit == 0 || !same) {
    std::printf("frame at %g degrees saved as %s, at the bound as %s\n", widened,
                testgl::savePng(frame, "app_wide_view").c_str(),
                testgl::savePng(bound, "app_wide_view_bound").c_str());
  }
  EXPECT_GT(lit, 0);
  EXPECT_TRUE(testgl::samePixels(frame, bound));
}

}  // namespace
