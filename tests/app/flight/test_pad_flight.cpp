// The gamepads flying the helicopter through the program's real step path: SDL's virtual pads
// plugged in while the program's step loop polls them (runStep, run here one step at a time, and
// the loop's own timers inside GLUT's loop). A stick pushed all the way flies as far as the held
// arrow in the same steps; at a share f of its travel (f - d) / (1 - d) as far for dead zone d;
// inside the dead zone not at all; by the arrows' rules (flying only, within the limits). A pad
// pulled out mid-hold leaves the helicopter hovering; a second pad works; a stick ends the demo.
// And what it costs while waiting: with no pad no step timer runs, only a slow look for one; with
// no joystick subsystem nothing at all, and nothing printed.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/animations.h"
#include "app/flight/arrows.h"
#include "app/flight/steps.h"
#include "app/input/controls.h"
#include "app/input/dispatch.h"
#include "app/overlay/COverlay.h"
#include "app/overlay/helppanel.h"
#include "app/project_main.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/SdlRefusal.h"
#include "support/VirtualPad.h"

// Every timer the program arms, seen on its way to GLUT (the test links with
// -Wl,--wrap=glutTimerFunc), with its wait.
struct Arming {
  unsigned int milliseconds;
  void (*callback)(int);
};
std::vector<Arming> gArmings;
extern "C" void __real_glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value);
extern "C" void __wrap_glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value) {
  gArmings.push_back({milliseconds, callback});
  __real_glutTimerFunc(milliseconds, callback, value);
}

namespace {

using apptest::helicopterPosition;
using apptest::Vec3;
using testpad::axisAt;
using testpad::triggerAt;
using testpad::VirtualPad;

constexpr int kSteps = 90;
constexpr double kD = Gamepads::kDefaultDeadZone;
// An axis moves in steps of 1 / 32767 of its travel: a share is that exact at best.
constexpr double kShareTolerance = 2.0 / 32767;

// What the flight shows: the helicopter's whole matrix, the camera, the height climbed.
struct Flight {
  Matrix helicopter;
  double eye[3];
  double target[3];
  double climbed;
};
Flight flightNow() {
  return {myWorld.myHelicopter->MC, {xeye, yeye, zeye}, {xref, yref, zref}, height};
}
// The largest difference between two flights' values.
double difference(const Flight& a, const Flight& b) {
  double most = 0;
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      most = std::max(most, std::abs(a.helicopter.mat[r][c] - b.helicopter.mat[r][c]));
    }
  }
  for (int i = 0; i < 3; i++) {
    most = std::max(most, std::abs(a.eye[i] - b.eye[i]));
    most = std::max(most, std::abs(a.target[i] - b.target[i]));
  }
  return std::max(most, std::abs(a.climbed - b.climbed));
}

// Flying at p, nose along +z, the eye behind and above it and the camera on it.
void flyingAt(Vec3 p) {
  apptest::resetApp();
  apptest::flyAtWithCameraOn(p);
}
const Vec3 kStart = {0, 4, 0};

double distanceFrom(Vec3 p) {
  const Vec3 h = helicopterPosition();
  return std::sqrt((h.x - p.x) * (h.x - p.x) + (h.y - p.y) * (h.y - p.y) +
                   (h.z - p.z) * (h.z - p.z));
}

void runSteps(int n) {
  for (int i = 0; i < n; i++) {
    runStep();
  }
}

class AppGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
    startGamepads(kD);
    ASSERT_TRUE(gamepads().started()) << SDL_GetError();
    // The test's own hold on the joystick subsystem, for its virtual pads.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    listenToPads();
  }
  void TearDown() override {
    devices_.clear();
    gamepads().poll();
    apptest::resetApp();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // A pad plugged in and taken up by the next step's poll.
  VirtualPad& plug(const char* name = "Test Pad",
                   VirtualPad::Kind kind = VirtualPad::Kind::kGamepad) {
    devices_.push_back(std::make_unique<VirtualPad>(name, kind));
    gamepads().poll();
    EXPECT_GT(gamepads().count(), 0);
    return *devices_.back();
  }

  std::vector<std::unique_ptr<VirtualPad>> devices_;
};

