// The arrow keys and the left-button drag with real X input: key and button events made by the X
// server's XTEST extension on the test window, delivered by freeglut to the shell's callbacks.
// glutGetModifiers answers only inside an input callback, for the event being delivered, so the
// modifier logic can only be driven this way.
//
// The window is moved to the bottom-right of the screen, away from where other test programs
// open theirs, given the input focus and the pointer.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "InputWindow.h"
#include "app/flight/CHeldKeys.h"
#include "app/input/input.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/XProgram.h"

namespace {

using apptest::eye;
using apptest::helicopterPosition;
using apptest::reference;
using apptest::Vec3;
using inputtest::pumpUntil;

constexpr double kTol = 1e-6;

Display* gDisplay = nullptr;
Window gWindow = 0;
int gArrowCalls = 0;
int gMouseCalls = 0;
int gMotionCalls = 0;

// The shell's own callbacks, counted so the test knows when freeglut has delivered an event.
void countedSpecial(int key, int x, int y) {
  if (key >= GLUT_KEY_LEFT && key <= GLUT_KEY_DOWN) {
    gArrowCalls++;
  }
  processSpecialKeys(key, x, y);
}
void countedMouse(int button, int state, int x, int y) {
  gMouseCalls++;
  mouseAction(button, state, x, y);
}
void countedMotion(int x, int y) {
  gMotionCalls++;
  mouseMotion(x, y);
}

void pointerTo(int wx, int wy) {
  int ox, oy;
  xprog::windowOrigin(gDisplay, gWindow, &ox, &oy);
  XTestFakeMotionEvent(gDisplay, DefaultScreen(gDisplay), ox + wx, oy + wy, CurrentTime);
  XSync(gDisplay, False);
}

KeyCode code(KeySym sym) {
  return XKeysymToKeycode(gDisplay, sym);
}

// Presses and releases `key` while the modifier keys `mods` are held, and waits until the
// arrow has reached processSpecialKeys.
void pressArrow(KeySym key, const std::vector<KeySym>& mods) {
  const int before = gArrowCalls;
  for (KeySym m : mods) {
    XTestFakeKeyEvent(gDisplay, code(m), True, CurrentTime);
  }
  XTestFakeKeyEvent(gDisplay, code(key), True, CurrentTime);
  XTestFakeKeyEvent(gDisplay, code(key), False, CurrentTime);
  for (auto m = mods.rbegin(); m != mods.rend(); ++m) {
    XTestFakeKeyEvent(gDisplay, code(*m), False, CurrentTime);
  }
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gArrowCalls == before + 1; }))
      << "the arrow key reached the special-key callback " << gArrowCalls - before
      << " times, not once";
}

// True if the modifier `sym` sets the X modifier bit `mask`, which freeglut reads.
bool keyIsModifier(KeySym sym, int maskIndex) {
  XModifierKeymap* map = XGetModifierMapping(gDisplay);
  bool found = false;
  for (int k = 0; k < map->max_keypermod; k++) {
    if (map->modifiermap[maskIndex * map->max_keypermod + k] == code(sym) && code(sym) != 0) {
      found = true;
    }
  }
  XFreeModifiermap(map);
  return found;
}

class AppInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(xprog::currentInputWindow(&gDisplay, &gWindow), "");

    glutSpecialFunc(countedSpecial);
    glutSpecialUpFunc(specialKeyReleased);
    glutMouseFunc(countedMouse);
    glutMotionFunc(countedMotion);

    inputtest::moveAwayFromOthers(gDisplay, gWindow);
  }

  void SetUp() override { inputtest::startWithFocus(gDisplay, gWindow); }
  void TearDown() override { apptest::resetApp(); }

  // Flying at (0, 4, 0), nose along +z, with the eye behind and above it and the reference point
  // somewhere else, so that setting it to the helicopter shows.
  static void flyAt(Vec3 p) {
    apptest::flyAt(p);
    xref = yref = zref = 5;
  }
};

struct ArrowCase {
  const char* name;
  std::vector<KeySym> mods;
  KeySym key;
  Vec3 step;        // what the helicopter and the eye move by
  GLfloat climbed;  // what height changes by
  bool refOnHeli;   // the reference point ends on the helicopter
  Vec3 pan;         // otherwise what it moves by
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
  *os << c.name;
}

