// The gamepads and joysticks as the platform reads them (Gamepads), with SDL's virtual joysticks
// plugged in and pulled out between polls: the line for each, the sticks' shares past the dead
// zone, the presses since the last poll, a flight stick without a mapping read as a gamepad, two
// pads together, and what is bounded (devices, presses, names). Without SDL's joystick subsystem
// nothing is read and nothing printed: the test links SDL_InitSubSystem wrapped, to make SDL
// refuse to start as it does on a system where it cannot.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/platform/CGamepads.h"
#include "support/LeakCheck.h"
#include "support/SdlRefusal.h"
#include "support/VirtualPad.h"

#ifdef HOVERDRIFT_LEAK_CHECK
// Read by LeakSanitizer. libdbus (1.14), which SDL2 connects to the session bus with when a
// subsystem starts: with no session bus and an X display set, its failed try to start one through
// dbus-launch loses the 1 KB buffer it read the answer into (tests/program/lsan.supp says more).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

namespace {

using testpad::axisAt;
using testpad::triggerAt;
using testpad::VirtualPad;

constexpr double kD = Gamepads::kDefaultDeadZone;
constexpr double kShareWithin = 1.0 / 32767 * 2;  // an axis's raw step, twice

class GamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pads_.start(kD)) << SDL_GetError();
    // The test's own hold on the joystick subsystem, for its virtual pads: it outlives every pad.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    devices_.clear();
    pads_.poll();
    pads_.stop();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  VirtualPad& plug(const char* name, VirtualPad::Kind kind = VirtualPad::Kind::kGamepad,
                   int axes = 4, int buttons = 4) {
    devices_.push_back(std::make_unique<VirtualPad>(name, kind, axes, buttons));
    return *devices_.back();
  }

  // What one poll prints on standard output.
  std::string pollPrinting() {
    ::testing::internal::CaptureStdout();
    pads_.poll();
    return ::testing::internal::GetCapturedStdout();
  }

  std::vector<PadButton> presses() const {
    std::vector<PadButton> all;
    for (int i = 0; i < pads_.pressCount(); i++) {
      all.push_back(pads_.press(i));
    }
    return all;
  }

  Gamepads pads_;
  std::vector<std::unique_ptr<VirtualPad>> devices_;
};

// --- Shares past the dead zone -------------------------------------------------------------------

TEST(GamepadShare, IsNothingInsideTheDeadZoneAndInProportionPastIt) {
  struct Case {
    int value;
    double deadZone;
    double share;
  };
  const Case cases[] = {
      {0, kD, 0},
      {axisAt(0.10), kD, 0},
      {axisAt(-0.15), kD, 0},
      {axisAt(0.16), kD, (0.16 - kD) / (1 - kD)},
      {axisAt(0.5), kD, (0.5 - kD) / (1 - kD)},
      {axisAt(-0.8), kD, -(0.8 - kD) / (1 - kD)},
      {testpad::kAxisMax, kD, 1},
      {testpad::kAxisMin, kD, -1},  // the far end one step beyond the other's
      {axisAt(0.5), 0, 0.5},
      {axisAt(0.5), 0.3, (0.5 - 0.3) / 0.7},
      {axisAt(0.25), 0.3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Gamepads::share(c.value, c.deadZone), c.share, kShareWithin)
        << "value " << c.value << ", dead zone " << c.deadZone;
  }
}

// --- Plugging in and pulling out -----------------------------------------------------------------

TEST_F(GamepadsTest, APadPluggedInIsTakenUpWithALineAndLetGoWithAnother) {
  EXPECT_EQ(pollPrinting(), "");
  EXPECT_EQ(pads_.count(), 0);
  VirtualPad& pad = plug("Test Pad");
  EXPECT_EQ(pollPrinting(), "Hoverdrift: gamepad \"Test Pad\" plugged in.\n");
  EXPECT_EQ(pads_.count(), 1);
  EXPECT_EQ(pollPrinting(), "") << "a pad is taken up once";
  pad.pullOut();
  EXPECT_EQ(pollPrinting(), "Hoverdrift: gamepad \"Test Pad\" pulled out.\n");
  EXPECT_EQ(pads_.count(), 0);
}

TEST_F(GamepadsTest, AStickWithoutAMappingIsAJoystick) {
  VirtualPad& stick = plug("Test Stick", VirtualPad::Kind::kFlightStick);
  EXPECT_EQ(pollPrinting(), "Hoverdrift: joystick \"Test Stick\" plugged in.\n");
  stick.pullOut();
  EXPECT_EQ(pollPrinting(), "Hoverdrift: joystick \"Test Stick\" pulled out.\n");
}

