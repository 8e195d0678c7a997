// Held arrow keys with real X input, on an X server of this test program's own whose keyboard
// auto-repeat the test sets: XTEST presses a key and lets the server repeat it, freeglut delivers
// the presses, the repeats and the release to the program's own key callbacks, and the program's
// steps run in GLUT's timer as they do in the program.
//
// A hold's length is counted in steps of the step clock (the held keys' own count), never by a
// stopwatch: what a hold does is checked against the steps it lasted.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/flight/CFlightState.h"
#include "app/flight/steps.h"
#include "app/input/input.h"
#include "app/platform/xkeyboard.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/XProgram.h"

namespace {

using apptest::eye;
using apptest::helicopterPosition;
using apptest::reference;
using apptest::Vec3;

// The X server of this program alone, started before main opens the test window on it: its
// keyboard repeat can be set without touching another test's, and no other window takes the
// focus.
struct OwnServer {
  xprog::PrivateX x;
  std::string problem;
  OwnServer() {
    problem = x.start();
    if (problem.empty()) {
      setenv("DISPLAY", x.name().c_str(), 1);
    }
  }
};
OwnServer gServer;

// A held step does this share of what one press does: 25 presses a second, at 60 steps a second.
constexpr double kStepPerPress = 25.0 / 60.0;
constexpr int kDelaySteps = 30;  // half a second of steps before a hold moves
constexpr int kHoldSteps = 90;   // the length of a hold, in steps
// Software GL under the sanitizers is slow; a hold of 90 steps takes 1.5 s on any machine that
// keeps the pace, and far longer is a fault.
constexpr auto kLimit = std::chrono::seconds(60);

Display* gDisplay = nullptr;
Window gWindow = 0;
int gArrowPresses = 0;   // arrow presses delivered to the window, the repeats among them
int gArrowReleases = 0;  // arrow releases delivered to the window
Vec3 gHeliAtRelease{0, 0, 0};

// Frames drawn while an arrow moves the helicopter, and how many of them differ from the frame
// before.
bool gWatchFrames = false;
int gMovingFrames = 0;
int gChangedFrames = 0;
std::vector<unsigned char> gLastFrame;

void pressed(int key, int x, int y) {
  if (HeldKeys::isArrow(key)) {
    gArrowPresses++;
  }
  processSpecialKeys(key, x, y);
}

void released(int key, int x, int y) {
  if (HeldKeys::isArrow(key)) {
    gArrowReleases++;
    gHeliAtRelease = helicopterPosition();
  }
  specialKeyReleased(key, x, y);
}

void watchedDisplay() {
  display();
  if (!gWatchFrames) {
    return;
  }
  bool moving = false;
  for (int key : {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT}) {
    moving = moving || heldKeys().moving(key);
  }
  // Mesa's software driver keeps the back buffer's content after the swap.
  testgl::Image frame = testgl::readBack(GL_BACK);
  if (moving) {
    gMovingFrames++;
    gChangedFrames += frame.rgb != gLastFrame;
  }
  gLastFrame = std::move(frame.rgb);
}

KeyCode code(KeySym sym) {
  return XKeysymToKeycode(gDisplay, sym);
}

void keyEvent(KeySym sym, bool down) {
  XTestFakeKeyEvent(gDisplay, code(sym), down ? True : False, CurrentTime);
  XSync(gDisplay, False);
}

// Runs GLUT's loop one event round at a time until `done`; false if it takes longer than kLimit.
bool pumpUntil(const std::function<bool()>& done) {
  return testgl::pumpUntil(done, kLimit);
}

// Lets GLUT's loop run for a while with nothing to wait for.
void pumpFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    glutMainLoopEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int glutKeyOf(KeySym sym) {
  switch (sym) {
    case XK_Up:
    case XK_KP_Up:
      return GLUT_KEY_UP;
    case XK_Down:
      return GLUT_KEY_DOWN;
    case XK_Left:
      return GLUT_KEY_LEFT;
    default:
      return GLUT_KEY_RIGHT;
  }
}

// The keyboard repeats a held key after `delayMs`, `perSecond` times a second.
void setRepeat(unsigned int delayMs, unsigned int perSecond) {
  ASSERT_TRUE(XkbSetAutoRepeatRate(gDisplay, XkbUseCoreKbd, delayMs, 1000 / perSecond));
  XSync(gDisplay, False);
  unsigned int delay = 0, interval = 0;
  ASSERT_TRUE(XkbGetAutoRepeatRate(gDisplay, XkbUseCoreKbd, &delay, &interval));
  ASSERT_EQ(delay, delayMs);
  ASSERT_EQ(interval, 1000 / perSecond);
}

// Presses the modifiers, then the keys, and holds them until the first key has been held for
// `steps` steps; answers each key's held steps then. The keys stay down.
std::vector<int> holdFor(const std::vector<KeySym>& mods, const std::vector<KeySym>& keys,
                         int steps) {
  for (KeySym m : mods) {
    keyEvent(m, true);
  }
  for (KeySym k : keys) {
    keyEvent(k, true);
  }
  const int first = glutKeyOf(keys.front());
  EXPECT_TRUE(pumpUntil([&] { return heldKeys().heldSteps(first) >= steps; }))
      << "the hold did not reach " << steps << " steps: " << apptest::heldArrows();
  // No step runs between this look and the release: the counts are the hold's length.
  std::vector<int> held;
  for (KeySym k : keys) {
    held.push_back(heldKeys().heldSteps(glutKeyOf(k)));
  }
  return held;
}

// Lets go of the keys, then of the modifiers, and waits until the program has seen it.
void letGo(const std::vector<KeySym>& mods, const std::vector<KeySym>& keys) {
  for (KeySym k : keys) {
    keyEvent(k, false);
  }
  for (KeySym m : mods) {
    keyEvent(m, false);
  }
  EXPECT_TRUE(pumpUntil([] { return !heldKeys().any(); }))
      << "a key is still held: " << apptest::heldArrows();
}

// What a press and the held steps after the delay add up to: one press, and kStepPerPress of a
// press for each step held past the delay.
double pressesOfHold(int heldSteps) {
  return 1 + (heldSteps - kDelaySteps) * kStepPerPress;
}

class AppHold : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(gServer.problem, "") << "no X server of the test's own";
    ASSERT_EQ(xprog::currentInputWindow(&gDisplay, &gWindow), "");
    // As main installs them.
    glutSpecialFunc(pressed);
    glutSpecialUpFunc(released);
    glutKeyboardFunc(keyboardAction);
    glutDisplayFunc(watchedDisplay);
    setUpKeyRepeat();
    init();
  }

  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
    ASSERT_NO_FATAL_FAILURE(setRepeat(250, 25));
    xprog::focusAndPoint(gDisplay, gWindow, testgl::kWindowSize / 2, testgl::kWindowSize / 2);
    pumpFor(std::chrono::milliseconds(20));
  }
  void TearDown() override {
    gWatchFrames = false;
    apptest::resetApp();
  }

  // Flying at `p`, nose along +z, with the eye behind and above.
  static void flyAt(Vec3 p) {
    apptest::flyAt(p);
    setReferenceToHelicopterForTest();
  }
  static void setReferenceToHelicopterForTest() {
    const Vec3 h = helicopterPosition();
    xref = static_cast<GLfloat>(h.x);
    yref = static_cast<GLfloat>(h.y);
    zref = static_cast<GLfloat>(h.z);
  }
};

