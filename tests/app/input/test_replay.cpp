// The recording of the flight and its replay, in the program's own code in the test window: a
// flight flown through the one way in (its inputs, held arrows, a drag, a zoom, the pause, the
// lights, the shadow, a Reset), recorded, and replayed from a program that stands somewhere else
// entirely, ends where the flight ended to the bit, rotors and all, and records the same flight
// again; past its bound the recording keeps its newest part, which replays as well. A replay in
// the window follows the demo's rules for the user: the inputs that only look act and it goes on,
// Space pauses it, the window's hiding does not, and a key that flies, a click or the menu take
// over. And a recording the program cannot fly is refused with its line.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/CNoticeBoard.h"
#include "app/flight/CDemoFlight.h"
#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/animations.h"
#include "app/flight/camera.h"
#include "app/flight/flightclock.h"
#include "app/flight/steps.h"
#include "app/flightlog/CFlightLog.h"
#include "app/input/controlruns.h"
#include "app/input/controls.h"
#include "app/input/dispatch.h"
#include "app/input/flightstart.h"
#include "app/input/input.h"
#include "app/input/menu.h"
#include "app/input/recorder.h"
#include "app/input/replay.h"
#include "app/input/replayload.h"
#include "app/overlay/CDemoLine.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/clock.h"
#include "app/project_main.h"
#include "scene/CShadow.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/RunProgram.h"

// Every timer armed while a replay runs, seen on its way to GLUT (the test is linked with
// -Wl,--wrap=glutTimerFunc): nothing but the replay arms one then, as the step loop runs no steps
// of its own during a replay.
std::vector<unsigned int> gReplayWaits;

extern "C" void __real_glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value);
extern "C" void __wrap_glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value) {
  if (replaying()) {
    gReplayWaits.push_back(milliseconds);
  }
  __real_glutTimerFunc(milliseconds, callback, value);
}

