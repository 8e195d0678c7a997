// The flight's state machine alone, without a window: each phase reached as the animations reach
// it, then t, l and Reset in each, against the table of what each does; and the steps a take-off
// and a landing take. The test links with -Wl,--wrap=glutPostRedisplay, so the animations' requests
// for a frame are counted here instead of going to a GLUT that has no window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/flight/CFlightState.h"
#include "app/flight/animations.h"
#include "app/flight/camera.h"
#include "app/project_main.h"

namespace {
int gRedisplays = 0;
}  // namespace

extern "C" void __wrap_glutPostRedisplay() {
  gRedisplays++;
}

namespace {

// Every change of the installed animation, as the step loop would be told of it.
std::vector<std::pair<AnimationStep, AnimationStep>> gChanges;
void recordChange(AnimationStep before, AnimationStep after) {
  gChanges.emplace_back(before, after);
}

// The changes recorded, as names: "none -> takeOffAnimation, ...", or "no change".
std::string changesSeen() {
  const auto name = [](AnimationStep step) -> std::string {
    if (step == nullptr) {
      return "none";
    }
    if (step == &takeOffAnimation) {
      return "takeOffAnimation";
    }
    if (step == &flyingAnimation) {
      return "flyingAnimation";
    }
    return step == &landingAnimation ? "landingAnimation" : "another step";
  };
  std::string text;
  for (const auto& [before, after] : gChanges) {
    text += (text.empty() ? "" : ", ") + name(before) + " -> " + name(after);
  }
  return text.empty() ? "no change" : text;
}

// A bound on the steps a phase may take to end, far beyond any: a phase that never ends fails.
constexpr int kMostSteps = 10000;

// Runs the installed animation's steps while `more` holds; answers how many ran.
int stepWhile(const std::function<bool()>& more) {
  int steps = 0;
  while (more() && installedAnimation() != nullptr && steps < kMostSteps) {
    installedAnimation()();
    steps++;
  }
  return steps;
}

double helicopterY() {
  return myWorld.helicopterPosition().y;
}

// The program as it starts: grounded at the origin, the camera at its start, the rotor speed a
// take-off begins with.
void startAfresh() {
  FlightState::reset();
  helispeed = kTakeOffStartSpeed;
  height = 0;
  gChanges.clear();
}

// The phases as the program reaches them, each from a fresh start.
struct Start {
  const char* name;
  std::function<void()> reach;
  FlightPhase phase;
};

void takeOff() {
  FlightState::startTakeOff();
}
void spinUpDone() {
  takeOff();
  stepWhile([] { return helispeed <= kSpinUpEndSpeed; });
  stepWhile([] { return height < 1.0f; });  // well into the climb
}
void flying() {
  takeOff();
  stepWhile([] { return FlightState::phase() != FlightPhase::Flying; });
}
void landing() {
  flying();
  FlightState::startLanding();
  stepWhile([] { return height > 2.0f; });  // half way down
}
void spinningDown() {
  flying();
  FlightState::startLanding();
  stepWhile([] { return height >= 0; });
}

const Start kStarts[] = {
    {"grounded", [] {}, FlightPhase::Grounded},
    {"spinning up", takeOff, FlightPhase::TakingOff},
    {"climbing", spinUpDone, FlightPhase::TakingOff},
    {"flying", flying, FlightPhase::Flying},
    {"descending", landing, FlightPhase::Landing},
    {"spinning down", spinningDown, FlightPhase::Landing},
};

class FlightStateTable : public ::testing::Test {
 protected:
  void SetUp() override {
    onAnimationChanged(recordChange);
    startAfresh();
  }
  void TearDown() override {
    startAfresh();
    onAnimationChanged(nullptr);
  }
};

TEST_F(FlightStateTable, EachPhaseAsTheAnimationsReachIt) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.name);
    startAfresh();
    start.reach();
    EXPECT_EQ(FlightState::phase(), start.phase);
    EXPECT_EQ(flight, start.phase == FlightPhase::Flying);
    // The rotors turn in every phase but on the ground, at helispeed.
    const bool turning = start.phase != FlightPhase::Grounded;
    EXPECT_EQ(FlightState::rotorsTurning(), turning);
    EXPECT_EQ(FlightState::rotorSpeed(), turning ? static_cast<double>(helispeed) : 0.0);
  }
}

// t in every phase: a take-off from where the helicopter hangs, except while flying.
TEST_F(FlightStateTable, TakeOffStartsFromEveryPhaseButFlying) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.name);
    startAfresh();
    start.reach();
    const double hang = helicopterY();
    const GLfloat speedBefore = helispeed, heightBefore = height;
    gChanges.clear();
    const bool started = FlightState::startTakeOff();
    const bool expected = start.phase != FlightPhase::Flying;
    EXPECT_EQ(started, expected);
    EXPECT_EQ(helicopterY(), hang) << "the helicopter stays where it hangs";
    if (expected) {
      EXPECT_EQ(FlightState::phase(), FlightPhase::TakingOff);
      EXPECT_EQ(installedAnimation(), &takeOffAnimation);
      EXPECT_EQ(helispeed, kTakeOffStartSpeed);
      EXPECT_EQ(height, 0.0f);
      ASSERT_EQ(gChanges.size(), 1u);
      EXPECT_EQ(gChanges[0].second, &takeOffAnimation);
    } else {
      EXPECT_EQ(FlightState::phase(), FlightPhase::Flying);
      EXPECT_EQ(helispeed, speedBefore);
      EXPECT_EQ(height, heightBefore);
      EXPECT_TRUE(gChanges.empty()) << changesSeen();
    }
  }
}