// --- The sticks against the held arrows ----------------------------------------------------------

struct StickCase {
  const char* what;
  int axis;       // the gamepad's SDL_GameControllerAxis
  int full;       // its raw value pushed (or pulled) all the way
  int key;        // the arrow that does the same held ...
  int modifiers;  // ... with these
};
const StickCase kStickCases[] = {
    {"left stick forward", SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin, GLUT_KEY_UP, 0},
    {"left stick back", SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMax, GLUT_KEY_DOWN, 0},
    {"left stick left", SDL_CONTROLLER_AXIS_LEFTX, testpad::kAxisMin, GLUT_KEY_LEFT, 0},
    {"left stick right", SDL_CONTROLLER_AXIS_LEFTX, testpad::kAxisMax, GLUT_KEY_RIGHT, 0},
    {"right stick left", SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMin, GLUT_KEY_LEFT,
     GLUT_ACTIVE_SHIFT},
    {"right stick right", SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax, GLUT_KEY_RIGHT,
     GLUT_ACTIVE_SHIFT},
    {"right stick forward", SDL_CONTROLLER_AXIS_RIGHTY, testpad::kAxisMin, GLUT_KEY_UP,
     GLUT_ACTIVE_SHIFT},
    {"right stick back", SDL_CONTROLLER_AXIS_RIGHTY, testpad::kAxisMax, GLUT_KEY_DOWN,
     GLUT_ACTIVE_SHIFT},
    {"right trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, testpad::kAxisMax, GLUT_KEY_UP,
     GLUT_ACTIVE_SHIFT},
    {"left trigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, testpad::kAxisMax, GLUT_KEY_DOWN,
     GLUT_ACTIVE_SHIFT},
};

// The flight after `steps` steps of the arrow held past its delay, from flying at the start: the
// held motion as the step loop runs it, after the installed animation's step.
Flight heldArrowFlight(int key, int modifiers, int steps) {
  flyingAt(kStart);
  HeldKeys keys(kHoldDelaySteps);
  keys.hold(key, kHoldDelaySteps + 1);
  keys.setModifiers(modifiers);
  for (int i = 0; i < steps; i++) {
    installedAnimation()();
    heldMotionStep(keys);
  }
  return flightNow();
}

TEST_F(AppGamepad, AStickPushedAllTheWayFor90StepsFliesAsFarAsA90StepArrowHold) {
  for (const StickCase& c : kStickCases) {
    SCOPED_TRACE(c.what);
    const Flight held = heldArrowFlight(c.key, c.modifiers, kSteps);
    flyingAt(kStart);
    const Flight start = flightNow();
    VirtualPad& pad = plug();
    pad.setAxis(c.axis, c.full);
    runSteps(kSteps);
    const Flight flown = flightNow();
    EXPECT_GT(difference(flown, start), 0.5) << "the stick moved nothing";
    EXPECT_LT(difference(flown, held), 1e-9);
    devices_.clear();
  }
}

// Along the nose, 90 steps at 25 units a second are 37.5 units; at a share f of the stick's travel
// they are (f - d) / (1 - d) of that, for the dead zone d the pads were started with.
TEST_F(AppGamepad, AStickAtAShareOfItsTravelFliesThatShareOfTheWayPastTheDeadZone) {
  const double fullWay = kSteps * kHeldFlySpeed / kStepsPerSecond;
  for (const double d : {kD, 0.3, 0.0}) {
    gamepads().stop();
    startGamepads(d);
    for (const double f : {0.2, 0.35, 0.6, 0.9, 1.0}) {
      SCOPED_TRACE("dead zone " + std::to_string(d) + ", share " + std::to_string(f));
      flyingAt(kStart);
      VirtualPad& pad = plug();
      pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, axisAt(-f));
      runSteps(kSteps);
      const double expected = f > d ? fullWay * (f - d) / (1 - d) : 0.0;
      EXPECT_NEAR(distanceFrom(kStart), expected, fullWay * kShareTolerance + 1e-9);
      devices_.clear();
    }
  }
}