namespace {

constexpr auto kPumpLimit = std::chrono::seconds(30);

// Everything of the program a flight moves, to compare two of them to the bit.
struct FlightNow {
  World::State world;
  CameraPlace camera;
  FlightState::Saved flight;
  AnimationClocks clocks;
  bool help, statusLine, shadow, paused;
};

FlightNow flightNow() {
  return {myWorld.state(), cameraPlace(),       FlightState::saved(), animationClocks(),
          helpShown(),     StatusLine::shown(), Shadow::shown(),      paused()};
}

bool sameMatrix(const Matrix& a, const Matrix& b) {
  return std::memcmp(a.mat, b.mat, sizeof a.mat) == 0;
}

// What differs between two, in words; empty when nothing does.
std::string difference(const FlightNow& a, const FlightNow& b) {
  std::string d;
  auto differs = [&d](bool same, const char* what) {
    if (!same) {
      d += std::string(d.empty() ? "" : ", ") + what;
    }
  };
  differs(sameMatrix(a.world.helicopter, b.world.helicopter), "the helicopter");
  differs(sameMatrix(a.world.mainRotor, b.world.mainRotor), "the main rotor");
  differs(sameMatrix(a.world.tailRotor, b.world.tailRotor), "the tail rotor");
  differs(sameMatrix(a.world.lightMarker, b.world.lightMarker), "the light's marker");
  differs(std::memcmp(a.world.eye, b.world.eye, sizeof a.world.eye) == 0, "the world's eye");
  differs(a.world.lightsOn == b.world.lightsOn, "the lighting");
  // Member by member: the struct's padding holds nothing of the camera.
  const CameraPlace& p = a.camera;
  const CameraPlace& q = b.camera;
  differs(std::memcmp(p.eye, q.eye, sizeof p.eye) == 0 &&
              std::memcmp(p.reference, q.reference, sizeof p.reference) == 0 &&
              std::memcmp(p.up, q.up, sizeof p.up) == 0 &&
              std::memcmp(&p.fieldOfView, &q.fieldOfView, sizeof p.fieldOfView) == 0 &&
              std::memcmp(&p.nearPlane, &q.nearPlane, sizeof p.nearPlane) == 0 &&
              std::memcmp(&p.farPlane, &q.farPlane, sizeof p.farPlane) == 0,
          "the camera");
  differs(a.flight.flying == b.flight.flying && a.flight.animation == b.flight.animation,
          "the phase");
  differs(std::memcmp(&a.flight.rotorSpeed, &b.flight.rotorSpeed, sizeof(GLfloat)) == 0 &&
              std::memcmp(&a.flight.height, &b.flight.height, sizeof(GLfloat)) == 0,
          "the rotor speed or the height");
  differs(a.clocks.takeOff.set == b.clocks.takeOff.set &&
              a.clocks.takeOff.last == b.clocks.takeOff.last &&
              a.clocks.flying.set == b.clocks.flying.set &&
              a.clocks.flying.last == b.clocks.flying.last &&
              a.clocks.landing.set == b.clocks.landing.set &&
              a.clocks.landing.last == b.clocks.landing.last,
          "the rotors' clocks");
  differs(a.help == b.help && a.statusLine == b.statusLine && a.shadow == b.shadow,
          "what is shown");
  differs(a.paused == b.paused, "the pause");
  return d;
}

// An input of the table run through the one way in, as its callback runs it.
void give(InputDevice device, int code, int modifiers = 0, int x = 0, int y = 0) {
  const FoundControl found = findControl(device, code, modifiers);
  ASSERT_NE(found.row, nullptr);
  ControlPress press;
  press.modifiers = modifiers;
  press.x = x;
  press.y = y;
  runControl(*found.row, *found.input, press);
}

void steps(int count) {
  for (int i = 0; i < count; i++) {
    runStep();
  }
}

// A take-off and a climb done: runs steps until the helicopter flies.
void stepsUntilFlying() {
  for (int i = 0; i < 2000 && FlightState::phase() != FlightPhase::Flying; i++) {
    runStep();
  }
  ASSERT_EQ(FlightState::phase(), FlightPhase::Flying);
}

// A flight of every kind of input, as a user flies it.
void flyAFlight() {
  keyboardAction('t', 0, 0);
  ASSERT_NO_FATAL_FAILURE(stepsUntilFlying());
  for (int i = 0; i < 5; i++) {
    give(InputDevice::kSpecialKey, GLUT_KEY_LEFT, GLUT_ACTIVE_SHIFT);
    runStep();
  }
  // An arrow pressed, whose hold the next step ends: the keyboard has it up.
  give(InputDevice::kSpecialKey, GLUT_KEY_UP);
  steps(3);
  give(InputDevice::kSpecialKey, GLUT_KEY_UP, GLUT_ACTIVE_SHIFT);
  steps(10);
  mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
  mouseMotion(310, 296);
  mouseMotion(322, 301);
  mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 322, 301);
  keyboardAction('x', 0, 0);
  mouseAction(kWheelForwardButton, GLUT_DOWN, 300, 300);
  keyboardAction('s', 0, 0);
  mainMenu(kMenuLights);
  steps(20);
  keyboardAction(' ', 0, 0);
  steps(5);
  keyboardAction('t', 0, 0);  // flies: while paused it only says so
  keyboardAction('h', 0, 0);
  keyboardAction(' ', 0, 0);
  steps(20);
  keyboardAction('l', 0, 0);
  steps(60);
}

class Replay : public apptest::AppFixture {
 protected:
  static void SetUpTestSuite() {
    static bool ready = false;
    if (!ready) {
      testgl::resetState();
      init();
      // r saves into the working folder: a folder of this test's own.
      ASSERT_EQ(chdir(runprog::freshFolder("replay").c_str()), 0);
      ready = true;
    }
  }
  void TearDown() override {
    // A replay still under way in the window is taken over, as a click does.
    if (replaying()) {
      runUnknownInput();
    }
    stopRecording();
    setRecordingBound(kDefaultRecordingBound);
    runClockAgain();
    NoticeBoard::clear();
    apptest::AppFixture::TearDown();
  }