// Test names from the case names: letters and digits, the rest as underscores.
std::string caseName(const char* name) {
  std::string out;
  for (const char* p = name; *p != '\0'; p++) {
    out.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
  }
  return out;
}

class AppArrows : public AppInput, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(AppArrows, WhileFlying) {
  const ArrowCase c = GetParam();
  if (std::find(c.mods.begin(), c.mods.end(), XK_Alt_L) != c.mods.end() &&
      !keyIsModifier(XK_Alt_L, Mod1MapIndex)) {
    GTEST_SKIP() << "Alt_L is not Mod1 on this X server";
  }
  flyAt({0, 4, 0});
  const Vec3 heli0 = helicopterPosition(), eye0 = eye(), ref0 = reference();
  pressArrow(c.key, c.mods);
  expectNear(helicopterPosition(), heli0 + c.step, kTol, std::string(c.name) + ": helicopter");
  expectNear(eye(), eye0 + c.step, kTol, std::string(c.name) + ": eye");
  EXPECT_NEAR(height, 4 + c.climbed, 1e-6) << c.name;
  if (c.refOnHeli) {
    const Vec3 h = helicopterPosition();
    expectNear(reference(),
               {static_cast<GLfloat>(h.x), static_cast<GLfloat>(h.y), static_cast<GLfloat>(h.z)},
               1e-6, std::string(c.name) + ": reference");
  } else {
    expectNear(reference(), ref0 + c.pan, 0, std::string(c.name) + ": reference");
  }
  EXPECT_TRUE(flight);
}

