// The demo flight, step by step as the step clock runs it (runStep, called here one step at a
// time, not by a timer): a round from the ground to the landing within the flight limits, around
// the trees at one height with the camera following, the same path every round, and any key or
// button giving control back at whatever stage the demo is in.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CFlightState.h"
#include "app/flight/steps.h"
#include "app/input/input.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"

namespace {

using apptest::eye;
using apptest::helicopterPosition;
using apptest::Vec3;
using Stage = DemoFlight::Stage;

constexpr double kFloatTol = 1e-4;
// Far more steps than a round takes (about 25 seconds, 1500 steps): a demo stuck in a stage fails.
constexpr int kStepCap = 20000;
// The flight limits: horizontal distance from the middle, and the ceiling.
constexpr double kLimitDistance = 86.0;
constexpr double kCeiling = 10.0;
// The trees near the middle, which the tour flies around.
const Vec3 kNearTrees[] = {{20, 0, 10}, {12, 0, 15}, {5, 0, 23}};

double eyeDistance() {
  const Vec3 d = eye() - helicopterPosition();
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class AppDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
  }
  void TearDown() override { apptest::resetApp(); }

  // Runs steps until `done` answers true after a step, checking the limits at every step.
  // Answers the steps run, or -1 if the cap was reached.
  static int stepUntil(const std::function<bool()>& done) {
    for (int i = 1; i <= kStepCap; i++) {
      runStep();
      const Vec3 p = helicopterPosition();
      if (std::hypot(p.x, p.z) >= kLimitDistance || p.y > kCeiling) {
        ADD_FAILURE() << "outside the flight limits at (" << p.x << ", " << p.y << ", " << p.z
                      << ")";
        return -1;
      }
      if (done()) {
        return i;
      }
    }
    return -1;
  }

  // The helicopter's places through one tour, from the step that starts it to the landing.
  static std::vector<Vec3> nextTour() {
    std::vector<Vec3> tour;
    EXPECT_GT(stepUntil([] { return demoFlight().stage() == Stage::Touring; }), 0);
    EXPECT_GT(stepUntil([&] {
                tour.push_back(helicopterPosition());
                return demoFlight().stage() != Stage::Touring;
              }),
              0);
    return tour;
  }
};

// How many times the closed path winds round `point`, seen from above.
double windings(const std::vector<Vec3>& path, Vec3 point) {
  double angle = 0;
  for (std::size_t i = 0; i < path.size(); i++) {
    const Vec3 a = path[i] - point;
    const Vec3 b = path[(i + 1) % path.size()] - point;
    angle += std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
  }
  return std::fabs(angle) / (2 * apptest::kPi);
}

TEST_F(AppDemo, ARoundTakesOffToursTheTreesAtOneHeightAndLandsWhereItTookOff) {
  const double eyeDistance0 = eyeDistance();
  demoFlight().start();
  ASSERT_TRUE(demoFlight().running());
  EXPECT_EQ(FlightState::phase(), FlightPhase::Grounded);

  bool flew = false;
  double highest = 0, farthest = 0;
  std::vector<Vec3> tour;
  const int steps = stepUntil([&] {
    const Vec3 p = helicopterPosition();
    highest = std::max(highest, p.y);
    farthest = std::max(farthest, std::hypot(p.x, p.z));
    // The camera follows as it does for a user: it looks at the helicopter from where it was.
    EXPECT_NEAR(eyeDistance(), eyeDistance0, 1e-3);
    if (demoFlight().stage() == Stage::Touring) {
      tour.push_back(p);
      EXPECT_NEAR(p.y, 4.05, kFloatTol) << "the tour keeps the take-off's height";
      EXPECT_EQ(xref, static_cast<GLfloat>(p.x));
      EXPECT_EQ(zref, static_cast<GLfloat>(p.z));
    }
    flew = flew || FlightState::phase() == FlightPhase::Flying;
    return flew && FlightState::phase() == FlightPhase::Grounded;
  });
  ASSERT_GT(steps, 0) << "the round never came back to the ground";
  std::printf("a round of %d steps, %zu on the tour, %.1f units out at most\n", steps, tour.size(),
              farthest);

  // Down on the ground again, where it took off: the landing goes one step past the climb.
  const Vec3 end = helicopterPosition();
  EXPECT_NEAR(end.y, -0.05, kFloatTol);
  EXPECT_LT(std::hypot(end.x, end.z), 1.0) << "landed at (" << end.x << ", " << end.z << ")";
  EXPECT_EQ(helispeed, 0.0f);
  EXPECT_NEAR(highest, 4.05, kFloatTol);
  EXPECT_GT(farthest, 30.0) << "hardly a tour";
  for (const Vec3& tree : kNearTrees) {
    EXPECT_NEAR(windings(tour, tree), 1.0, 0.05) << "tree at (" << tree.x << ", " << tree.z << ")";
  }
  // And it goes on, to another round.
  EXPECT_TRUE(demoFlight().running());
  EXPECT_GT(stepUntil([] { return FlightState::phase() == FlightPhase::TakingOff; }), 0);
}