  // Puts the program somewhere else entirely than where any flight starts.
  static void standElsewhere() {
    apptest::resetApp();
    apptest::flyAtWithCameraOn({20, 6, -15});
    myWorld.animate(123);
    myWorld.switchLighting(true);
    toggleHelp();
    Shadow::toggle();
    setAnimationClocks({{true, 5}, {true, 6}, {true, 7}});
    heldKeys().hold(GLUT_KEY_DOWN, 90);
    vangle = 120;
  }

  // Replays `text` as a video's replay does, to its end; answers its own recording.
  static std::string replayToTheEnd(const std::string& text) {
    FlightLog log;
    FlightLog::Problem problem;
    EXPECT_TRUE(FlightLog::read(text, log, problem)) << problem.line << ": " << problem.what;
    startReplayForFrames(log, 1.0);
    advanceReplayTo(replayLength());
    EXPECT_FALSE(replaying());
    return recordedFlight();
  }
};

TEST_F(Replay, AFlightReplayedFromElsewhereEndsWhereItEndedToTheBitAndRecordsItselfAgain) {
  startRecording();
  ASSERT_NO_FATAL_FAILURE(flyAFlight());
  const FlightNow flown = flightNow();
  const std::string text = recordedFlight();
  for (const char* part :
       {" key t\n", " special left shift\n", " special up -\n", " drag 310 296 300 300\n",
        " drag 322 301 310 296\n", " key x\n", " button wheel-forward\n", " key s\n",
        " menu lights\n", " key space\n", " key h\n", " key l\n", " release up\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  standElsewhere();
  const std::string again = replayToTheEnd(text);
  EXPECT_EQ(difference(flown, flightNow()), "");
  EXPECT_EQ(runprog::firstDifferentLine(again, text), "") << "the replay recorded another flight";
}

TEST_F(Replay, ARecordingStartsAgainAtAResetAndReplaysFromThere) {
  startRecording();
  keyboardAction('t', 0, 0);
  ASSERT_NO_FATAL_FAILURE(stepsUntilFlying());
  give(InputDevice::kSpecialKey, GLUT_KEY_RIGHT, GLUT_ACTIVE_SHIFT);
  steps(10);
  mainMenu(kMenuReset);
  // The take-off's clock remembers its last step, half a second ago or more: the first step of
  // the next take-off turns the rotors by that time, which the replay must know.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  keyboardAction('t', 0, 0);
  steps(100);
  const FlightNow flown = flightNow();
  const std::string text = recordedFlight();
  EXPECT_EQ(text.find(" special right shift\n"), std::string::npos)
      << "what came before the Reset is still in the recording";
  EXPECT_NE(text.find("\nrotor-clock "), std::string::npos);
  standElsewhere();
  const std::string again = replayToTheEnd(text);
  EXPECT_EQ(difference(flown, flightNow()), "");
  EXPECT_EQ(runprog::firstDifferentLine(again, text), "");
}

TEST_F(Replay, PastItsBoundTheRecordingKeepsItsNewestPartWhichReplaysAsWell) {
  constexpr std::size_t kBound = 32 * 1024;
  setRecordingBound(kBound);
  startRecording();
  keyboardAction('t', 0, 0);
  ASSERT_NO_FATAL_FAILURE(stepsUntilFlying());
  NoticeBoard::clear();
  bool told = false;
  for (int round = 0; round < 40; round++) {
    give(InputDevice::kSpecialKey, GLUT_KEY_LEFT, GLUT_ACTIVE_SHIFT);
    give(InputDevice::kSpecialKey, GLUT_KEY_UP);
    steps(100);
    if (NoticeBoard::current(millisecondClock()).find("Flight recording full") == 0) {
      EXPECT_FALSE(told) << "said more than once";
      told = true;
      NoticeBoard::clear();
    }
  }
  EXPECT_TRUE(told) << "the window was never told";
  EXPECT_LE(recordingBytes(), kBound);
  const FlightNow flown = flightNow();
  const std::string text = recordedFlight();
  EXPECT_EQ(text.find(" key t\n"), std::string::npos) << "the oldest part is still there";
  EXPECT_EQ(text.find("\nhelicopter 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"), std::string::npos)
      << "the newest part starts from the program's start";
  standElsewhere();
  const std::string again = replayToTheEnd(text);
  EXPECT_EQ(difference(flown, flightNow()), "");
  EXPECT_EQ(runprog::firstDifferentLine(again.substr(again.find("\nstart\n")),
                                        text.substr(text.find("\nstart\n"))),
            "");
}

// --- A replay in the window, under the demo's rules
// ------------------------------------------------

// A take-off and `seconds` of its steps, 60 a second, as a recording holds them.
FlightLog takeOff(double seconds) {
  apptest::resetApp();
  std::string text = FlightLog::headerLine("1.0.0") +
                     FlightLog::startLines(currentFlightStart(flightClockNow())) + "0 key t\n";
  const int count = static_cast<int>(seconds * 60);
  for (int i = 0; i < count; i++) {
    text += (i % 3 == 0 ? "16666" : "16667") + std::string(" step 17\n");
  }
  text += FlightLog::endLine(count + 1);
  FlightLog log;
  FlightLog::Problem problem;
  EXPECT_TRUE(FlightLog::read(text, log, problem)) << problem.line << ": " << problem.what;
  return log;
}

bool pumpUntil(const std::function<bool()>& done) {
  return testgl::pumpUntil(done, std::chrono::duration_cast<std::chrono::milliseconds>(kPumpLimit));
}

// Pumps GLUT's loop for `milliseconds`.
void pumpFor(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  testgl::pumpUntil([&] { return std::chrono::steady_clock::now() >= end; },
                    std::chrono::milliseconds(milliseconds + 1000));
}

// A replay under way in the window: taking off, its line shown.
void replayTakingOff(const FlightLog& log, double speed = 1) {
  startReplay(log, speed);
  ASSERT_TRUE(pumpUntil([] { return height > 0.5f; })) << "the replay does not fly";
  ASSERT_TRUE(replaying());
  ASSERT_TRUE(DemoLine::shown());
  ASSERT_EQ(DemoLine::textFor(600).rfind("Replay", 0), 0u) << DemoLine::textFor(600);
}

TEST_F(Replay, TheInputsThatOnlyLookActAndTheReplayGoesOn) {
  ASSERT_NO_FATAL_FAILURE(replayTakingOff(takeOff(6)));
  keyboardAction('h', 0, 0);
  keyboardAction('z', 0, 0);
  mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
  mouseMotion(330, 300);
  mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 330, 300);
  EXPECT_TRUE(helpShown());
  EXPECT_TRUE(replaying());
  const GLfloat before = height;
  ASSERT_TRUE(pumpUntil([&] { return height > before + 0.2f; })) << "the replay stood still";
  EXPECT_TRUE(replaying());
}

TEST_F(Replay, TheWindowHiddenOrCoveredDoesNotPauseIt) {
  ASSERT_NO_FATAL_FAILURE(replayTakingOff(takeOff(6)));
  windowStatus(GLUT_FULLY_COVERED);
  windowStatus(GLUT_HIDDEN);
  EXPECT_FALSE(paused());
  const GLfloat before = height;
  ASSERT_TRUE(pumpUntil([&] { return height > before + 0.2f; })) << "the replay stood still";
  windowStatus(GLUT_FULLY_RETAINED);
  EXPECT_FALSE(paused());
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "");
}

