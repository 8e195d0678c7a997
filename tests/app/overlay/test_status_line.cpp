// The status line in a real GLUT window: the values it shows against the flight it shows them
// for, the line it makes of them, and its drawing: off at start, over the bottom of the frame
// only while shown, the same letters over the sky as over the ground, and every GL state put back.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/flight/animations.h"
#include "app/flight/arrows.h"
#include "app/input/menu.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/framecount.h"
#include "app/platform/CRenderScale.h"
#include "app/platform/clock.h"
#include "app/project_main.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/ProgramFrames.h"

namespace {

using apptest::Changes;
using apptest::changes;
using apptest::programFrame;

class StatusLineTest : public apptest::AppFixture {};

// --- The values ------------------------------------------------------------------------------

// The descent from the flying height takes some 80 steps; one that has not ended in this many
// never will.
constexpr int kMostDescentSteps = 800;

// The take-off from rest as its steps run: the spin-up, then `climbSteps` of the climb.
void takeOff(int climbSteps) {
  keyboardAction('t', 0, 0);
  if (!apptest::stepUntil([] { return helispeed > kSpinUpEndSpeed; }, takeOffAnimation,
                          apptest::kMostSpinUpSteps, "the end of the spin-up after t")) {
    return;
  }
  for (int i = 0; i < climbSteps && installedAnimation() == takeOffAnimation; i++) {
    takeOffAnimation();
  }
}

void takeOffAndFly() {
  takeOff(1000);
  ASSERT_EQ(installedAnimation(), flyingAnimation);
}

// What SHIFT+RIGHT (positive) or SHIFT+LEFT does to the helicopter, `turns` times.
void turn(int turns) {
  for (int i = 0; i < std::abs(turns); i++) {
    myWorld.modelRotate(1, turns > 0 ? kShiftTurn : -kShiftTurn);
  }
}

struct StateCase {
  const char* name;
  std::function<void()> fly;
  FlightPhase phase;
  double height, heading, distance, rpm;
};

// The rotor speed once spun up: 0.05 degrees a millisecond grown by 1 % a step (in single
// precision) for 250 steps, and 360 degrees a turn.
constexpr double kFlyingSpeed = 0.60161;  // degrees a millisecond
constexpr double kFlyingRpm = kFlyingSpeed * 60000 / 360;
constexpr double kRpmTol = 0.01;
constexpr double kTol = 1e-3;

TEST_F(StatusLineTest, ReadsTheFlightItShows) {
  const StateCase cases[] = {
      // The rotor speed the start leaves is not shown: nothing turns the rotors.
      {"grounded at start", [] {}, FlightPhase::Grounded, 0, 0, 0, 0},
      // The first spin-up step: 0.05 degrees a millisecond and 1 % more.
      {"t pressed, spinning up",
       [] {
         keyboardAction('t', 0, 0);
         takeOffAnimation();
       },
       FlightPhase::TakingOff, 0, 0, 0, 0.0505 * 60000 / 360},
      {"taking off, 40 steps up", [] { takeOff(40); }, FlightPhase::TakingOff, 2.0, 0, 0,
       kFlyingRpm},
      {"flying after the climb, ten turns right and 10 forward",
       [] {
         takeOffAndFly();
         turn(10);
         ASSERT_TRUE(myWorld.moveHelicopter(0, 0, 10));
       },
       FlightPhase::Flying, 4.05, 30, 10, kFlyingRpm},
      {"flying, five turns left, 30 to the side and 1 up",
       [] {
         takeOffAndFly();
         turn(-5);
         ASSERT_TRUE(myWorld.moveHelicopter(30, 1, 0));
       },
       FlightPhase::Flying, 5.05, 345, 30, kFlyingRpm},
      {"flying at the edge, 85 out",
       [] {
         takeOffAndFly();
         for (int i = 0; i < 85; i++) {
           ASSERT_TRUE(myWorld.moveHelicopter(0, 0, 1));
         }
         EXPECT_FALSE(myWorld.moveHelicopter(0, 0, 1)) << "the limit is 86";
       },
       FlightPhase::Flying, 4.05, 0, 85, kFlyingRpm},
      {"landing, 20 steps down",
       [] {
         takeOffAndFly();
         turn(3);
         keyboardAction('l', 0, 0);
         for (int i = 0; i < 20; i++) {
           landingAnimation();
         }
       },
       FlightPhase::Landing, 3.05, 9, 0, kFlyingRpm},
      {"landing, down and spinning down",
       [] {
         takeOffAndFly();
         keyboardAction('l', 0, 0);
         apptest::stepUntil([] { return height < 0; }, landingAnimation, kMostDescentSteps,
                            "the end of the descent after l");
         for (int i = 0; i < 60; i++) {
           landingAnimation();
         }
       },
       FlightPhase::Landing, -0.05, 0, 0, (kFlyingSpeed - 60 * kSpinDownPerStep) * 60000 / 360},
      {"landed",
       [] {
         takeOffAndFly();
         keyboardAction('l', 0, 0);
         apptest::stepUntil([] { return installedAnimation() == nullptr; }, landingAnimation,
                            kMostDescentSteps + apptest::kMostSpinUpSteps,
                            "the end of the landing after l");
       },
       FlightPhase::Grounded, -0.05, 0, 0, 0},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    apptest::resetApp();
    c.fly();
    const StatusLine::Reading r = StatusLine::read();
    EXPECT_EQ(r.phase, c.phase);
    EXPECT_NEAR(r.height, c.height, kTol);
    EXPECT_NEAR(r.heading, c.heading, kTol);
    EXPECT_NEAR(r.distance, c.distance, kTol);
    EXPECT_NEAR(r.rotorRpm, c.rpm, kRpmTol);
    // The line begins with the phase's name.
    const std::string line = StatusLine::text(r);
    const std::string name = FlightState::phaseName(c.phase);
    EXPECT_EQ(line.compare(0, name.size() + 2, name + "  "), 0) << line;
  }
}

TEST_F(StatusLineTest, ShowsTheFramesASecondOfTheLastSecondOfDrawing) {
  // A pause first: the rate is not known until a second has been drawn without one.
  const int pauseStart = millisecondClock();
  while (millisecondClock() - pauseStart <= FrameRate::kIdleGap) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  display();
  EXPECT_FALSE(StatusLine::read().rateKnown);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!lastSecondFrameRate().known() && std::chrono::steady_clock::now() < limit) {
    display();
  }
  const StatusLine::Reading r = StatusLine::read();
  ASSERT_TRUE(r.rateKnown) << "a second of drawing was never counted";
  EXPECT_GT(r.framesPerSecond, 0);
  EXPECT_DOUBLE_EQ(r.framesPerSecond, lastSecondFrameRate().perSecond());
}

