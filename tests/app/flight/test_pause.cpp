// The pause, in a real GLUT window with the step loop's own timers: while paused no step runs and
// no timer is armed for one, a take-off paused half-way needs the same steps to the top as one
// never paused and ends where it would have, the rotors do not jump when it goes on, the status
// line says so, the keys that fly do nothing but say so while the camera's keys still act, and
// the window iconified pauses it until Space, at once, and wholly covered once it has stayed so
// for two seconds.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/CNoticeBoard.h"
#include "app/flight/CFlightState.h"
#include "app/flight/steps.h"
#include "app/input/input.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/framecount.h"
#include "app/overlay/helppanel.h"
#include "app/platform/clock.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"

// Every timer GLUT is asked for, counted on its way (linked with --wrap=glutTimerFunc).
namespace {
int gTimersArmed = 0;
}  // namespace
extern "C" void __real_glutTimerFunc(unsigned int, void (*)(int), int);
extern "C" void __wrap_glutTimerFunc(unsigned int ms, void (*callback)(int), int value) {
  gTimersArmed++;
  __real_glutTimerFunc(ms, callback, value);
}

namespace {

using apptest::helicopterPosition;
using apptest::Vec3;

void drawNothing() {}

// GLUT's loop for `ms` milliseconds of wall-clock time: every timer due meanwhile fires.
void runTheLoopFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    glutMainLoopEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// What a step would change.
struct Flight {
  GLfloat helispeed, height, vangle;
  Vec3 place;
  Matrix rotor;
};
Flight now() {
  return {helispeed, height, vangle, helicopterPosition(), myWorld.myHelicopter->mainRotor->MC};
}
void expectSame(const Flight& a, const Flight& b) {
  EXPECT_EQ(a.helispeed, b.helispeed);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.vangle, b.vangle);
  EXPECT_EQ(a.place.x, b.place.x);
  EXPECT_EQ(a.place.y, b.place.y);
  EXPECT_EQ(a.place.z, b.place.z);
  // The rotor's own matrix, entry by entry: after many turns it is orthonormal only to a rounding,
  // so the angle between two equal ones need not come out 0.
  for (int row = 0; row < 4; row++) {
    for (int col = 0; col < 4; col++) {
      EXPECT_EQ(a.rotor.mat[row][col], b.rotor.mat[row][col]) << row << ", " << col;
    }
  }
}

// Steps run one by one until the take-off hands over to flying; the count, or -1.
int stepsToTheTop() {
  for (int steps = 1; steps <= 1000; steps++) {
    runStep();
    if (FlightState::phase() == FlightPhase::Flying) {
      return steps;
    }
  }
  return -1;
}

class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::resetState();
    // Frames are not what is looked at here; a notice drawn would arm its own timer.
    glutDisplayFunc(drawNothing);
    apptest::resetApp();
    setMillisecondClockOffset(0);
  }
  void TearDown() override {
    setMillisecondClockOffset(0);
    apptest::resetApp();
    if (StatusLine::shown()) {
      StatusLine::toggle();
    }
  }
};

TEST_F(Pause, SpaceTogglesItAndItIsOffAtStart) {
  EXPECT_FALSE(paused());
  keyboardAction(kPauseKey, 0, 0);
  EXPECT_TRUE(paused());
  keyboardAction(kPauseKey, 0, 0);
  EXPECT_FALSE(paused());
  // Any input's pause calls the same: a second pause changes nothing.
  setPaused(true);
  setPaused(true);
  EXPECT_TRUE(paused());
  togglePause();
  EXPECT_FALSE(paused());
}

TEST_F(Pause, WhilePausedNoStepRunsAndNoTimerIsArmed) {
  keyboardAction('t', 0, 0);
  runTheLoopFor(300);
  const Flight running = now();
  ASSERT_GT(running.helispeed, kTakeOffStartSpeed) << "the steps never ran";

  keyboardAction(kPauseKey, 0, 0);
  const Flight atPause = now();
  const int timersBefore = gTimersArmed;
  runTheLoopFor(600);
  EXPECT_EQ(gTimersArmed, timersBefore) << "a timer was armed while paused";
  expectSame(atPause, now());
  EXPECT_EQ(FlightState::phase(), FlightPhase::TakingOff);

  keyboardAction(kPauseKey, 0, 0);
  runTheLoopFor(300);
  EXPECT_GT(helispeed, atPause.helispeed) << "the steps never ran again";
}

TEST_F(Pause, AnArrowHeldWhilePausedStartsNoSteps) {
  keyboardAction(kPauseKey, 0, 0);
  // As the key callback holds an arrow (CTRL pans the target, which a pause allows) and wakes the
  // steps; held past the delay, it would pan on every step.
  const int timersBefore = gTimersArmed;
  const Vec3 target = apptest::reference();
  heldKeys().setModifiers(GLUT_ACTIVE_CTRL);
  ASSERT_TRUE(heldKeys().press(GLUT_KEY_LEFT));
  wakeSteps();
  runTheLoopFor(800);
  EXPECT_EQ(gTimersArmed, timersBefore);
  EXPECT_EQ(heldKeys().heldSteps(GLUT_KEY_LEFT), 0) << "steps ran while paused";
  EXPECT_EQ(apptest::reference().x, target.x);
  heldKeys().releaseAll();
}