const Vec3 kNone{0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Modifiers, AppArrows,
    ::testing::Values(
        // No modifier: one unit along the nose (+z) or the left side (+x).
        ArrowCase{"up", {}, XK_Up, {0, 0, 1}, 0, true, kNone},
        ArrowCase{"down", {}, XK_Down, {0, 0, -1}, 0, true, kNone},
        ArrowCase{"left", {}, XK_Left, {1, 0, 0}, 0, true, kNone},
        ArrowCase{"right", {}, XK_Right, {-1, 0, 0}, 0, true, kNone},
        // ALT, and SHIFT with CTRL, mean nothing alone: the plain move.
        ArrowCase{"alt up", {XK_Alt_L}, XK_Up, {0, 0, 1}, 0, true, kNone},
        ArrowCase{
            "shift ctrl left", {XK_Shift_L, XK_Control_L}, XK_Left, {1, 0, 0}, 0, true, kNone},
        // SHIFT: climb and descend.
        ArrowCase{"shift up", {XK_Shift_L}, XK_Up, {0, 0.05, 0}, 0.05f, true, kNone},
        ArrowCase{"shift down", {XK_Shift_L}, XK_Down, {0, -0.05, 0}, -0.05f, true, kNone},
        // CTRL: the target pans, nothing else moves.
        ArrowCase{"ctrl up", {XK_Control_L}, XK_Up, kNone, 0, false, {0, 0, 1}},
        ArrowCase{"ctrl down", {XK_Control_L}, XK_Down, kNone, 0, false, {0, 0, -1}},
        ArrowCase{"ctrl left", {XK_Control_L}, XK_Left, kNone, 0, false, {1, 0, 0}},
        ArrowCase{"ctrl right", {XK_Control_L}, XK_Right, kNone, 0, false, {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<ArrowCase>& i) { return caseName(i.param.name); });

TEST_F(AppInput, OnTheGroundOnlyCtrlArrowsDoAnything) {
  const Vec3 heli0 = helicopterPosition(), eye0 = eye();
  for (const std::vector<KeySym>& mods :
       std::vector<std::vector<KeySym>>{{}, {XK_Shift_L}, {XK_Shift_L, XK_Control_L}}) {
    for (KeySym key : {XK_Up, XK_Down, XK_Left, XK_Right}) {
      pressArrow(key, mods);
    }
  }
  expectNear(helicopterPosition(), heli0, 0, "helicopter");
  expectNear(eye(), eye0, 0, "eye");
  expectNear(reference(), {0, 0, 0}, 0, "reference");
  EXPECT_EQ(height, 0.0f);

  pressArrow(XK_Left, {XK_Control_L});
  expectNear(reference(), {1, 0, 0}, 0, "reference after CTRL+LEFT");
  pressArrow(XK_Up, {XK_Control_L});
  expectNear(reference(), {1, 0, 1}, 0, "reference after CTRL+UP");
  expectNear(helicopterPosition(), heli0, 0, "helicopter");
}

struct RefusalCase {
  const char* name;
  Vec3 at;
  std::vector<KeySym> mods;
  KeySym key;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class AppRefusals : public AppInput, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AppRefusals, LeaveEverythingButTheReferencePoint) {
  const RefusalCase c = GetParam();
  flyAt(c.at);
  const Vec3 heli0 = helicopterPosition(), eye0 = eye();
  pressArrow(c.key, c.mods);
  expectNear(helicopterPosition(), heli0, kTol, std::string(c.name) + ": helicopter");
  expectNear(eye(), eye0, 0, std::string(c.name) + ": eye");
  EXPECT_EQ(height, 4.0f) << c.name;
  // The refused move still aims the camera at the helicopter.
  expectNear(reference(), c.at, 1e-6, std::string(c.name) + ": reference");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, AppRefusals,
    ::testing::Values(RefusalCase{"climb above 10", {0, 10, 0}, {XK_Shift_L}, XK_Up},
                      RefusalCase{"descend below 1", {0, 1, 0}, {XK_Shift_L}, XK_Down},
                      RefusalCase{"forward to 86", {0, 4, 85}, {}, XK_Up},
                      RefusalCase{"left to 86", {85.5, 4, 0}, {}, XK_Left},
                      // Taken above 10 by a take-off: every move ends above 10.
                      RefusalCase{"anything above 10", {0, 10.5, 0}, {}, XK_Down},
                      RefusalCase{"even down above 10", {0, 11, 0}, {XK_Shift_L}, XK_Down}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return caseName(i.param.name); });

TEST_F(AppInput, ShiftSidewaysTurnsTheHelicopterThreeDegreesAndTheEyeTwoPointEight) {
  flyAt({2, 4, -1});
  const Vec3 heli = helicopterPosition();
  const Vec3 ref0 = reference();
  const double eyeHeading0 = apptest::headingDegrees(eye() - heli);
  const double eyeDistance0 = std::hypot(xeye - heli.x, zeye - heli.z);
  const double eyeY0 = yeye;

  for (int i = 0; i < 3; i++) {
    pressArrow(XK_Left, {XK_Shift_L});
  }
  // The nose turns towards the helicopter's left, +x; the eye the same way about it, by less.
  EXPECT_NEAR(apptest::headingDegrees(apptest::nose()), 9.0, 1e-4);
  EXPECT_NEAR(apptest::headingDegrees(eye() - heli), eyeHeading0 + 8.4, 1e-4);
  EXPECT_NEAR(std::hypot(xeye - heli.x, zeye - heli.z), eyeDistance0, 1e-5);
  EXPECT_NEAR(yeye, eyeY0, 1e-9);
  expectNear(helicopterPosition(), heli, 1e-9, "helicopter");
  expectNear(reference(), ref0, 0, "reference");

  pressArrow(XK_Right, {XK_Shift_L});
  EXPECT_NEAR(apptest::headingDegrees(apptest::nose()), 6.0, 1e-4);
  EXPECT_NEAR(apptest::headingDegrees(eye() - heli), eyeHeading0 + 5.6, 1e-4);

  // Turned, the plain UP moves along the new nose.
  pressArrow(XK_Up, {});
  const double n = 6.0 * apptest::kPi / 180.0;
  expectNear(helicopterPosition(), {heli.x + std::sin(n), heli.y, heli.z + std::cos(n)}, 1e-5,
             "helicopter after UP");
}

// The special-key callback called directly, as a program's own code or a test calls it: each call
// is one press and acts, even with the arrow already held by the call before (no release came
// between), for the keyboard has the arrow up. The calls are made inside the keyboard callback of
// a real SHIFT+a, where GLUT answers the modifiers of that event.
int gDirectCalls = 0;
double gHeadingAfterCall[3] = {};
void threeDirectLefts(unsigned char, int, int) {
  for (int i = 0; i < 3; i++) {
    processSpecialKeys(GLUT_KEY_LEFT, 0, 0);
    gHeadingAfterCall[i] = apptest::headingDegrees(apptest::nose());
  }
  gDirectCalls++;
}

TEST_F(AppInput, ThreeDirectCallsOfAnArrowWithShiftTurnThreeTimes) {
  flyAt({0, 4, 0});
  glutKeyboardFunc(threeDirectLefts);
  const int before = gDirectCalls;
  xprog::pressKey(gDisplay, XK_a, {XK_Shift_L});
  ASSERT_TRUE(pumpUntil([&] { return gDirectCalls == before + 1; }))
      << "SHIFT+a reached the keyboard callback " << gDirectCalls - before << " times, not once";
  glutKeyboardFunc(nullptr);
  EXPECT_NEAR(gHeadingAfterCall[0], 3.0, 1e-4);
  EXPECT_NEAR(gHeadingAfterCall[1], 6.0, 1e-4);
  EXPECT_NEAR(gHeadingAfterCall[2], 9.0, 1e-4);
}

// A press of an arrow the keyboard holds down, while the program holds it too, is the keyboard's
// repeat: it adds nothing, called from anywhere.
double gHeadingBeforeRepeat = 0, gHeadingAfterRepeat = 0;
void oneDirectLeft(unsigned char, int, int) {
  gHeadingBeforeRepeat = apptest::headingDegrees(apptest::nose());
  processSpecialKeys(GLUT_KEY_LEFT, 0, 0);
  gHeadingAfterRepeat = apptest::headingDegrees(apptest::nose());
  gDirectCalls++;
}

TEST_F(AppInput, APressOfAnArrowTheKeyboardHoldsAddsNothing) {
  flyAt({0, 4, 0});
  const int arrows = gArrowCalls;
  XTestFakeKeyEvent(gDisplay, code(XK_Left), True, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gArrowCalls == arrows + 1; }))
      << "LEFT reached the special-key callback " << gArrowCalls - arrows << " times, not once";
  glutKeyboardFunc(oneDirectLeft);
  const int before = gDirectCalls;
  xprog::pressKey(gDisplay, XK_a, {XK_Shift_L});
  ASSERT_TRUE(pumpUntil([&] { return gDirectCalls == before + 1; }))
      << "SHIFT+a reached the keyboard callback " << gDirectCalls - before << " times, not once";
  glutKeyboardFunc(nullptr);
  XTestFakeKeyEvent(gDisplay, code(XK_Left), False, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([] { return !heldKeys().any(); }))
      << "the release never arrived: " << apptest::heldArrows();
  EXPECT_EQ(gHeadingAfterRepeat, gHeadingBeforeRepeat) << "the repeat turned the helicopter";
}