struct TextCase {
  StatusLine::Reading reading;
  const char* text;
};

TEST_F(StatusLineTest, MakesOneLineOfTheReading) {
  using P = FlightPhase;
  const TextCase cases[] = {
      {{P::Grounded, 0, 0, 0, 0, false, 0},
       "grounded  height 0.0  heading 0  range 0.0/86  0 rpm  -- fps"},
      {{P::TakingOff, 2.0, 0, 0, 100.6, true, 59.6},
       "taking off  height 2.0  heading 0  range 0.0/86  101 rpm  60 fps"},
      {{P::Flying, 4.05000001, 30.0000001, 9.99999, 100.6, true, 143.2},
       "flying  height 4.1  heading 30  range 10.0/86  101 rpm  143 fps"},
      // A heading a rounding short of a whole turn reads 0; a height a rounding below the ground
      // reads 0.0.
      {{P::Landing, -0.04, 359.6, 85.94, 12.4, true, 8},
       "landing  height 0.0  heading 0  range 85.9/86  12 rpm  8 fps"},
      {{P::Landing, 10, 359.4, 85.99, 0.4, true, 1000},
       "landing  height 10.0  heading 359  range 86.0/86  0 rpm  1000 fps"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(StatusLine::text(c.reading), c.text);
  }
}

// Below render scale 1 the line says so last, and the scale is the first field left out of a line
// too long for its window. Its reading is the program's render scale.
TEST_F(StatusLineTest, SaysTheRenderScaleBelowOne) {
  using P = FlightPhase;
  StatusLine::Reading r{P::Flying, 4.0, 30, 10, 100.6, true, 60};
  const std::string full = "flying  height 4.0  heading 30  range 10.0/86  101 rpm  60 fps";
  r.renderScale = 1;
  EXPECT_EQ(StatusLine::text(r), full);
  r.renderScale = 0.75;
  EXPECT_EQ(StatusLine::text(r), full + "  scene 0.75");
  EXPECT_EQ(StatusLine::text(r, static_cast<int>(full.size()) + 12), full + "  scene 0.75");
  EXPECT_EQ(StatusLine::text(r, static_cast<int>(full.size()) + 11), full);
  r.renderScale = 0.5;
  EXPECT_EQ(StatusLine::text(r), full + "  scene 0.5");

  EXPECT_EQ(StatusLine::read().renderScale, 1.0);
  RenderScale::shared().setFixed(0.625);
  EXPECT_EQ(StatusLine::read().renderScale, 0.625);
  RenderScale::shared().setFixed(1);
}

// The longest line the flight can give fits the default window, in the line's font.
TEST_F(StatusLineTest, TheLongestLineFitsTheWindow) {
  const std::string longest =
      StatusLine::text({FlightPhase::TakingOff, 10.0, 359, 85.9, 101, true, 999});
  const int right = 2 * StatusLine::kPadding +
                    static_cast<int>(longest.size()) * glutBitmapWidth(GLUT_BITMAP_8_BY_13, 'm');
  EXPECT_LE(right, testgl::kWindowSize) << longest;
}

// --- The drawing -----------------------------------------------------------------------------

TEST_F(StatusLineTest, TheKeyIInEitherCaseTogglesTheLineWhichIsOffAtStart) {
  EXPECT_FALSE(StatusLine::shown());
  keyboardAction('i', 0, 0);
  EXPECT_TRUE(StatusLine::shown());
  keyboardAction('I', 0, 0);
  EXPECT_FALSE(StatusLine::shown());
}

// Unlit and lit: lit frames show the light's values from the frame before, so a line that left
// anything of the light or the material behind would show in the frame after it.
class StatusLineFrame : public StatusLineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StatusLineFrame, ChangesTheBottomOfTheFrameOnlyWhileShown) {
  const bool lit = GetParam();
  const auto [before, shown, after] = apptest::framesAroundAnOverlay(lit, StatusLine::toggle);
  const std::string name = lit ? "status_line_lit" : "status_line";