TEST_F(AppHold, AHoldFliesTheSameDistanceAtEveryRepeatRateAndTheRepeatsAddNothing) {
  struct Flown {
    int held;
    double distance;
  };
  std::vector<Flown> flown;
  for (unsigned int rate : {15u, 60u}) {
    SCOPED_TRACE("repeat rate " + std::to_string(rate));
    apptest::resetApp();
    ASSERT_NO_FATAL_FAILURE(setRepeat(250, rate));
    flyAt({0, 4, 0});
    const double z0 = helicopterPosition().z;
    const int pressesBefore = gArrowPresses;
    gWatchFrames = rate == 60;
    const std::vector<int> held = holdFor({}, {XK_Up}, kHoldSteps);
    gWatchFrames = false;
    letGo({}, {XK_Up});
    // The server did repeat the key: 1.25 s of repeats at least went by, and a busy server may
    // skip some.
    EXPECT_GE(gArrowPresses - pressesBefore, 1 + static_cast<int>(rate) / 3) << "too few repeats";
    const double distance = helicopterPosition().z - z0;
    EXPECT_NEAR(distance, pressesOfHold(held[0]), 1e-6) << "held " << held[0] << " steps";
    EXPECT_NEAR(helicopterPosition().x, 0, 1e-9);
    flown.push_back({held[0], distance});
    std::printf("repeat rate %u a second: %d presses delivered, held %d steps, flew %.4f units\n",
                rate, gArrowPresses - pressesBefore, held[0], distance);
  }
  ASSERT_EQ(flown.size(), 2u);
  // The same hold, within the steps by which the two holds' ends differ (none on a machine that
  // keeps the pace: the look that ends a hold comes after each step).
  EXPECT_LE(std::fabs(flown[0].distance - flown[1].distance),
            kStepPerPress * std::abs(flown[0].held - flown[1].held) + 1e-6);
  // The picture moves on in nearly every frame of the hold.
  EXPECT_GT(gMovingFrames, 10);
  EXPECT_GE(gChangedFrames, gMovingFrames * 9 / 10)
      << gChangedFrames << " of " << gMovingFrames << " frames changed";
}