TEST_F(AppGamepad, SticksInsideTheDeadZoneMoveNothing) {
  flyingAt(kStart);
  VirtualPad& pad = plug();
  const Flight start = flightNow();
  for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
                   SDL_CONTROLLER_AXIS_RIGHTY}) {
    pad.setAxis(axis, axisAt(kD * 0.9));
  }
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, triggerAt(kD * 0.5));
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerAt(kD * 0.9));
  runSteps(kSteps);
  EXPECT_EQ(difference(flightNow(), start), 0);
}

// A flight stick without a mapping: its axes fly, turn and climb as the pad's sticks do.
TEST_F(AppGamepad, AFlightSticksAxesFlyTurnAndClimbAsThePadsSticks) {
  struct Case {
    int axis;
    int value;
    int key;
    int modifiers;
  };
  const Case cases[] = {
      {0, testpad::kAxisMax, GLUT_KEY_RIGHT, 0},
      {1, testpad::kAxisMin, GLUT_KEY_UP, 0},
      {2, testpad::kAxisMin, GLUT_KEY_LEFT, GLUT_ACTIVE_SHIFT},
      {3, testpad::kAxisMin, GLUT_KEY_UP, GLUT_ACTIVE_SHIFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    const Flight held = heldArrowFlight(c.key, c.modifiers, kSteps);
    flyingAt(kStart);
    VirtualPad& stick = plug("Test Stick", VirtualPad::Kind::kFlightStick);
    stick.setAxis(c.axis, c.value);
    runSteps(kSteps);
    EXPECT_LT(difference(flightNow(), held), 1e-9);
    devices_.clear();
  }
}

// --- The arrows' rules
// -----------------------------------------------------------------------------

TEST_F(AppGamepad, SticksMoveTheHelicopterOnlyWhileItFlies) {
  VirtualPad& pad = plug();
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin);
  pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax);
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, testpad::kAxisMax);
  // On the ground.
  const Flight grounded = flightNow();
  runSteps(kSteps);
  EXPECT_EQ(difference(flightNow(), grounded), 0) << "grounded";
  // Taking off: the take-off's own climb, and nothing of the sticks'.
  FlightState::startTakeOff();
  const Vec3 before = helicopterPosition();
  runSteps(kSteps);
  const Vec3 after = helicopterPosition();
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.z, before.z);
  EXPECT_EQ(FlightState::phase(), FlightPhase::TakingOff);
}

TEST_F(AppGamepad, SticksStayWithinTheRangeAndHeightLimits) {
  flyingAt({0, 9, 80});
  VirtualPad& pad = plug();
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin);
  pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, testpad::kAxisMin);
  runSteps(10 * kSteps);
  const Vec3 p = helicopterPosition();
  EXPECT_LT(std::hypot(p.x, p.z), World::kMaxHorizontalDistance);
  EXPECT_GT(p.z, 80) << "it flew towards the limit";
  EXPECT_LE(p.y, 10.0);
  EXPECT_GT(p.y, 9.5) << "it climbed towards the ceiling";
}

// --- Plugging in and pulling out -----------------------------------------------------------------

TEST_F(AppGamepad, APadPulledOutMidHoldLeavesTheHelicopterHovering) {
  flyingAt(kStart);
  VirtualPad& pad = plug();
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin);
  pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax);
  runSteps(30);
  ::testing::internal::CaptureStdout();
  pad.pullOut();
  runStep();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Hoverdrift: gamepad \"Test Pad\" pulled out.\n");
  const Flight hovering = flightNow();
  runSteps(kSteps);
  EXPECT_EQ(difference(flightNow(), hovering), 0);
  EXPECT_EQ(FlightState::phase(), FlightPhase::Flying);
  EXPECT_FALSE(heldKeys().any());
}