TEST_F(GamepadsTest, APadPulledOutWhileHeldLeavesNothingHeld) {
  VirtualPad& pad = plug("Test Pad");
  pads_.poll();
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin);
  pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax);
  pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerAt(1));
  pads_.poll();
  ASSERT_TRUE(pads_.sticks().any());
  pad.pullOut();
  pads_.poll();
  EXPECT_FALSE(pads_.sticks().any());
  EXPECT_EQ(pads_.pressCount(), 0);
}

TEST_F(GamepadsTest, MoreDevicesThanItReadsAreLeftAloneWithALine) {
  for (int i = 0; i < Gamepads::kMaxPads; i++) {
    plug("Test Pad");
  }
  pads_.poll();
  EXPECT_EQ(pads_.count(), Gamepads::kMaxPads);
  plug("One Too Many");
  EXPECT_EQ(pollPrinting(),
            "Hoverdrift: gamepad \"One Too Many\" left alone: 8 devices are read "
            "already.\n");
  EXPECT_EQ(pads_.count(), Gamepads::kMaxPads);
  // One pulled out makes room for the next plugged in.
  devices_.front()->pullOut();
  pads_.poll();
  plug("Next");
  EXPECT_EQ(pollPrinting(), "Hoverdrift: gamepad \"Next\" plugged in.\n");
  EXPECT_EQ(pads_.count(), Gamepads::kMaxPads);
}