  const Changes line = changes(before, shown);
  // The veil spans the window's width, from its bottom edge up.
  EXPECT_GT(line.count, testgl::kWindowSize * StatusLine::veilHeight() / 2)
      << testgl::savePng(shown, name);
  EXPECT_EQ(line.left, 0);
  EXPECT_EQ(line.right, testgl::kWindowSize - 1);
  EXPECT_EQ(line.bottom, 0);
  EXPECT_EQ(line.top, StatusLine::veilHeight() - 1) << testgl::savePng(shown, name);

  const Changes left = changes(before, after);
  EXPECT_EQ(left.count, 0) << "the frame after the line differs in " << left.count
                           << " pixels: " << testgl::savePng(after, name + "_after");
}

INSTANTIATE_TEST_SUITE_P(Lighting, StatusLineFrame, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "lit" : "unlit");
                         });

TEST_F(StatusLineTest, TheLinePutsBackEveryStateItTouches) {
  EXPECT_EQ(apptest::stateLeftOverTheScene(StatusLine::draw), "");
}

// The line's letters over a frame: which pixels of the line's veil are white.
std::vector<bool> whiteLetters(const testgl::Image& frame, int columns, int* dark) {
  std::vector<bool> white;
  *dark = 0;
  for (int y = 0; y < StatusLine::veilHeight(); y++) {
    for (int x = 0; x < columns; x++) {
      const unsigned char* p = frame.at(x, y);
      white.push_back(p[0] == 255 && p[1] == 255 && p[2] == 255);
      *dark += std::max({p[0], p[1], p[2]}) < 110;
    }
  }
  return white;
}