TEST_F(Pause, ATakeOffPausedHalfWayNeedsTheSameStepsToTheTopAndEndsWhereItWould) {
  keyboardAction('t', 0, 0);
  const int unpaused = stepsToTheTop();
  ASSERT_EQ(unpaused, 331);
  const Flight top = now();

  // In the spin-up and in the climb.
  for (const int before : {150, 280}) {
    SCOPED_TRACE(before);
    apptest::resetApp();
    keyboardAction('t', 0, 0);
    for (int i = 0; i < before; i++) {
      runStep();
    }
    keyboardAction(kPauseKey, 0, 0);
    runTheLoopFor(200);
    keyboardAction(kPauseKey, 0, 0);
    EXPECT_EQ(before + stepsToTheTop(), unpaused);
    const Flight after = now();
    EXPECT_EQ(after.height, top.height);
    EXPECT_EQ(after.helispeed, top.helispeed);
    EXPECT_EQ(after.vangle, top.vangle);
    EXPECT_EQ(after.place.y, top.place.y);
  }
}

TEST_F(Pause, TheRotorsGoOnFromWhereTheyStoodHoweverLongThePause) {
  keyboardAction('t', 0, 0);
  ASSERT_GT(stepsToTheTop(), 0);
  runStep();
  const Matrix before = myWorld.myHelicopter->mainRotor->MC;
  const Milliseconds real0 = millisecondClock();
  keyboardAction(kPauseKey, 0, 0);
  // A pause of a minute and a half, and a little real time.
  setMillisecondClockOffset(90 * 1000);
  runTheLoopFor(50);
  keyboardAction(kPauseKey, 0, 0);
  runStep();
  const double elapsed = static_cast<double>(millisecondClock() - 90 * 1000 - real0);
  // The turn of the real time between the two steps, a tick either way; without the pause left
  // out it would be the most a step turns, 1500 ticks' worth.
  EXPECT_LE(apptest::turnDegrees(before, myWorld.myHelicopter->mainRotor->MC),
            (elapsed + 2) * helispeed);
}

TEST_F(Pause, TheStatusLineSaysPaused) {
  keyboardAction(kPauseKey, 0, 0);
  StatusLine::Reading r = StatusLine::read();
  EXPECT_TRUE(r.paused);
  EXPECT_EQ(StatusLine::text(r).compare(0, 18, "grounded, paused  "), 0) << StatusLine::text(r);
  // The phase and the pause are the field left longest in a narrow window.
  EXPECT_EQ(StatusLine::text(r, 16), "grounded, paused");
  keyboardAction(kPauseKey, 0, 0);
  r = StatusLine::read();
  EXPECT_FALSE(r.paused);
  EXPECT_EQ(StatusLine::text(r).compare(0, 10, "grounded  "), 0) << StatusLine::text(r);
}

TEST_F(Pause, TheKeysThatFlyDoNothingButSaySoAndTheCameraStaysFree) {
  keyboardAction(kPauseKey, 0, 0);
  keyboardAction('t', 0, 0);
  EXPECT_EQ(FlightState::phase(), FlightPhase::Grounded);
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "Paused: Space resumes");
  NoticeBoard::clear();
  keyboardAction('l', 0, 0);
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "Paused: Space resumes");

  // The zoom, the aim, the drag and the panel act.
  const GLfloat view = vangle;
  keyboardAction('x', 0, 0);
  EXPECT_EQ(vangle, view + 1);
  mouseAction(kWheelForwardButton, GLUT_DOWN, 0, 0);
  EXPECT_EQ(vangle, view);
  const Vec3 eyeBefore = apptest::eye();
  mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
  mouseMotion(140, 100);
  mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 140, 100);
  EXPECT_NE(apptest::eye().x, eyeBefore.x) << "the drag did not orbit the camera";
  keyboardAction('h', 0, 0);
  EXPECT_TRUE(helpShown());
  keyboardAction('h', 0, 0);
  EXPECT_TRUE(paused());
}

// The last window status freeglut handed over, on its way to the program's callback.
int gLastStatus = -1;
void recordStatus(int state) {
  gLastStatus = state;
  windowStatus(state);
}

