// The answers in the window, in a real GLUT window: what each key says when it does something the
// user cannot see otherwise (a screenshot's full path or its error, the sound muted, the pause) or
// nothing at all in this phase of the flight, the range and height limits met by a press or a
// hold; and the notice's drawing, near the bottom above the status line and the demo's line,
// inside the window at every width, wrapped and cut where it must be, every GL state put back,
// gone after about two seconds with the frame as it was before it.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CNoticeBoard.h"
#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/arrows.h"
#include "app/flight/steps.h"
#include "app/input/input.h"
#include "app/overlay/CNoticeLine.h"
#include "app/overlay/COverlay.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/clock.h"
#include "app/platform/screenshot.h"
#include "app/platform/sound.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/Feedback.h"
#include "support/GlTestWindow.h"
#include "support/ProgramFrames.h"
#include "support/RunProgram.h"

// When each frame was asked for, on the program's clock (linked with --wrap=glutPostRedisplay).
namespace {
std::vector<Milliseconds> gRedisplays;
}  // namespace
extern "C" void __real_glutPostRedisplay();
extern "C" void __wrap_glutPostRedisplay() {
  gRedisplays.push_back(millisecondClock());
  __real_glutPostRedisplay();
}

namespace {

namespace fs = std::filesystem;

std::string notice() {
  return NoticeBoard::current(millisecondClock());
}

// The steps of a take-off, run here one by one, `climb` of them into the climb.
void takeOff(int climb) {
  keyboardAction('t', 0, 0);
  if (!apptest::stepUntil([] { return helispeed > kSpinUpEndSpeed; }, runStep,
                          apptest::kMostSpinUpSteps, "the end of the spin-up after t")) {
    return;
  }
  for (int i = 0; i < climb && FlightState::phase() == FlightPhase::TakingOff; i++) {
    runStep();
  }
}
void fly() {
  takeOff(1000);
  ASSERT_EQ(FlightState::phase(), FlightPhase::Flying);
}
void landing() {
  fly();
  keyboardAction('l', 0, 0);
  runStep();
  ASSERT_EQ(FlightState::phase(), FlightPhase::Landing);
}

class Notices : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    setMillisecondClockOffset(0);
    glutDisplayFunc(display);
  }
  void TearDown() override {
    setMillisecondClockOffset(0);
    AppFixture::TearDown();
  }
};

struct AnswerCase {
  const char* name;
  std::function<void()> prepare;
  std::function<void()> input;
  const char* notice;  // what the window says; empty for nothing
};

void press(unsigned char key) {
  keyboardAction(key, 0, 0);
}
// An arrow as the key callback hands it over, with no modifier.
void arrow() {
  arrowAction(GLUT_KEY_UP, 0, kArrowPress);
}