// l in every phase: a landing only while flying; elsewhere nothing changes.
TEST_F(FlightStateTable, LandingStartsOnlyWhileFlying) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.name);
    startAfresh();
    start.reach();
    const AnimationStep before = installedAnimation();
    const GLfloat speedBefore = helispeed, heightBefore = height;
    gChanges.clear();
    const bool started = FlightState::startLanding();
    EXPECT_EQ(started, start.phase == FlightPhase::Flying);
    EXPECT_EQ(helispeed, speedBefore);
    EXPECT_EQ(height, heightBefore);
    if (started) {
      EXPECT_EQ(FlightState::phase(), FlightPhase::Landing);
      EXPECT_EQ(installedAnimation(), &landingAnimation);
      EXPECT_FALSE(flight);
    } else {
      EXPECT_EQ(FlightState::phase(), start.phase);
      EXPECT_EQ(installedAnimation(), before);
      EXPECT_TRUE(gChanges.empty()) << changesSeen();
    }
  }
}

// Reset in every phase: grounded at once, a fresh helicopter at the origin, the camera of a Reset,
// lighting off; the rotor speed and the height climbed stay for the next take-off to set.
TEST_F(FlightStateTable, ResetGroundsFromEveryPhase) {
  for (const Start& start : kStarts) {
    for (const bool lit : {false, true}) {
      SCOPED_TRACE(std::string(start.name) + (lit ? ", lights on" : ", lights off"));
      startAfresh();
      start.reach();
      myWorld.switchLighting(lit);
      zoom(kZoomStep);
      moveTarget(0, 3.0f);
      const GLfloat speedBefore = helispeed, heightBefore = height;
      const AnimationStep before = installedAnimation();
      gChanges.clear();

      FlightState::reset();

      EXPECT_EQ(FlightState::phase(), FlightPhase::Grounded);
      EXPECT_EQ(installedAnimation(), nullptr);
      EXPECT_FALSE(flight);
      EXPECT_FALSE(FlightState::rotorsTurning());
      EXPECT_EQ(myWorld.lightsOn, 0);
      const World::Position p = myWorld.helicopterPosition();
      EXPECT_EQ(p.x, 0.0);
      EXPECT_EQ(p.y, 0.0);
      EXPECT_EQ(p.z, 0.0);
      EXPECT_EQ(xeye, kResetEye[0]);
      EXPECT_EQ(yeye, kResetEye[1]);
      EXPECT_EQ(zeye, kResetEye[2]);
      EXPECT_EQ(xref, 0.0f);
      EXPECT_EQ(yref, 0.0f);
      EXPECT_EQ(zref, 0.0f);
      EXPECT_EQ(vangle, kResetFieldOfView);
      EXPECT_EQ(helispeed, speedBefore);
      EXPECT_EQ(height, heightBefore);
      // The step loop hears of the stop.
      ASSERT_EQ(gChanges.size(), 1u);
      EXPECT_EQ(gChanges[0].first, before);
      EXPECT_EQ(gChanges[0].second, nullptr);
    }
  }
}

// The step counts of a whole flight: 250 steps of spin-up and 81 of climb to flying, 4.05 up;
// from there 82 steps down and 121 of spin-down to the ground. Every step asks for a frame.
TEST_F(FlightStateTable, ATakeOffAndALandingTakeTheirStepsToTheNextPhase) {
  ASSERT_TRUE(FlightState::startTakeOff());
  gRedisplays = 0;
  const int spinUp = stepWhile([] { return helispeed <= kSpinUpEndSpeed; });
  const int climb = stepWhile([] { return FlightState::phase() == FlightPhase::TakingOff; });
  EXPECT_EQ(spinUp, 250);
  EXPECT_EQ(climb, 81);
  EXPECT_EQ(gRedisplays, spinUp + climb);
  EXPECT_EQ(FlightState::phase(), FlightPhase::Flying);
  EXPECT_EQ(installedAnimation(), &flyingAnimation);
  EXPECT_NEAR(helicopterY(), 4.05, 1e-4);
  EXPECT_NEAR(vangle, 50.0 + 81 * kClimbWideningPerStep, 1e-3);

  ASSERT_TRUE(FlightState::startLanding());
  const int descent = stepWhile([] { return height >= 0; });
  const int spinDown = stepWhile([] { return FlightState::phase() == FlightPhase::Landing; });
  EXPECT_EQ(descent, 82);
  EXPECT_EQ(spinDown, 121);
  EXPECT_EQ(FlightState::phase(), FlightPhase::Grounded);
  EXPECT_EQ(installedAnimation(), nullptr);
  EXPECT_EQ(helispeed, 0.0f);
  EXPECT_EQ(height, 0.0f);
  EXPECT_NEAR(helicopterY(), -0.05, 1e-4);
}

// SHIFT and an arrow's climb counts into the height climbed, down as up.
TEST_F(FlightStateTable, AClimbCountsIntoTheHeight) {
  // In double, then back to the float the height is kept in, one climb at a time.
  GLfloat expected = 4.0f;
  height = expected;
  for (const GLdouble climb : {0.05, -0.05, -0.05, 0.05}) {
    FlightState::climbed(climb);
    expected = static_cast<GLfloat>(expected + climb);
    EXPECT_EQ(height, expected);
  }
}

}  // namespace