// What one press of a key does; a hold does it once and then kStepPerPress of it every step past
// the delay.
struct KeyEffect {
  KeySym key;
  Vec3 heli;     // helicopter and eye move by this
  double climb;  // height changes by this
  double turn;   // degrees the nose turns towards +x
  Vec3 pan;      // the reference point moves by this, while the helicopter stays
};

struct HoldCase {
  const char* name;
  bool flying;
  std::vector<KeySym> mods;
  std::vector<KeyEffect> keys;  // held together
};

void PrintTo(const HoldCase& c, std::ostream* os) {
  *os << c.name;
}

class AppHoldMoves : public AppHold, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(AppHoldMoves, APressThenEveryStepPastTheDelay) {
  const HoldCase c = GetParam();
  if (c.flying) {
    flyAt({2, 4, -1});
  }
  const Vec3 heli0 = helicopterPosition(), eye0 = eye(), ref0 = reference();
  const double height0 = height;
  const double eyeHeading0 = apptest::headingDegrees(eye0 - heli0);
  std::vector<KeySym> keys;
  for (const KeyEffect& k : c.keys) {
    keys.push_back(k.key);
  }
  const std::vector<int> held = holdFor(c.mods, keys, 60);
  letGo(c.mods, keys);

  Vec3 heli = heli0, pan = {0, 0, 0};
  double climb = 0, turn = 0;
  for (std::size_t i = 0; i < c.keys.size(); i++) {
    const double presses = pressesOfHold(held[i]);
    heli = heli + presses * c.keys[i].heli;
    pan = pan + presses * c.keys[i].pan;
    climb += presses * c.keys[i].climb;
    turn += presses * c.keys[i].turn;
  }
  expectNear(helicopterPosition(), heli, 1e-5, "helicopter");
  EXPECT_NEAR(height, height0 + climb, 1e-4);
  EXPECT_NEAR(apptest::headingDegrees(apptest::nose()), turn, 1e-4);
  if (turn != 0) {
    // The eye turns about the helicopter by 0.7 of 4/3 of the helicopter's turn.
    EXPECT_NEAR(apptest::headingDegrees(eye() - heli0), eyeHeading0 + turn * 2.8 / 3, 1e-4);
  } else {
    expectNear(eye(), eye0 + (heli - heli0), 1e-5, "eye");
  }
  if (c.flying) {
    const Vec3 h = helicopterPosition();
    expectNear(reference(), h, 1e-5, "reference on the helicopter");
  } else {
    expectNear(reference(), ref0 + pan, 1e-4, "reference");
  }
}