// The test window iconified as a window manager does it, by unmapping it, and mapped again, with
// freeglut handing what X reports to the program's window status callback. Each waits until
// freeglut has handed the report over, however long the X server takes.
class PauseWhenHidden : public Pause {
 protected:
  void SetUp() override {
    Pause::SetUp();
    glutWindowStatusFunc(recordStatus);
  }
  void TearDown() override {
    if (hidden_) {
      show();
    }
    glutWindowStatusFunc(nullptr);
    Pause::TearDown();
  }
  void hide() {
    hidden_ = true;
    gLastStatus = -1;
    glutHideWindow();
    ASSERT_TRUE(
        testgl::pumpUntil([] { return gLastStatus == GLUT_HIDDEN; }, std::chrono::seconds(10)));
  }
  void show() {
    hidden_ = false;
    gLastStatus = -1;
    glutShowWindow();
    // Mapped again, the window keeps its place in the stack, where other tests' windows on the
    // same display may have come over it: it is raised until X reports it visible.
    ASSERT_TRUE(testgl::pumpUntil(
        [] {
          if (gLastStatus == GLUT_FULLY_RETAINED || gLastStatus == GLUT_PARTIALLY_RETAINED) {
            return true;
          }
          glutPopWindow();
          return false;
        },
        std::chrono::seconds(10)));
  }

 private:
  bool hidden_ = false;
};

TEST_F(PauseWhenHidden, IconifiedItPausesByItselfAndStaysPausedWhenShownUntilSpace) {
  keyboardAction('t', 0, 0);
  ASSERT_NO_FATAL_FAILURE(hide());
  EXPECT_TRUE(paused());
  const Flight hidden = now();
  runTheLoopFor(200);
  expectSame(hidden, now());
  // Shown again: still paused, and the window says why.
  NoticeBoard::clear();
  ASSERT_NO_FATAL_FAILURE(show());
  EXPECT_TRUE(paused());
  EXPECT_EQ(NoticeBoard::current(millisecondClock()),
            "Paused while the window was hidden: Space resumes");
  runTheLoopFor(200);
  expectSame(hidden, now());
  // Said once: the next change of visibility says nothing more.
  NoticeBoard::clear();
  windowStatus(GLUT_PARTIALLY_RETAINED);
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "");
  keyboardAction(kPauseKey, 0, 0);
  EXPECT_FALSE(paused());
  runTheLoopFor(200);
  EXPECT_GT(helispeed, hidden.helispeed);
}

// GLUT reports the window hidden while a window manager takes it into a frame of its own, as one
// does when it starts: X has it mapped again by then, and nothing pauses.
TEST_F(Pause, HiddenOnlyWhileAManagerTakesItIntoAFrameItGoesOn) {
  keyboardAction('t', 0, 0);
  windowStatus(GLUT_HIDDEN);
  windowStatus(GLUT_FULLY_RETAINED);
  EXPECT_FALSE(paused());
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "");
}

// Wholly covered, once seen (a frame drawn while the window was reported visible): paused only
// after two seconds of it, and not at all when shown again before then.
struct CoverCase {
  const char* name;
  int coveredMs;  // how long the window is reported covered before it is reported visible again
  bool pauses;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
  *os << c.name;
}

class PauseWhenCovered : public Pause, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(PauseWhenCovered, ItPausesOnlyOnceItHasStayedCoveredForTwoSeconds) {
  keyboardAction('t', 0, 0);
  windowStatus(GLUT_FULLY_RETAINED);
  countFrame();
  windowStatus(GLUT_FULLY_COVERED);
  EXPECT_FALSE(paused()) << "covered for a moment, as a manager leaves a window it maps";
  runTheLoopFor(GetParam().coveredMs);
  EXPECT_EQ(paused(), GetParam().pauses);
  NoticeBoard::clear();
  windowStatus(GLUT_FULLY_RETAINED);
  if (GetParam().pauses) {
    EXPECT_EQ(NoticeBoard::current(millisecondClock()),
              "Paused while the window was hidden: Space resumes");
    keyboardAction(kPauseKey, 0, 0);
  }
  // The timer of a cover that ended pauses nothing later.
  runTheLoopFor(2300);
  EXPECT_FALSE(paused());
}

INSTANTIATE_TEST_SUITE_P(Covers, PauseWhenCovered,
                         ::testing::Values(CoverCase{"for_a_moment", 300, false},
                                           CoverCase{"for_one_and_a_half_seconds", 1500, false},
                                           CoverCase{"for_two_and_a_half_seconds", 2500, true}),
                         [](const ::testing::TestParamInfo<CoverCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(PauseWhenHidden, AWindowShownAgainAfterSpaceSaysNothing) {
  ASSERT_NO_FATAL_FAILURE(hide());
  ASSERT_TRUE(paused());
  keyboardAction(kPauseKey, 0, 0);
  EXPECT_FALSE(paused());
  NoticeBoard::clear();
  ASSERT_NO_FATAL_FAILURE(show());
  EXPECT_FALSE(paused());
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "");
  // Paused by Space, a window hidden and shown again keeps the pause and says nothing of hiding.
  keyboardAction(kPauseKey, 0, 0);
  ASSERT_NO_FATAL_FAILURE(hide());
  NoticeBoard::clear();
  ASSERT_NO_FATAL_FAILURE(show());
  EXPECT_TRUE(paused());
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "");
}

}  // namespace
