// The step loop as GLUT runs it: which animation the keys, the menu and the animations leave
// installed, seen by running GLUT's real main loop, in which the step loop's timer runs the steps,
// and watching what the installed animation does between events; the steps' rate, their bound
// per frame and the timers armed between them.
//
// Each test runs one script of steps inside glutMainLoop, moved on by the display callback after
// every frame and by a one-millisecond timer when nothing redraws, and leaves the loop at the
// end. Leaving the loop shuts GLUT down, so afterwards the test window is opened anew for the
// next test.
#include <GL/freeglut.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/flight/animations.h"
#include "app/flight/steps.h"
#include "app/input/menu.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"

namespace testgl {
void createWindow(int* argc, char** argv);
}

// The callback of every timer armed in this program, seen on its way to GLUT: the test links with
// -Wl,--wrap=glutTimerFunc, which sends the calls of the program's pace here.
std::vector<void (*)(int)> gArmings;

extern "C" void __real_glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value);
extern "C" void __wrap_glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value) {
  gArmings.push_back(callback);
  __real_glutTimerFunc(milliseconds, callback, value);
}

namespace {

using apptest::helicopterPosition;

constexpr double kFloatTol = 1e-4;
// A whole script must finish within this, or the test fails instead of hanging.
constexpr int kScriptTimeoutMs = 30000;
// Polls to watch an installed animation (or its absence) for.
constexpr int kWatchPolls = 50;
// And for at least this long, so that the millisecond clock moves on and rotors turn.
constexpr auto kWatchTime = std::chrono::milliseconds(30);

struct Step {
  std::string name;
  std::function<void()> act;   // run once when the step begins
  std::function<bool()> done;  // asked once a poll; the next step begins when it answers true
  bool begun = false;
};

// Script state shared with the timer callback.
struct Script {
  std::vector<Step> steps;
  std::size_t current = 0;
  std::chrono::steady_clock::time_point deadline;
  bool timedOut = false;
};
Script* gScript = nullptr;
// Calls of advance() so far: steps of an animation that see the same count ran in one batch.
int gPolls = 0;

// Moves the script on; leaves the main loop when it is done or out of time.
void advance() {
  gPolls++;
  Script& s = *gScript;
  if (std::chrono::steady_clock::now() > s.deadline) {
    s.timedOut = true;
    glutLeaveMainLoop();
    return;
  }
  while (s.current < s.steps.size()) {
    Step& step = s.steps[s.current];
    if (!step.begun) {
      step.begun = true;
      if (step.act) {
        step.act();
      }
    }
    if (step.done && !step.done()) {
      return;
    }
    s.current++;
  }
  glutLeaveMainLoop();
}

// Every animation step posts a redisplay, so this runs after every batch of steps the timer runs.
void displayPoll() {
  advance();
}

// With no animation nothing posts redisplays; this timer keeps the script going.
void timerPoll(int) {
  if (gScript->current < gScript->steps.size() && !gScript->timedOut) {
    advance();
    glutTimerFunc(1, timerPoll, 0);
  }
}

// Runs the steps inside glutMainLoop. Answers the name of the step that did not finish in time,
// or an empty string. Opens the test window again afterwards.
std::string runInMainLoop(std::vector<Step> steps) {
  Script script;
  script.steps = std::move(steps);
  script.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScriptTimeoutMs);
  gScript = &script;
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutDisplayFunc(displayPoll);
  glutTimerFunc(1, timerPoll, 0);
  glutMainLoop();
  gScript = nullptr;

  static char name[] = "test_steps";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  testgl::createWindow(&argc, argv);

  if (script.timedOut) {
    return script.current < script.steps.size() ? script.steps[script.current].name : "?";
  }
  return "";
}

// A step that only lets the installed animation (if any) run for a while.
Step watch(const std::string& name) {
  struct Watch {
    int polls = 0;
    std::chrono::steady_clock::time_point start;
  };
  auto w = std::make_shared<Watch>();
  return {name,
          [w] {
            w->polls = 0;
            w->start = std::chrono::steady_clock::now();
          },
          [w] {
            return ++w->polls >= kWatchPolls &&
                   std::chrono::steady_clock::now() - w->start >= kWatchTime;
          }};
}