const Vec3 kStill{0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Keys, AppHoldMoves,
    ::testing::Values(
        HoldCase{"up", true, {}, {{XK_Up, {0, 0, 1}, 0, 0, kStill}}},
        HoldCase{"right", true, {}, {{XK_Right, {-1, 0, 0}, 0, 0, kStill}}},
        // The keypad's arrow (X keycode 80 with Num Lock off), which GLUT reports as the arrow.
        HoldCase{"keypad_up", true, {}, {{XK_KP_Up, {0, 0, 1}, 0, 0, kStill}}},
        HoldCase{"shift_up_climbs", true, {XK_Shift_L}, {{XK_Up, {0, 0.05, 0}, 0.05, 0, kStill}}},
        HoldCase{"shift_left_turns", true, {XK_Shift_L}, {{XK_Left, kStill, 0, 3, kStill}}},
        // Two arrows at once: both move every step, a diagonal.
        HoldCase{"up_and_left",
                 true,
                 {},
                 {{XK_Up, {0, 0, 1}, 0, 0, kStill}, {XK_Left, {1, 0, 0}, 0, 0, kStill}}},
        // A turn and a climb together.
        HoldCase{"shift_up_and_right",
                 true,
                 {XK_Shift_L},
                 {{XK_Up, {0, 0.05, 0}, 0.05, 0, kStill}, {XK_Right, kStill, 0, -3, kStill}}},
        // On the ground with no animation running only CTRL does anything, and it goes on.
        HoldCase{"ctrl_right_on_the_ground",
                 false,
                 {XK_Control_L},
                 {{XK_Right, kStill, 0, 0, {-1, 0, 0}}}},
        HoldCase{"up_on_the_ground", false, {}, {{XK_Up, kStill, 0, 0, kStill}}}),
    [](const ::testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });

TEST_F(AppHold, AModifierPressedOrLetGoDuringAHoldSwitchesTheMotionAtTheNextStep) {
  flyAt({0, 4, 0});
  keyEvent(XK_Up, true);
  ASSERT_TRUE(pumpUntil([] { return heldKeys().heldSteps(GLUT_KEY_UP) >= 40; }))
      << "held: " << apptest::heldArrows();

  struct Phase {
    const char* name;
    bool shift;
    Vec3 perStep;  // the helicopter's move a step
  };
  for (const Phase& p : {Phase{"shift pressed", true, {0, 0.05 * kStepPerPress, 0}},
                         Phase{"shift let go", false, {0, 0, kStepPerPress}}}) {
    SCOPED_TRACE(p.name);
    const Vec3 before = helicopterPosition();
    const int heldBefore = heldKeys().heldSteps(GLUT_KEY_UP);
    keyEvent(XK_Shift_L, p.shift);
    ASSERT_TRUE(pumpUntil([&] { return heldKeys().heldSteps(GLUT_KEY_UP) >= heldBefore + 5; }))
        << "UP was held " << heldBefore << " steps before; now " << apptest::heldArrows();
    const int steps = heldKeys().heldSteps(GLUT_KEY_UP) - heldBefore;
    // Every step after the change moved the new way.
    expectNear(helicopterPosition(), before + steps * p.perStep, 1e-5, "helicopter");
  }
  letGo({}, {XK_Up});
}

TEST_F(AppHold, AReleaseStopsTheMotionAtTheNextStep) {
  flyAt({0, 4, 0});
  const int releasesBefore = gArrowReleases;
  holdFor({}, {XK_Left}, 45);
  letGo({}, {XK_Left});
  ASSERT_EQ(gArrowReleases, releasesBefore + 1);
  // Nothing moved after the release reached the window, and nothing moves afterwards.
  expectNear(helicopterPosition(), gHeliAtRelease, 0, "helicopter after the release");
  pumpFor(std::chrono::milliseconds(300));
  expectNear(helicopterPosition(), gHeliAtRelease, 0, "helicopter a while after");
}

TEST_F(AppHold, AReleaseWhileAnotherWindowHasTheFocusStopsItToo) {
  flyAt({0, 4, 0});
  const Window other =
      XCreateSimpleWindow(gDisplay, DefaultRootWindow(gDisplay), 0, 0, 200, 200, 0, 0, 0);
  XMapRaised(gDisplay, other);
  XSync(gDisplay, False);
  const int releasesBefore = gArrowReleases;
  holdFor({}, {XK_Up}, 45);
  XSetInputFocus(gDisplay, other, RevertToPointerRoot, CurrentTime);
  XSync(gDisplay, False);
  keyEvent(XK_Up, false);
  EXPECT_TRUE(pumpUntil([] { return !heldKeys().any(); }))
      << "it flies on by itself: " << apptest::heldArrows();
  EXPECT_EQ(gArrowReleases, releasesBefore) << "the release reached the window after all";
  const Vec3 stopped = helicopterPosition();
  EXPECT_GT(stopped.z, 1.0) << "the hold never moved";
  pumpFor(std::chrono::milliseconds(300));
  expectNear(helicopterPosition(), stopped, 0, "helicopter a while after");
  XDestroyWindow(gDisplay, other);
  XSync(gDisplay, False);
}