TEST_F(Notices, AKeyThatDoesNothingInThisPhaseSaysWhyAndOneThatActsSaysNothingMore) {
  const AnswerCase cases[] = {
      {"t while flying", fly, [] { press('t'); }, "Flying already: l lands"},
      {"l on the ground", nullptr, [] { press('l'); }, "On the ground: t takes off"},
      {"L while taking off", [] { takeOff(10); }, [] { press('L'); },
       "Taking off: l lands once it flies"},
      {"l while landing", landing, [] { press('l'); }, "Landing already"},
      {"an arrow on the ground", nullptr, arrow, "On the ground: t takes off first"},
      {"an arrow while taking off", [] { takeOff(10); }, arrow,
       "Taking off: the arrows fly once it flies"},
      {"an arrow while landing", landing, arrow, "Landing: t takes off again"},
      // What acts, and shows it, says nothing.
      {"t on the ground", nullptr, [] { press('t'); }, ""},
      {"l while flying", fly, [] { press('l'); }, ""},
      {"an arrow while flying", fly, arrow, ""},
      {"CTRL and an arrow on the ground", nullptr,
       [] { arrowAction(GLUT_KEY_UP, GLUT_ACTIVE_CTRL, kArrowPress); }, ""},
      {"h", nullptr, [] { press('h'); }, ""},
      // What acts unseen says what it did.
      {"m", nullptr, [] { press('m'); }, "Rotor sound muted"},
      {"M again", [] { press('m'); }, [] { press('M'); }, "Rotor sound unmuted"},
      {"Space", nullptr, [] { press(' '); }, "Paused: Space resumes"},
      {"Space again", [] { press(' '); }, [] { press(' '); }, "Resumed"},
      {"t while paused", [] { press(' '); }, [] { press('t'); }, "Paused: Space resumes"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    apptest::resetApp();
    if (soundMuted()) {
      toggleMute();
    }
    if (c.prepare) {
      c.prepare();
    }
    NoticeBoard::clear();
    c.input();
    EXPECT_EQ(notice(), c.notice);
    if (helpShown()) {
      press('h');
    }
  }
}

// Presses (or a hold's steps) of an arrow with `modifiers` until one is refused: which one it
// was, or where the helicopter stands after `most` accepted ones.
testing::AssertionResult untilRefused(int key, int modifiers, const ArrowAmounts& amounts,
                                      int most) {
  for (int i = 0; i < most; i++) {
    const apptest::Vec3 before = apptest::helicopterPosition();
    NoticeBoard::clear();
    arrowAction(key, modifiers, amounts);
    const apptest::Vec3 after = apptest::helicopterPosition();
    if (after.x == before.x && after.y == before.y && after.z == before.z) {
      return testing::AssertionSuccess() << "press " << i + 1 << " was refused";
    }
    EXPECT_EQ(notice(), "") << "an accepted move said something";
  }
  const apptest::Vec3 at = apptest::helicopterPosition();
  return testing::AssertionFailure() << "all " << most << " presses moved it, to (" << at.x << ", "
                                     << at.y << ", " << at.z << ")";
}

TEST_F(Notices, AMoveAtALimitSaysWhichLimitPressedOrHeld) {
  fly();
  ASSERT_TRUE(untilRefused(GLUT_KEY_UP, 0, kArrowPress, 100));
  EXPECT_EQ(notice(), "Range limit: 86 units from the middle");
  ASSERT_TRUE(untilRefused(GLUT_KEY_UP, GLUT_ACTIVE_SHIFT, kArrowPress, 200));
  EXPECT_EQ(notice(), "Height limit: between 1 and 10");
  ASSERT_TRUE(untilRefused(GLUT_KEY_DOWN, GLUT_ACTIVE_SHIFT, kArrowPress, 400));
  EXPECT_EQ(notice(), "Height limit: between 1 and 10");

  // Held: each step of a hold that is refused says so too.
  apptest::resetApp();
  fly();
  heldKeys().hold(GLUT_KEY_DOWN, kHoldDelaySteps);
  heldKeys().setModifiers(0);
  NoticeBoard::clear();
  bool refused = false;
  // The hold's steps as the step loop runs them, without asking X which keys are down (the
  // hold here is not a key of X's).
  for (int i = 0; i < 10 * kStepsPerSecond && !refused; i++) {
    heldKeys().step();
    heldMotionStep(heldKeys());
    refused = notice() == "Range limit: 86 units from the middle";
  }
  heldKeys().releaseAll();
  EXPECT_TRUE(refused) << "a hold backwards never met the range limit, or did not say so";
}

TEST_F(Notices, AScreenshotSaysItsFullPathOrWhyItFailedInTheWindow) {
  const fs::path previous = fs::current_path();
  const std::string folder = runprog::freshFolder("notices_screenshot");
  ASSERT_EQ(chdir(folder.c_str()), 0);
  requestScreenshot();
  display();
  EXPECT_EQ(notice(),
            "Screenshot saved: " + fs::canonical(folder).string() + "/hoverdrift-001.png");
  EXPECT_TRUE(runprog::exists(folder + "/hoverdrift-001.png"));

  // A working directory that has gone: nothing can be written there, not even by root, and its
  // path cannot be told either.
  const std::string gone = runprog::freshFolder("notices_screenshot_gone");
  ASSERT_EQ(chdir(gone.c_str()), 0);
  fs::remove(gone);
  requestScreenshot();
  display();
  EXPECT_EQ(notice(),
            "Could not save a screenshot in the working directory: No such file or directory");
  ASSERT_EQ(chdir(previous.c_str()), 0);
}

// --- The drawing ---------------------------------------------------------------------------------

testgl::Image frameNow() {
  display();
  return testgl::readBack(GL_BACK);
}

// A frame drawn with the clock `margin` milliseconds before the notice goes, or nothing when the
// clock had reached that moment by the time the frame was drawn: a frame takes real time, under
// the sanitizers on a busy machine hundreds of milliseconds, and one whose notice line read the
// clock after the expiry proves nothing of the time before it.
std::optional<testgl::Image> frameBeforeTheNoticeGoes(Milliseconds margin) {
  const Milliseconds expiry = NoticeBoard::expiry();
  setMillisecondClockOffset(0);
  setMillisecondClockOffset(expiry - margin - millisecondClock());
  testgl::Image frame = frameNow();
  if (millisecondClock() >= expiry) {
    return std::nullopt;
  }
  return frame;
}

TEST_F(Notices, ANoticeShowsNearTheBottomAndGoesAfterTwoSecondsLeavingTheFrameAsItWas) {
  frameNow();
  const testgl::Image before = frameNow();
  press('m');
  const testgl::Image shown = frameNow();
  // It changes a band across the middle near the bottom, and nothing else.
  int changed = 0, lowest = 1 << 30, highest = -1, left = 1 << 30, right = -1;
  for (int y = 0; y < shown.height; y++) {
    for (int x = 0; x < shown.width; x++) {
      if (!std::equal(shown.at(x, y), shown.at(x, y) + 3, before.at(x, y))) {
        changed++;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(changed, 1000) << testgl::savePng(shown, "notice_shown");
  EXPECT_EQ(lowest, NoticeLine::kMargin);
  EXPECT_LT(highest, 60);
  EXPECT_NEAR((left + right) / 2.0, shown.width / 2.0, 1.0) << "not centred";

  // Still there just before two seconds have passed (drawn again if the machine was too slow to
  // draw it before they had), gone once they have.
  constexpr Milliseconds kMargin = 500;
  constexpr int kTries = 5;
  std::optional<testgl::Image> late;
  for (int i = 0; i < kTries && !late; i++) {
    late = frameBeforeTheNoticeGoes(kMargin);
  }
  ASSERT_TRUE(late) << "no frame drawn within " << kMargin << " ms in " << kTries << " tries";
  EXPECT_TRUE(testgl::samePixels(*late, shown)) << "gone too soon";
  setMillisecondClockOffset(NoticeBoard::kShownFor);
  const testgl::Image after = frameNow();
  EXPECT_TRUE(testgl::samePixels(after, before)) << testgl::savePng(after, "notice_after");
}

TEST_F(Notices, TheWindowIsAskedToDrawAgainWhenTheNoticeGoesWithNoInput) {
  press('m');
  display();
  const Milliseconds gone = NoticeBoard::expiry();
  gRedisplays.clear();
  // GLUT's timers fire whether or not the window can be seen (another test's window may cover
  // this one, and freeglut draws no covered window): what counts is that the frame is asked for.
  EXPECT_TRUE(testgl::pumpUntil([&] { return !gRedisplays.empty() && gRedisplays.back() >= gone; },
                                std::chrono::seconds(10)))
      << "nothing asked for a frame once the notice went at " << gone
      << " ms: " << gRedisplays.size() << " asked for, the last at "
      << (gRedisplays.empty() ? "-" : std::to_string(gRedisplays.back())) << " ms";
  EXPECT_EQ(notice(), "");
}

// And so for every notice, each posted once the one before it has gone: the timer that asked for
// the last frame leaves the way open for the next notice's.
TEST_F(Notices, EachNoticeInTurnHasTheWindowDrawnAgainWhenItGoes) {
  for (const char* said : {"Rotor sound muted", "Rotor sound unmuted", "Rotor sound muted"}) {
    SCOPED_TRACE(said);
    press('m');
    ASSERT_EQ(notice(), said);
    display();
    const Milliseconds gone = NoticeBoard::expiry();
    gRedisplays.clear();
    ASSERT_TRUE(
        testgl::pumpUntil([&] { return !gRedisplays.empty() && gRedisplays.back() >= gone; },
                          std::chrono::seconds(10)))
        << "nothing asked for a frame once the notice went";
    EXPECT_EQ(notice(), "");
  }
}

TEST_F(Notices, TheNoticePutsBackEveryStateItTouches) {
  NoticeBoard::post("Rotor sound muted", millisecondClock());
  EXPECT_EQ(apptest::stateLeftOverTheScene([] { NoticeLine::draw(0); }), "");
}

TEST_F(Notices, ALongNoticeWrapsAtItsSpacesAndAPathTooLongKeepsItsEnd) {
  // 20 characters across a 176-pixel window, with the room around the veil and the text.
  ASSERT_EQ(NoticeLine::charsAcross(176), 20);
  EXPECT_EQ(NoticeLine::linesFor("Rotor sound unmuted", 176),
            std::vector<std::string>{"Rotor sound unmuted"});
  EXPECT_EQ(NoticeLine::linesFor("Paused while the window was hidden: Space resumes", 176),
            (std::vector<std::string>{"Paused while the", "window was hidden:", "Space resumes"}));
  // A path too long for a line keeps its end, from a '/' where it can: 29 characters at 248.
  const std::string saved = "Screenshot saved: /home/someone/a/long/folder/hoverdrift-001.png";
  EXPECT_EQ(NoticeLine::linesFor(saved, 248),
            (std::vector<std::string>{"Screenshot saved:", ".../folder/hoverdrift-001.png"}));
  // Where not even the file's name fits after the cut, its own end.
  EXPECT_EQ(NoticeLine::linesFor(saved, 176),
            (std::vector<std::string>{"Screenshot saved:", "...overdrift-001.png"}));
  // At most three lines; the rest is left out.
  EXPECT_EQ(NoticeLine::linesFor("a b c d e f g h i j k l m n o p q r s t u v w x y z", 16).size(),
            0u);
  EXPECT_EQ(NoticeLine::linesFor("one two three four five six seven eight nine ten", 100).size(),
            3u);
}

struct WidthCase {
  int width;
  bool statusLine;
};

class NoticeWidth : public Notices, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(NoticeWidth, EveryGlyphLiesInsideTheWindowAboveTheStatusLine) {
  const WidthCase c = GetParam();
  const int height = 150;
  glViewport(0, 0, c.width, height);
  if (c.statusLine) {
    StatusLine::toggle();
  }
  const int bottom = c.statusLine ? StatusLine::veilHeight() : 0;
  NoticeBoard::post("Screenshot saved: /home/someone/a/rather/long/folder/name/hoverdrift-001.png",
                    millisecondClock());
  const std::vector<std::string> lines =
      NoticeLine::linesFor(NoticeBoard::current(millisecondClock()), c.width);
  std::size_t letters = 0;
  for (const std::string& line : lines) {
    letters += line.size();
  }
  static int gBottom = 0;
  gBottom = bottom;
  const auto glyphs = testgl::captureGlyphs([] { NoticeLine::draw(gBottom); });
  EXPECT_EQ(glyphs.size(), letters);
  const OverlayFont& font = Overlay::kLineFont;
  for (const auto& g : glyphs) {
    EXPECT_GE(g.x, 0);
    EXPECT_LE(g.x + font.charWidth, c.width);
    EXPECT_GE(g.y - font.descent, bottom);
    EXPECT_LE(g.y - font.descent + font.lineHeight, height);
  }
  glViewport(0, 0, testgl::kWindowSize, testgl::kWindowSize);
}

INSTANTIATE_TEST_SUITE_P(Widths, NoticeWidth,
                         ::testing::Values(WidthCase{200, false}, WidthCase{200, true},
                                           WidthCase{333, true}, WidthCase{600, false},
                                           WidthCase{1920, true}),
                         [](const ::testing::TestParamInfo<WidthCase>& i) {
                           return std::to_string(i.param.width) +
                                  (i.param.statusLine ? "_with_status_line" : "");
                         });

}  // namespace