Step until(const std::string& name, std::function<void()> act, std::function<bool()> done) {
  return {name, std::move(act), std::move(done)};
}

// Leaving glutMainLoop shuts GLUT down and closes its X connection, and Mesa unloads its driver
// with it. The driver's process-lifetime caches would then show up in the sanitizer run's leak
// check as leaks of an unknown module. Keep every library loaded now loaded to the end, as it is
// in the program, which never leaves its loop.
void keepLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace

namespace {

class AppMainLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { keepLibrariesLoaded(); }
  void SetUp() override { apptest::resetApp(); }
  void TearDown() override { apptest::resetApp(); }
};

TEST_F(AppMainLoop, ATakeOffHandsOverToFlyingWhichOnlySpinsTheRotors) {
  double y = 0;
  GLfloat climbed = 0, speed = 0, fov = 0;
  Matrix rotor;
  const std::string stuck = runInMainLoop({
      until(
          "take off", [] { keyboardAction('t', 0, 0); }, [] { return flight; }),
      until(
          "note the flying state",
          [&] {
            y = helicopterPosition().y;
            climbed = height;
            speed = helispeed;
            fov = vangle;
            rotor = myWorld.myHelicopter->mainRotor->MC;
          },
          nullptr),
      watch("fly"),
  });
  ASSERT_EQ(stuck, "");
  EXPECT_TRUE(flight);
  EXPECT_EQ(installedAnimation(), &flyingAnimation);
  EXPECT_NEAR(y, 4.05, kFloatTol);
  // The take-off is no longer installed: it would climb, widen the view and speed up nothing.
  EXPECT_EQ(helicopterPosition().y, y);
  EXPECT_EQ(height, climbed);
  EXPECT_EQ(vangle, fov);
  // The flying callback is: it keeps the rotor turning at the speed the take-off reached.
  EXPECT_EQ(helispeed, speed);
  EXPECT_GT(apptest::turnDegrees(rotor, myWorld.myHelicopter->mainRotor->MC), 1.0);
}

TEST_F(AppMainLoop, ALandingRemovesItselfOnceTheRotorHasStopped) {
  double y = 0;
  Matrix rotor;
  const std::string stuck = runInMainLoop({
      until(
          "take off", [] { keyboardAction('t', 0, 0); }, [] { return flight; }),
      until(
          "land", [] { keyboardAction('l', 0, 0); }, [] { return helispeed == 0; }),
      until(
          "note the grounded state",
          [&] {
            y = helicopterPosition().y;
            rotor = myWorld.myHelicopter->mainRotor->MC;
          },
          nullptr),
      watch("stand"),
  });
  ASSERT_EQ(stuck, "");
  EXPECT_FALSE(flight);
  EXPECT_EQ(installedAnimation(), nullptr);
  EXPECT_EQ(height, 0.0f);
  EXPECT_NEAR(y, -0.05, kFloatTol);
  // A landing step still installed would take the helicopter further down every call.
  EXPECT_EQ(helicopterPosition().y, y);
  EXPECT_EQ(helispeed, 0.0f);
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(myWorld.myHelicopter->mainRotor->MC.mat[i][j], rotor.mat[i][j]) << "rotor turned";
    }
  }
}

TEST_F(AppMainLoop, ResetDuringATakeOffStopsItAtOnce) {
  GLfloat speed = 0;
  double freshClimb = 0;
  const std::string stuck = runInMainLoop({
      until(
          "spin up", [] { keyboardAction('t', 0, 0); }, [] { return helispeed > 0.3f; }),
      until(
          "reset",
          [&] {
            mainMenu(kMenuReset);
            speed = helispeed;
          },
          nullptr),
      watch("stand after the reset"),
      until(
          "check, then take off again",
          [&] {
            EXPECT_EQ(helispeed, speed) << "the take-off still spins up after Reset";
            EXPECT_EQ(installedAnimation(), nullptr);
            EXPECT_EQ(helicopterPosition().y, 0.0);
            EXPECT_EQ(xeye, 3.0);
            EXPECT_EQ(yeye, 3.0);
            EXPECT_EQ(zeye, 7.0);
            EXPECT_FALSE(flight);
            keyboardAction('t', 0, 0);
          },
          [] { return flight; }),
      until(
          "note the fresh climb", [&] { freshClimb = helicopterPosition().y; }, nullptr),
  });
  ASSERT_EQ(stuck, "");
  EXPECT_NEAR(freshClimb, 4.05, kFloatTol);
}