TEST_F(Replay, SpacePausesTheReplayAndSpaceAgainGoesOnWhereItStood) {
  ASSERT_NO_FATAL_FAILURE(replayTakingOff(takeOff(6)));
  keyboardAction(' ', 0, 0);
  EXPECT_TRUE(paused());
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), kPausedNotice);
  const GLfloat stood = height;
  pumpFor(400);
  EXPECT_EQ(height, stood) << "the replay went on while paused";
  EXPECT_TRUE(replaying());
  keyboardAction(' ', 0, 0);
  EXPECT_FALSE(paused());
  ASSERT_TRUE(pumpUntil([&] { return height > stood + 0.2f; })) << "the replay did not go on";
  EXPECT_TRUE(replaying());
  // The pause was the replay's, not the flight's: the recording holds none.
  EXPECT_EQ(recordedFlight().find(" key space\n"), std::string::npos);
}

struct TakeOverCase {
  const char* name;
  const char* recorded;  // what the recording holds after it
  std::function<void()> input;
};

void PrintTo(const TakeOverCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplayTakeOver : public Replay, public ::testing::WithParamInterface<TakeOverCase> {};

TEST_P(ReplayTakeOver, TakesOverFromWhereTheReplayIs) {
  ASSERT_NO_FATAL_FAILURE(replayTakingOff(takeOff(8)));
  GetParam().input();
  EXPECT_FALSE(replaying());
  EXPECT_FALSE(DemoLine::shown());
  EXPECT_FALSE(stepsReplayed());
  // The take-off goes on, by the program's own steps now, its rotors turning on from the replay's
  // last reading.
  const AnimationClock clock = animationClocks().takeOff;
  ASSERT_TRUE(pumpUntil([] { return FlightState::phase() == FlightPhase::Flying; }))
      << "the take-off did not go on";
  // The flying animation's clock may remember an earlier flight: its first step here renews it.
  const AnimationClock flyingBefore = animationClocks().flying;
  ASSERT_TRUE(pumpUntil(
      [&] { return animationClocks().flying.last != flyingBefore.last || !flyingBefore.set; }));
  ASSERT_TRUE(pumpUntil([&] { return animationClocks().flying.set; }));
  EXPECT_GE(animationClocks().flying.last, clock.last);
  EXPECT_LT(animationClocks().flying.last, clock.last + 60000)
      << "the flight clock jumped when the replay ended";
  EXPECT_NE(recordedFlight().find(GetParam().recorded), std::string::npos)
      << "the recording goes on with the input that took over: " << recordedFlight();
}

const TakeOverCase kTakeOvers[] = {
    {"c", " key c\n", [] { keyboardAction('c', 0, 0); }},
    {"an_arrow", " special up -\n", [] { give(InputDevice::kSpecialKey, GLUT_KEY_UP); }},
    {"T", " key t\n", [] { keyboardAction('T', 0, 0); }},
    // A click and the menu are none of the flight's inputs: the recording goes on without them.
    {"a_click", "\n",
     [] {
       mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
       mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 300, 300);
     }},
    {"the_menu", "\n", [] { menuStatus(GLUT_MENU_IN_USE, 300, 300); }},
};