// Whether the white pixels of the line's veil are the same over the sky as over the ground: if
// not, how many differ and where the first is.
testing::AssertionResult sameLetters(const std::vector<bool>& sky, const std::vector<bool>& ground,
                                     int columns) {
  if (sky == ground) {
    return testing::AssertionSuccess();
  }
  if (sky.size() != ground.size()) {
    return testing::AssertionFailure()
           << sky.size() << " pixels over the sky, " << ground.size() << " over the ground";
  }
  std::size_t differ = 0, first = 0;
  for (std::size_t i = sky.size(); i-- > 0;) {
    if (sky[i] != ground[i]) {
      differ++;
      first = i;
    }
  }
  return testing::AssertionFailure()
         << differ << " of the line's " << sky.size() << " pixels differ; the first, ("
         << first % columns << ", " << first / columns << "), is "
         << (sky[first] ? "white" : "not white") << " over the sky and "
         << (ground[first] ? "white" : "not white") << " over the ground";
}

// White letters on a dark veil whether the bottom of the window shows the bright sky or the
// ground: the camera looks straight up, then straight down.
TEST_F(StatusLineTest, TheLettersAreTheSameOverTheSkyAndOverTheGround) {
  StatusLine::toggle();
  // The line's columns up to the rotor speed: the frames a second may differ between frames.
  const std::string line = StatusLine::text(StatusLine::read());
  const int columns = 2 * StatusLine::kPadding + static_cast<int>(line.find(" rpm") + 4) *
                                                     glutBitmapWidth(GLUT_BITMAP_8_BY_13, 'm');
  struct View {
    const char* name;
    GLfloat yref;
  };
  std::vector<std::vector<bool>> letters;
  for (const View& v : {View{"sky", 100.0f}, View{"ground", -100.0f}}) {
    SCOPED_TRACE(v.name);
    xref = static_cast<GLfloat>(xeye) + 0.01f;
    yref = v.yref;
    zref = static_cast<GLfloat>(zeye);
    const testgl::Image frame = programFrame();
    // Without the veil the sky's pixels are bright and the ground's not black.
    StatusLine::toggle();
    const testgl::Image bare = programFrame();
    StatusLine::toggle();
    const unsigned char* below = bare.at(columns + 5, StatusLine::veilHeight() / 2);
    if (v.yref > 0) {
      EXPECT_GT(std::max({below[0], below[1], below[2]}), 150) << "not the sky";
    } else {
      EXPECT_GT(below[0] + below[1] + below[2], 0) << "not the ground";
    }
    int dark = 0;
    letters.push_back(whiteLetters(frame, columns, &dark));
    const auto white = std::count(letters.back().begin(), letters.back().end(), true);
    EXPECT_GT(white, 150) << testgl::savePng(frame, std::string("status_line_") + v.name);
    EXPECT_GT(dark, static_cast<int>(letters.back().size() - white) * 9 / 10)
        << testgl::savePng(frame, std::string("status_line_") + v.name);
  }
  EXPECT_TRUE(sameLetters(letters[0], letters[1], columns))
      << "the letters differ between the sky and the ground";
}

}  // namespace