TEST_F(AppMainLoop, LandIsIgnoredDuringATakeOff) {
  const std::string stuck = runInMainLoop({
      until(
          "spin up", [] { keyboardAction('t', 0, 0); }, [] { return helispeed > 0.3f; }),
      // Had `l` installed the landing, flight would never come true.
      until(
          "press l, the take-off goes on", [] { keyboardAction('l', 0, 0); },
          [] { return flight; }),
  });
  ASSERT_EQ(stuck, "");
  EXPECT_NEAR(helicopterPosition().y, 4.05, kFloatTol);
}

TEST_F(AppMainLoop, TakeOffDuringALandingClimbsFromWhereTheHelicopterHangs) {
  double hang = 0;
  const std::string stuck = runInMainLoop({
      until(
          "take off", [] { keyboardAction('t', 0, 0); }, [] { return flight; }),
      until(
          "land half way", [] { keyboardAction('l', 0, 0); }, [] { return height <= 2.0f; }),
      until(
          "take off again",
          [&] {
            hang = helicopterPosition().y;
            keyboardAction('t', 0, 0);
          },
          [] { return flight; }),
  });
  ASSERT_EQ(stuck, "");
  EXPECT_GT(hang, 1.5);
  EXPECT_NEAR(helicopterPosition().y, hang + 4.05, kFloatTol);
}

// The steps in GLUT's loop come at the pace's rate and no faster, in batches of at most the
// bound: a machine as fast as this one runs them one at a time and sleeps in between. (Only the
// upper bound is checked: a slower machine runs fewer.)
std::vector<double> gStepTimes;  // seconds since the run began, of each step
std::chrono::steady_clock::time_point gRunStart;
void countedStep() {
  gStepTimes.push_back(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - gRunStart).count());
  glutPostRedisplay();
}

TEST_F(AppMainLoop, StepsComeAtSixtyASecondAtMostAndNeverMoreThanTheBoundAtOnce) {
  gStepTimes.clear();
  int mostBetweenFrames = 0;
  std::size_t stepsAtLastFrame = 0;
  const std::string stuck = runInMainLoop({
      until(
          "animate",
          [] {
            gRunStart = std::chrono::steady_clock::now();
            setAnimation(countedStep);
            flightChanged();
          },
          [&] {
            mostBetweenFrames =
                std::max(mostBetweenFrames, static_cast<int>(gStepTimes.size() - stepsAtLastFrame));
            stepsAtLastFrame = gStepTimes.size();
            return gStepTimes.size() >= 30;
          }),
      until(
          "stop",
          [] {
            setAnimation(nullptr);
            flightChanged();
          },
          nullptr),
      watch("stand"),
  });
  ASSERT_EQ(stuck, "");
  const std::size_t steps = gStepTimes.size();
  // Nothing ran after the animation was removed, though the loop went on.
  EXPECT_LE(steps, 30u + kMaxStepsPerFrame);
  EXPECT_LE(mostBetweenFrames, kMaxStepsPerFrame);
  // Step k is due k / 60 s after the first, which is due at once; none comes early.
  for (std::size_t k = 0; k < steps; k++) {
    EXPECT_GE(gStepTimes[k] + 1e-3, static_cast<double>(k) / kStepsPerSecond) << "step " << k;
  }
}