std::string takeOverName(const ::testing::TestParamInfo<TakeOverCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReplayTakeOver, ::testing::ValuesIn(kTakeOvers), takeOverName);

TEST_F(Replay, FasterItPlaysTheSameFlightAtItsPaceAndNeverAheadOfItsTime) {
  // 240 steps a sixtieth of a second apart, at eight times the pace: the replay's timer waits at
  // most an eighth of a step between them, whatever the machine's speed (running late only makes
  // a wait shorter), and the replay never runs ahead of the recorded time.
  const FlightLog log = takeOff(4);
  gReplayWaits.clear();
  const auto start = std::chrono::steady_clock::now();
  startReplay(log, 8);
  ASSERT_TRUE(pumpUntil([] { return !replaying(); })) << "the replay did not end";
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(took, 4.0 / 8 - 0.02) << "it ran ahead of the recorded time";
  ASSERT_GT(gReplayWaits.size(), 10u);
  for (const unsigned int wait : gReplayWaits) {
    EXPECT_LE(wait, 3u) << "a wait of more than an eighth of a step (16667 / 8 microseconds)";
  }
  // At the recorded pace the waits are a whole step.
  gReplayWaits.clear();
  startReplay(takeOff(0.5), 1);
  ASSERT_TRUE(pumpUntil([] { return gReplayWaits.size() >= 2; }));
  EXPECT_LE(gReplayWaits[1], 17u);
  runUnknownInput();
  // The same flight, event for event (and what the program flies after it on its own).
  startReplay(log, 8);
  ASSERT_TRUE(pumpUntil([] { return !replaying(); })) << "the replay did not end";
  const std::string again = recordedFlight();
  const std::string text = log.text();
  const std::size_t from = text.find("\nstart\n");
  const std::string events = text.substr(from, text.rfind("\nend ") + 1 - from);
  EXPECT_EQ(
      runprog::firstDifferentLine(again.substr(again.find("\nstart\n"), events.size()), events),
      "");
}