TEST_F(AppDemo, EveryRoundFliesTheSamePath) {
  demoFlight().start();
  const std::vector<Vec3> first = nextTour();
  const std::vector<Vec3> second = nextTour();
  ASSERT_EQ(first.size(), second.size());
  ASSERT_FALSE(first.empty());
  for (std::size_t i = 0; i < first.size(); i++) {
    ASSERT_EQ(first[i].x, second[i].x) << "step " << i;
    ASSERT_EQ(first[i].y, second[i].y) << "step " << i;
    ASSERT_EQ(first[i].z, second[i].z) << "step " << i;
  }
  // Each take-off widened the view by the same amount from the same start.
  EXPECT_NEAR(vangle, 66.2, kFloatTol);
}

// The demo at a stage, an input, and what the flight does after it.
struct EndCase {
  const char* name;
  Stage stage;  // the input comes on the first step of this stage ...
  int into;     // ... or this many steps into it
  std::function<void()> input;
  FlightPhase settles;  // the phase the flight comes to rest in, and stays in
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class AppDemoEnd : public AppDemo, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AppDemoEnd, GivesControlBack) {
  const EndCase& c = GetParam();
  demoFlight().start();
  ASSERT_GT(stepUntil([&] { return demoFlight().stage() == c.stage; }), 0);
  for (int i = 0; i < c.into; i++) {
    runStep();
  }
  c.input();
  EXPECT_FALSE(demoFlight().running());
  EXPECT_FALSE(heldKeys().any()) << "the demo left a key held";
  // What was under way finishes; then the helicopter stays where it is, in that phase.
  ASSERT_GT(stepUntil([&] { return FlightState::phase() == c.settles; }), 0);
  const Vec3 still = helicopterPosition();
  for (int i = 0; i < 600; i++) {
    runStep();
  }
  EXPECT_EQ(FlightState::phase(), c.settles);
  const Vec3 after = helicopterPosition();
  EXPECT_EQ(after.x, still.x);
  EXPECT_EQ(after.y, still.y);
  EXPECT_EQ(after.z, still.z);
}

void pressQ() {
  keyboardAction('q', 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AppDemoEnd,
    ::testing::Values(
        EndCase{"key_while_resting", Stage::Resting, 10, pressQ, FlightPhase::Grounded},
        EndCase{"key_while_taking_off", Stage::TakingOff, 100, pressQ, FlightPhase::Flying},
        EndCase{"key_on_a_straight_leg", Stage::Touring, 20, pressQ, FlightPhase::Flying},
        EndCase{"key_in_a_turn", Stage::Touring, 60, pressQ, FlightPhase::Flying},
        EndCase{"key_while_landing", Stage::Landing, 10, pressQ, FlightPhase::Grounded},
        EndCase{"function_key", Stage::Touring, 20, [] { processSpecialKeys(GLUT_KEY_F2, 0, 0); },
                FlightPhase::Flying},
        EndCase{"middle_button", Stage::Touring, 20,
                [] { mouseAction(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10); }, FlightPhase::Flying},
        EndCase{"the_menu", Stage::Touring, 20, [] { menuStatus(GLUT_MENU_IN_USE, 10, 10); },
                FlightPhase::Flying}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

}  // namespace