// Between two steps GLUT's loop sleeps until the timer: the timer is never armed to fire before
// the next step is due, else each early firing finds nothing due and arms again at once, a busy
// spin until the step comes. GLUT counts whole milliseconds from a reading of its clock that is
// up to one short, so a timer may fire once before its step and then once more, never a third
// time: two armings a step at most, and one for the start.
TEST_F(AppMainLoop, TheTimerIsArmedAtMostTwiceAStepSoNothingSpinsBetweenSteps) {
  gStepTimes.clear();
  gArmings.clear();
  const std::string stuck = runInMainLoop({
      until(
          "animate",
          [] {
            gRunStart = std::chrono::steady_clock::now();
            setAnimation(countedStep);
            flightChanged();
          },
          [] { return gStepTimes.size() >= 60; }),
      until(
          "stop",
          [] {
            setAnimation(nullptr);
            flightChanged();
          },
          nullptr),
  });
  ASSERT_EQ(stuck, "");
  const auto paceArmings = static_cast<std::size_t>(
      gArmings.size() - std::count(gArmings.begin(), gArmings.end(), timerPoll));
  const std::size_t steps = gStepTimes.size();
  std::printf("%zu steps, %zu timers armed by the pace\n", steps, paceArmings);
  EXPECT_GE(paceArmings, 1u);
  EXPECT_LE(paceArmings, 2 * steps + 1) << "the timer fires before the steps are due";
}

// A batch of due steps goes to whatever is installed after each step: a step that removes its
// animation ends the batch, and none of the steps still due is called. A stall before the first
// step makes more due than one batch runs.
std::vector<int> gBatchOfCall;  // gPolls at each call of removingStep
std::size_t gRemoveAtCall = 0;  // the call that removes the animation; 0 for none
void removingStep() {
  gBatchOfCall.push_back(gPolls);
  if (gBatchOfCall.size() == gRemoveAtCall) {
    setAnimation(nullptr);
  }
  glutPostRedisplay();
}

// Installs `step` and tells the loop, as whatever changes the flight outside a step does, then
// keeps the loop away long enough for many steps to be due at once.
void installAfterAStall(AnimationStep step) {
  setAnimation(step);
  flightChanged();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

TEST_F(AppMainLoop, AStepThatRemovesItsAnimationEndsTheBatchOfDueSteps) {
  for (const std::size_t removeAt : {0, 1, 2, 3}) {
    SCOPED_TRACE(removeAt == 0 ? std::string("never removed")
                               : "removed at call " + std::to_string(removeAt));
    gBatchOfCall.clear();
    gRemoveAtCall = removeAt;
    const std::string stuck = runInMainLoop({
        until(
            "stall, then run", [] { installAfterAStall(removingStep); },
            [] { return installedAnimation() == nullptr || gBatchOfCall.size() >= 12; }),
        until(
            "stop",
            [] {
              setAnimation(nullptr);
              flightChanged();
            },
            nullptr),
        watch("stand"),
    });
    ASSERT_EQ(stuck, "");
    ASSERT_FALSE(gBatchOfCall.empty());
    const std::size_t firstBatch = static_cast<std::size_t>(
        std::count(gBatchOfCall.begin(), gBatchOfCall.end(), gBatchOfCall.front()));
    if (removeAt == 0) {
      // The stall made more steps due than a batch runs: the first batch is the bound.
      EXPECT_EQ(firstBatch, static_cast<std::size_t>(kMaxStepsPerFrame));
    } else {
      EXPECT_EQ(gBatchOfCall.size(), removeAt);
      EXPECT_EQ(firstBatch, removeAt);
    }
  }
}

// The landing's last step removes it: when it comes early in a batch, the batch ends there and
// the helicopter stands with its rotors stopped.
TEST_F(AppMainLoop, ALandingThatEndsEarlyInABatchEndsCleanly) {
  const std::string stuck = runInMainLoop({
      until(
          "land at the end of the descent, after a stall",
          [] {
            flight = true;
            keyboardAction('l', 0, 0);
            // Down, and two steps of spin-down from a stop.
            height = static_cast<GLfloat>(-kLiftStep);
            helispeed = static_cast<GLfloat>(kSpinDownPerStep * 1.5);
            installAfterAStall(landingAnimation);
          },
          [] { return installedAnimation() == nullptr; }),
      watch("stand"),
  });
  ASSERT_EQ(stuck, "");
  EXPECT_EQ(installedAnimation(), nullptr);
  EXPECT_FALSE(flight);
  EXPECT_EQ(helispeed, 0.0f);
  EXPECT_EQ(height, 0.0f);
}

}  // namespace