// --- Recordings the program cannot fly
// ------------------------------------------------------------

struct RefusedCase {
  const char* name;
  std::string event;  // an event line, or a start line to put in place of its own
  std::string message;
};

TEST_F(Replay, ARecordingOfInputsTheProgramDoesNotReplayIsRefusedWithItsLine) {
  const std::string start = FlightLog::startLines(FlightLog::Start());
  const RefusedCase cases[] = {
      {"a key no control answers", "0 key q\n",
       ":15: 'key q' is no input of the program's controls"},
      {"a special key with modifiers no control takes", "0 special up alt+ctrl\n", ""},
      {"a screenshot", "0 key p\n",
       ":15: 'key p' is no part of a flight: a replay does not run it"},
      {"quitting", "0 menu quit\n",
       ":15: 'menu quit' is no part of a flight: a replay does not run it"},
      {"full screen", "0 special f11 -\n",
       ":15: 'special f11 -' is no part of a flight: a replay does not run it"},
      {"saving the flight", "0 key r\n",
       ":15: 'key r' is no part of a flight: a replay does not run it"},
      {"a demo's leg beyond its tour", "demo touring first 0 99\n",
       ":11: demo: the demo's tour has no such leg or step"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = FlightLog::headerLine(HOVERDRIFT_EXPECTED_VERSION) + start;
    if (c.event.rfind("demo", 0) == 0) {
      const std::size_t at = text.find("\ndemo off\n");
      text = text.substr(0, at + 1) + c.event + text.substr(at + 10) + "end 0\n";
    } else {
      text += c.event + "end 1\n";
    }
    const std::string path = "refused.txt";
    runprog::writeFile(path, text);
    FlightLog log;
    std::string message, warning;
    const bool loaded = loadReplay(path, log, message, warning);
    if (c.message.empty()) {
      // Alt with CTRL is the plain arrow's, which flies: taken.
      EXPECT_TRUE(loaded) << message;
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(message, path + c.message);
    }
  }
}

TEST_F(Replay, ARecordingOfAnotherVersionOfTheProgramIsFlownWithAWordOfWarning) {
  runprog::writeFile("older.txt", FlightLog::headerLine("0.9.0") +
                                      FlightLog::startLines(FlightLog::Start()) + "end 0\n");
  FlightLog log;
  std::string message, warning;
  EXPECT_TRUE(loadReplay("older.txt", log, message, warning)) << message;
  EXPECT_EQ(warning, std::string("older.txt: recorded by hoverdrift 0.9.0, replayed by ") +
                         HOVERDRIFT_EXPECTED_VERSION + ": the flight may not go as it went");
}

}  // namespace