TEST_F(AppInput, ALeftDragWithTheRealPointerOrbitsTheEye) {
  const Vec3 eye0 = eye();
  const int x = 450, y = 450;
  pointerTo(x, y);
  const int mouseBefore = gMouseCalls;
  XTestFakeButtonEvent(gDisplay, 1, True, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gMouseCalls == mouseBefore + 1; }))
      << "the press reached the mouse callback " << gMouseCalls - mouseBefore << " times";
  EXPECT_EQ(moving, 1);
  EXPECT_EQ(xBegin, x);
  EXPECT_EQ(yBegin, y);

  // Two motion events to the right: two turns of 2.1 degrees, clockwise seen from above.
  const int motionBefore = gMotionCalls;
  pointerTo(x + 7, y);
  ASSERT_TRUE(pumpUntil([&] { return gMotionCalls == motionBefore + 1; }))
      << "the motion callback ran " << gMotionCalls - motionBefore << " times of 1";
  pointerTo(x + 30, y);
  ASSERT_TRUE(pumpUntil([&] { return gMotionCalls == motionBefore + 2; }))
      << "the motion callback ran " << gMotionCalls - motionBefore << " times of 2";
  XTestFakeButtonEvent(gDisplay, 1, False, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return moving == 0; })) << "moving is " << moving;

  EXPECT_NEAR(apptest::headingDegrees(eye()), apptest::headingDegrees(eye0) - 4.2, 1e-4);
  EXPECT_NEAR(yeye, eye0.y, 1e-5);
  EXPECT_NEAR(std::hypot(xeye, zeye), std::hypot(eye0.x, eye0.z), 1e-5);
  expectNear(reference(), {0, 0, 0}, 0, "reference");

  // Motion with no button held turns nothing.
  const Vec3 eye1 = eye();
  pointerTo(x - 40, y + 40);
  for (int i = 0; i < 5; i++) {
    glutMainLoopEvent();
  }
  expectNear(eye(), eye1, 0, "eye after motion without a button");
}

}  // namespace