TEST_F(AppGamepad, ASecondPadPluggedInFliesToo) {
  flyingAt(kStart);
  VirtualPad& first = plug("First");
  VirtualPad& second = plug("Second");
  EXPECT_EQ(gamepads().count(), 2);
  second.setAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin);
  runSteps(kSteps);
  const double fullWay = kSteps * kHeldFlySpeed / kStepsPerSecond;
  EXPECT_NEAR(distanceFrom(kStart), fullWay, 1e-9);
  // The second goes on alone once the first has gone.
  first.pullOut();
  const Vec3 p = helicopterPosition();
  runSteps(kSteps);
  EXPECT_NEAR(distanceFrom(p), fullWay, 1e-9);
}

TEST_F(AppGamepad, AStickPushedGivesControlBackFromTheDemo) {
  VirtualPad& pad = plug();
  demoFlight().start();
  runSteps(10);
  ASSERT_TRUE(demoFlight().running());
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, testpad::kAxisMax);
  runStep();
  EXPECT_FALSE(demoFlight().running());
  EXPECT_FALSE(heldKeys().any());
}

// --- The help panel ------------------------------------------------------------------------------

// The lowest row of the window, counted from the bottom, that the help panel changes.
int panelBottom() {
  auto frame = [](bool panel) {
    beginFrame();
    myWorld.drawObject(textures);
    if (panel) {
      apptest::drawControlsPanel();
    }
    glFinish();
    return testgl::readBack();
  };
  const testgl::Image scene = frame(false);
  const testgl::Image shown = frame(true);
  for (int y = 0; y < shown.height; y++) {
    for (int x = 0; x < shown.width; x++) {
      const unsigned char* p = scene.at(x, y);
      const unsigned char* q = shown.at(x, y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
        return y;
      }
    }
  }
  return -1;
}

TEST_F(AppGamepad, TheHelpPanelListsThePadsRowsOnlyWhileAPadIsPluggedIn) {
  int padRows = 0;
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    EXPECT_EQ(helpListsRow(programControls()[i]), !programControls()[i].pad)
        << programControls()[i].input;
    padRows += programControls()[i].pad ? 1 : 0;
  }
  ASSERT_GT(padRows, 0);
  const int without = panelBottom();
  plug();
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    EXPECT_TRUE(helpListsRow(programControls()[i])) << programControls()[i].input;
  }
  const int with = panelBottom();
  EXPECT_EQ(without - with, padRows * Overlay::kPanelFont.lineHeight);
  devices_.clear();
  gamepads().poll();
  EXPECT_EQ(panelBottom(), without);
}

// --- The step loop's timers and the pause
// ----------------------------------------------------------------------

// The timers armed since `from` with `callback`, or with any other callback.
int armingsOf(std::size_t from, void (*callback)(int), bool other = false) {
  int n = 0;
  for (std::size_t i = from; i < gArmings.size(); i++) {
    n += (gArmings[i].callback == callback) != other ? 1 : 0;
  }
  return n;
}

// Runs GLUT's loop for `ms` milliseconds.
void pumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  testgl::pumpUntil([&] { return std::chrono::steady_clock::now() >= end; },
                    std::chrono::milliseconds(ms + 1000));
}