TEST(GamepadNames, AreShownPrintableAndBounded) {
  const std::string longName(100, 'x');
  // A name of 63 ASCII letters and then a two-byte letter: cut after the whole letter.
  const std::string longUtf8 = std::string(63, 'a') + "\xC3\xA9" + "bc";
  struct Case {
    const char* name;
    std::string shown;
  };
  const Case cases[] = {
      {"Xbox 360 Controller", "Xbox 360 Controller"},
      {nullptr, "(no name)"},
      {"", "(no name)"},
      {"Bad\nName\x1b[2J", "Bad?Name?[2J"},
      {"Tab\tDel\x7f", "Tab?Del?"},
      {"Manette \xC3\xA9l\xC3\xA9gante", "Manette \xC3\xA9l\xC3\xA9gante"},
      {longName.c_str(), std::string(Gamepads::kMaxNameBytes, 'x') + "..."},
      {longUtf8.c_str(), std::string(63, 'a') + "\xC3\xA9" + "..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Gamepads::printableName(c.name), c.shown) << (c.name ? c.name : "(null)");
  }
}

// --- The sticks ----------------------------------------------------------------------------------

// Each of a gamepad's axes, at a share of its travel, and where it shows.
TEST_F(GamepadsTest, AGamepadsAxesShowAsTheirSharesPastTheDeadZone) {
  VirtualPad& pad = plug("Test Pad");
  pads_.poll();
  const double f = 0.6;
  const double past = (f - kD) / (1 - kD);
  struct Case {
    const char* what;
    int axis;
    int value;
    double PadSticks::*field;
    double share;
  };
  const Case cases[] = {
      {"left stick right", SDL_CONTROLLER_AXIS_LEFTX, axisAt(f), &PadSticks::leftX, past},
      {"left stick left", SDL_CONTROLLER_AXIS_LEFTX, axisAt(-f), &PadSticks::leftX, -past},
      // SDL's forward is the negative end: forward shows as positive.
      {"left stick forward", SDL_CONTROLLER_AXIS_LEFTY, axisAt(-f), &PadSticks::leftY, past},
      {"left stick back", SDL_CONTROLLER_AXIS_LEFTY, axisAt(f), &PadSticks::leftY, -past},
      {"right stick right", SDL_CONTROLLER_AXIS_RIGHTX, axisAt(f), &PadSticks::rightX, past},
      {"right stick forward", SDL_CONTROLLER_AXIS_RIGHTY, axisAt(-f), &PadSticks::rightY, past},
      {"left trigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, triggerAt(f), &PadSticks::leftTrigger,
       past},
      {"right trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerAt(1), &PadSticks::rightTrigger,
       1},
      {"left stick inside the dead zone", SDL_CONTROLLER_AXIS_LEFTX, axisAt(0.1), &PadSticks::leftX,
       0},
      {"right trigger inside the dead zone", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerAt(0.1),
       &PadSticks::rightTrigger, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pad.setAxis(c.axis, c.value);
    pads_.poll();
    const PadSticks s = pads_.sticks();
    EXPECT_NEAR(s.*(c.field), c.share, kShareWithin);
    // Nothing else shows.
    PadSticks others = s;
    others.*(c.field) = 0;
    EXPECT_FALSE(others.any());
    pad.setAxis(c.axis, c.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? triggerAt(0) : 0);
  }
  pads_.poll();
  EXPECT_FALSE(pads_.sticks().any());
}

// A flight stick SDL has no mapping for: axes 1 and 2 as the left stick, 3 (a twist) as the right
// stick across, 4 (a throttle) as the right stick forward and back.
TEST_F(GamepadsTest, AFlightSticksAxesShowAsAGamepadsSticks) {
  VirtualPad& stick = plug("Test Stick", VirtualPad::Kind::kFlightStick, 4, 4);
  pads_.poll();
  struct Case {
    int axis;
    int value;
    double PadSticks::*field;
    double share;
  };
  const Case cases[] = {
      {0, testpad::kAxisMax, &PadSticks::leftX, 1}, {1, testpad::kAxisMin, &PadSticks::leftY, 1},
      {2, axisAt(-1), &PadSticks::rightX, -1},      {3, testpad::kAxisMin, &PadSticks::rightY, 1},
      {3, axisAt(0.1), &PadSticks::rightY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    stick.setAxis(c.axis, c.value);
    pads_.poll();
    PadSticks s = pads_.sticks();
    EXPECT_NEAR(s.*(c.field), c.share, kShareWithin);
    s.*(c.field) = 0;
    EXPECT_FALSE(s.any());
    stick.setAxis(c.axis, 0);
  }
}

TEST_F(GamepadsTest, AStickWithTwoAxesHasOnlyTheLeftStick) {
  VirtualPad& stick = plug("Two Axes", VirtualPad::Kind::kFlightStick, 2, 2);
  pads_.poll();
  stick.setAxis(0, testpad::kAxisMax);
  stick.setAxis(1, testpad::kAxisMax);
  pads_.poll();
  EXPECT_NEAR(pads_.sticks().leftX, 1, kShareWithin);
  EXPECT_NEAR(pads_.sticks().leftY, -1, kShareWithin);
  EXPECT_EQ(pads_.sticks().rightX, 0);
  EXPECT_EQ(pads_.sticks().rightY, 0);
}

TEST_F(GamepadsTest, TwoPadsAddUpAndTheSumIsKeptWithinTheTravel) {
  VirtualPad& one = plug("One");
  VirtualPad& two = plug("Two", VirtualPad::Kind::kFlightStick);
  pads_.poll();
  EXPECT_EQ(pads_.count(), 2);
  one.setAxis(SDL_CONTROLLER_AXIS_LEFTX, axisAt(0.5));
  two.setAxis(0, axisAt(0.4));
  pads_.poll();
  EXPECT_NEAR(pads_.sticks().leftX, (0.5 - kD) / (1 - kD) + (0.4 - kD) / (1 - kD), kShareWithin);
  one.setAxis(SDL_CONTROLLER_AXIS_LEFTX, testpad::kAxisMax);
  two.setAxis(0, testpad::kAxisMax);
  pads_.poll();
  EXPECT_EQ(pads_.sticks().leftX, 1);
  // The second alone, once the first has gone.
  one.pullOut();
  two.setAxis(0, axisAt(-0.5));
  pads_.poll();
  EXPECT_NEAR(pads_.sticks().leftX, -(0.5 - kD) / (1 - kD), kShareWithin);
}

TEST_F(GamepadsTest, TheDeadZoneGivenAtStartIsTheOneUsedAndKeptWithinBounds) {
  pads_.stop();
  ASSERT_TRUE(pads_.start(0.3)) << SDL_GetError();
  EXPECT_EQ(pads_.deadZone(), 0.3);
  VirtualPad& pad = plug("Test Pad");
  pads_.poll();
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, axisAt(0.25));
  pads_.poll();
  EXPECT_EQ(pads_.sticks().leftX, 0);
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, axisAt(0.65));
  pads_.poll();
  EXPECT_NEAR(pads_.sticks().leftX, 0.5, kShareWithin);
  pads_.stop();
  ASSERT_TRUE(pads_.start(2)) << SDL_GetError();
  EXPECT_EQ(pads_.deadZone(), Gamepads::kMaxDeadZone);
  pads_.stop();
  ASSERT_TRUE(pads_.start(-1)) << SDL_GetError();
  EXPECT_EQ(pads_.deadZone(), 0);
}

// --- The buttons ---------------------------------------------------------------------------------

TEST_F(GamepadsTest, AGamepadsButtonsArePressesSinceTheLastPollInTheirOrder) {
  VirtualPad& pad = plug("Test Pad");
  pads_.poll();
  struct Case {
    int button;
    std::vector<PadButton> presses;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {PadButton::kA}},
      {SDL_CONTROLLER_BUTTON_B, {PadButton::kB}},
      {SDL_CONTROLLER_BUTTON_Y, {PadButton::kY}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {PadButton::kLeftShoulder}},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {PadButton::kRightShoulder}},
      {SDL_CONTROLLER_BUTTON_BACK, {PadButton::kBack}},
      {SDL_CONTROLLER_BUTTON_START, {PadButton::kStart}},
      // Buttons that do nothing.
      {SDL_CONTROLLER_BUTTON_X, {}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {}},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    pad.click(c.button);
    pads_.poll();
    EXPECT_EQ(presses(), c.presses);
    // Seen once: the next poll has none.
    pads_.poll();
    EXPECT_EQ(pads_.pressCount(), 0);
  }
  // Several between two polls, in their order; a button held down is one press.
  pad.click(SDL_CONTROLLER_BUTTON_B);
  pad.click(SDL_CONTROLLER_BUTTON_A);
  pad.setButton(SDL_CONTROLLER_BUTTON_Y, true);
  pads_.poll();
  EXPECT_EQ(presses(), (std::vector<PadButton>{PadButton::kB, PadButton::kA, PadButton::kY}));
  pads_.poll();
  EXPECT_EQ(pads_.pressCount(), 0);
}