struct PressCase {
  const char* name;
  std::vector<KeySym> mods;
  KeySym key;
  Vec3 heli;
  double turn;
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class AppSinglePress : public AppHold, public ::testing::WithParamInterface<PressCase> {};

TEST_P(AppSinglePress, IsStillOneUnit) {
  const PressCase c = GetParam();
  flyAt({0, 4, 0});
  const Vec3 heli0 = helicopterPosition();
  const int pressesBefore = gArrowPresses;
  xprog::pressKey(gDisplay, c.key, c.mods);
  ASSERT_TRUE(pumpUntil([&] { return gArrowPresses > pressesBefore && !heldKeys().any(); }))
      << gArrowPresses - pressesBefore << " presses arrived; " << apptest::heldArrows();
  // Longer than the hold delay: a press that was let go never turns into a hold.
  pumpFor(std::chrono::milliseconds(700));
  expectNear(helicopterPosition(), heli0 + c.heli, 1e-6, "helicopter");
  EXPECT_NEAR(apptest::headingDegrees(apptest::nose()), c.turn, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AppSinglePress,
    ::testing::Values(PressCase{"up", {}, XK_Up, {0, 0, 1}, 0},
                      PressCase{"down", {}, XK_Down, {0, 0, -1}, 0},
                      PressCase{"shift_down", {XK_Shift_L}, XK_Down, {0, -0.05, 0}, 0},
                      PressCase{"shift_right", {XK_Shift_L}, XK_Right, kStill, -3}),
    [](const ::testing::TestParamInfo<PressCase>& i) { return std::string(i.param.name); });

// A hold obeys what a press obeys, step by step.
struct RuleCase {
  const char* name;
  std::function<void()> setUp;
  std::vector<KeySym> mods;
  KeySym key;
  std::function<void(Vec3 start)> check;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

class AppHoldRules : public AppHold, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AppHoldRules, HoldStepByStep) {
  const RuleCase& c = GetParam();
  c.setUp();
  const Vec3 start = helicopterPosition();
  holdFor(c.mods, {c.key}, 75);
  letGo(c.mods, {c.key});
  c.check(start);
}

constexpr double kFlyStepOfHold = kStepPerPress;

INSTANTIATE_TEST_SUITE_P(
    Limits, AppHoldRules,
    ::testing::Values(
        // Forward from z = 70: the hold would fly 19.75 units, the limit of 86 stops it short.
        RuleCase{"forward_stops_short_of_86",
                 [] {
                   myWorld.translate(0, 4, 70);
                   flight = true;
                   height = 4;
                 },
                 {},
                 XK_Up,
                 [](Vec3) {
                   const double z = helicopterPosition().z;
                   EXPECT_LT(z, 86.0);
                   EXPECT_GT(z, 86.0 - kFlyStepOfHold - 1e-9);
                 }},
        // A climb from 9.5 stops at 10 at most.
        RuleCase{"climb_stops_at_10",
                 [] {
                   myWorld.translate(0, 9.5, 0);
                   flight = true;
                   height = 9.5;
                 },
                 {XK_Shift_L},
                 XK_Up,
                 [](Vec3) {
                   const double y = helicopterPosition().y;
                   EXPECT_LE(y, 10.0);
                   EXPECT_GT(y, 10.0 - 0.05 * kStepPerPress - 1e-9);
                 }},
        // During a take-off the arrows do nothing, held or not: here one started again in the
        // air, where a move would be inside the limits.
        RuleCase{"nothing_during_a_take_off",
                 [] {
                   myWorld.translate(0, 5, 0);
                   FlightState::startTakeOff();
                 },
                 {},
                 XK_Up,
                 [](Vec3 start) {
                   EXPECT_EQ(helicopterPosition().x, start.x);
                   EXPECT_EQ(helicopterPosition().z, start.z);
                   EXPECT_EQ(FlightState::phase(), FlightPhase::TakingOff);
                 }},
        RuleCase{"nothing_during_a_landing",
                 [] {
                   myWorld.translate(0, 8, 0);
                   height = 8;
                   flight = true;
                   FlightState::startLanding();
                 },
                 {},
                 XK_Left,
                 [](Vec3 start) {
                   EXPECT_EQ(helicopterPosition().x, start.x);
                   EXPECT_EQ(helicopterPosition().z, start.z);
                   EXPECT_EQ(FlightState::phase(), FlightPhase::Landing);
                 }}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

}  // namespace