TEST_F(AppGamepad, WithNoPadOnlyASlowLookRunsAndAPadPluggedInIsSeenStanding) {
  // Let any run of steps left from before end.
  pumpFor(300);
  ASSERT_EQ(gamepads().count(), 0);
  std::size_t from = gArmings.size();
  pumpFor(1000);
  // Four looks a second, each armed kPadWatchInterval ahead, and nothing else.
  const std::size_t looks = gArmings.size() - from;
  EXPECT_GE(looks, 3u);
  EXPECT_LE(looks, 5u);
  void (*look)(int) = gArmings.back().callback;
  EXPECT_EQ(armingsOf(from, look, true), 0) << "a timer other than the look";
  for (std::size_t i = from; i < gArmings.size(); i++) {
    EXPECT_EQ(gArmings[i].milliseconds, kPadWatchInterval);
  }

  // Plugged in, the pad is taken up within a look, and the steps run for it while the helicopter
  // stands: A takes off.
  devices_.push_back(std::make_unique<VirtualPad>("Test Pad"));
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(testgl::pumpUntil([] { return gamepads().count() == 1; },
                                std::chrono::milliseconds(2 * kPadWatchInterval + 500)))
      << gamepads().count() << " pads taken up";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Hoverdrift: gamepad \"Test Pad\" plugged in.\n");
  from = gArmings.size();
  pumpFor(200);
  EXPECT_GT(armingsOf(from, look, true), 5) << "no steps run for the pad";
  ASSERT_EQ(FlightState::phase(), FlightPhase::Grounded);
  devices_.back()->click(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(testgl::pumpUntil([] { return FlightState::phase() == FlightPhase::TakingOff; },
                                std::chrono::milliseconds(1000)))
      << "A left it " << FlightState::phaseName(FlightState::phase());

  // Pulled out with nothing else to step, the steps end and the slow look comes back.
  apptest::resetApp();
  devices_.clear();
  EXPECT_TRUE(
      testgl::pumpUntil([] { return gamepads().count() == 0; }, std::chrono::milliseconds(1000)))
      << gamepads().count() << " pads still taken up";
  pumpFor(100);
  from = gArmings.size();
  pumpFor(1000);
  EXPECT_EQ(armingsOf(from, look, true), 0);
  EXPECT_GE(armingsOf(from, look), 3);
}

// Paused, no step runs: the pad's buttons are looked at, ten times a second and with no step
// timer, and its sticks move nothing; Start resumes, and the sticks fly again.
TEST_F(AppGamepad, PausedAPadsSticksMoveNothingAndStartResumes) {
  flyingAt(kStart);
  VirtualPad& pad = plug();
  // While the steps run, a look armed before them finds them running and is not armed again: the
  // pause alone must arm the next.
  pumpFor(kPadWatchInterval + 100);
  setPaused(true);
  pumpFor(100);
  const Flight still = flightNow();
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin);
  pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax);
  const std::size_t from = gArmings.size();
  pumpFor(1000);
  EXPECT_EQ(difference(flightNow(), still), 0) << "a stick moved the helicopter while paused";
  // Only the look at the buttons, kPadPausedInterval apart.
  ASSERT_FALSE(gArmings.size() == from) << "nothing looks at the pad's buttons";
  void (*look)(int) = gArmings.back().callback;
  EXPECT_EQ(armingsOf(from, look, true), 0) << "a step timer while paused";
  EXPECT_GE(armingsOf(from, look), 8);
  EXPECT_LE(armingsOf(from, look), 11);
  for (std::size_t i = from; i < gArmings.size(); i++) {
    EXPECT_EQ(gArmings[i].milliseconds, kPadPausedInterval);
  }
  // B pressed while paused lands nothing (as l does).
  pad.click(SDL_CONTROLLER_BUTTON_B);
  pumpFor(300);
  EXPECT_EQ(FlightState::phase(), FlightPhase::Flying);
  EXPECT_TRUE(paused());
  pad.click(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(testgl::pumpUntil([] { return !paused(); }, std::chrono::milliseconds(1000)))
      << "Start did not resume";
  pumpFor(200);
  EXPECT_GT(difference(flightNow(), still), 1) << "the sticks do not fly after the pause";
  // And Start pauses again.
  pad.click(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(testgl::pumpUntil([] { return paused(); }, std::chrono::milliseconds(1000)))
      << "Start did not pause again";
  setPaused(false);
}

// Last: once the pads are stopped here, this program's loop has no SDL any more.
TEST(AppGamepadWithoutSdl, NoJoystickSubsystemArmsNothingAndPrintsNothing) {
  testgl::resetState();
  apptest::resetApp();
  gamepads().stop();
  SDL_Quit();
  testpad::gRefuseSdlStart = true;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const std::size_t from = gArmings.size();
  startGamepads(kD);
  pumpFor(600);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  testpad::gRefuseSdlStart = false;
  EXPECT_FALSE(gamepads().started());
  EXPECT_EQ(gArmings.size(), from) << "a timer armed";
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  // And the steps run as they do without pads: nothing moves on the ground.
  const Flight before = flightNow();
  runSteps(kSteps);
  EXPECT_EQ(difference(flightNow(), before), 0);
}

}  // namespace