// SDL adds its controllers' event watch again each time their subsystem starts while the
// joystick subsystem is held elsewhere (here by the test): a press still counts once.
TEST_F(GamepadsTest, APressCountsOnceAfterTheSubsystemsStartedAgain) {
  for (int i = 0; i < 3; i++) {
    pads_.stop();
    ASSERT_TRUE(pads_.start(kD)) << SDL_GetError();
  }
  VirtualPad& pad = plug("Test Pad");
  pads_.poll();
  pad.click(SDL_CONTROLLER_BUTTON_START);
  pad.click(SDL_CONTROLLER_BUTTON_A);
  pads_.poll();
  EXPECT_EQ(presses(), (std::vector<PadButton>{PadButton::kStart, PadButton::kA}));
}

TEST_F(GamepadsTest, AFlightSticksButtonsOneAndTwoAreAAndB) {
  VirtualPad& stick = plug("Test Stick", VirtualPad::Kind::kFlightStick, 4, 4);
  pads_.poll();
  const std::vector<PadButton> expected[] = {{PadButton::kA}, {PadButton::kB}, {}, {}};
  for (int button = 0; button < 4; button++) {
    SCOPED_TRACE(button);
    stick.click(button);
    pads_.poll();
    EXPECT_EQ(presses(), expected[button]);
  }
}

TEST_F(GamepadsTest, PressesBeyondTheBoundBetweenTwoPollsAreDropped) {
  VirtualPad& pad = plug("Test Pad");
  pads_.poll();
  for (int i = 0; i < Gamepads::kMaxPresses + 10; i++) {
    pad.click(SDL_CONTROLLER_BUTTON_A);
  }
  pads_.poll();
  EXPECT_EQ(pads_.pressCount(), Gamepads::kMaxPresses);
  pads_.poll();
  EXPECT_EQ(pads_.pressCount(), 0);
}

// --- Without SDL ---------------------------------------------------------------------------------

TEST(GamepadsWithoutSdl, NotStartedReadsNothingAndPrintsNothing) {
  Gamepads pads;
  ::testing::internal::CaptureStdout();
  pads.poll();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(pads.started());
  EXPECT_EQ(pads.count(), 0);
  EXPECT_FALSE(pads.sticks().any());
}

TEST(GamepadsWithoutSdl, ASubsystemThatCannotStartIsNoErrorAndPrintsNothing) {
  Gamepads pads;
  testpad::gRefuseSdlStart = true;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const bool started = pads.start(kD);
  pads.poll();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  testpad::gRefuseSdlStart = false;
  EXPECT_FALSE(started);
  EXPECT_FALSE(pads.started());
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_EQ(pads.count(), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "nothing of SDL is left running";
}

}  // namespace
