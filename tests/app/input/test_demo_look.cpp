// The demo flight lets the user look: the keys and buttons that only look or say (h, i, m, p, x,
// z, Space, F1, the wheel, a drag) act while it flies without ending it, while a key that flies,
// a click, a click's small wobble and the menu end it as they always did; and while it flies one
// line near the bottom of the window says so and how to take over, above the status line, below
// the help panel, inside the window at every width, every GL state put back, gone with the demo.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CNoticeBoard.h"
#include "app/flight/CDemoFlight.h"
#include "app/flight/steps.h"
#include "app/input/controls.h"
#include "app/input/input.h"
#include "app/overlay/CDemoLine.h"
#include "app/overlay/CHelpLayout.h"
#include "app/overlay/COverlay.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/clock.h"
#include "app/platform/sound.h"
#include "scene/CShadow.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/Feedback.h"
#include "support/GlTestWindow.h"
#include "support/ProgramFrames.h"
#include "support/RunProgram.h"

namespace {

using Stage = DemoFlight::Stage;

// The demo on a leg of its tour.
void demoTouring() {
  demoFlight().start();
  // The bound of 20000 steps makes a demo that never reaches its tour fail the assertion below
  // instead of hanging the test program.
  for (int i = 0; i < 20000 && demoFlight().stage() != Stage::Touring; i++) {
    runStep();
  }
  // A fatal failure only leaves this helper, not the test that called it, so callers wrap the call
  // in ASSERT_NO_FATAL_FAILURE to stop there too.
  ASSERT_EQ(demoFlight().stage(), Stage::Touring);
  for (int i = 0; i < 20; i++) {
    runStep();
  }
}

class DemoLook : public apptest::AppFixture {
 protected:
  // Once for all the suites here: the textures come from the build folder, and then p saves its
  // screenshot in the working folder, a folder of this test's own.
  static void SetUpTestSuite() {
    // GoogleTest calls SetUpTestSuite once for each suite built on this fixture. The flag is
    // shared by them, so init() is not run again after the working folder has changed. It is set
    // last: if chdir fails, the assertion returns first and the next suite tries again.
    static bool ready = false;
    if (!ready) {
      testgl::resetState();
      init();
      ASSERT_EQ(chdir(runprog::freshFolder("demo_look").c_str()), 0);
      ready = true;
    }
  }
};

// One input and the check that it had its effect. The check is called only after the input and one
// display(), so it can also look at what drawing the frame produces.
struct LookCase {
  const char* name;
  std::function<void()> input;
  std::function<bool()> acted;  // what the input did, seen afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name in test
// listings and failures, instead of as raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) {
  *os << c.name;
}

class DemoLookInput : public DemoLook, public ::testing::WithParamInterface<LookCase> {};

// The state just before an input, stored by a case's input and read by its check. The two are
// separate lambdas without captures, so they share it through these globals.
GLfloat gView = 0;
apptest::Vec3 gEye{};

// What the inputs of the cases act on, as it stands now: for a case whose input did nothing.
std::string lookState() {
  std::ostringstream out;
  const apptest::Vec3 e = apptest::eye();
  out << "help " << helpShown() << ", status line " << StatusLine::shown() << ", shadow "
      << Shadow::shown() << ", muted " << soundMuted() << ", paused " << paused() << ", notice \""
      << NoticeBoard::current(millisecondClock()) << "\", vangle " << vangle << " (was " << gView
      << "), eye (" << e.x << ", " << e.y << ", " << e.z << ") (was (" << gEye.x << ", " << gEye.y
      << ", " << gEye.z << ")), screenshots " << (access("hoverdrift-001.png", F_OK) == 0)
      << (access("hoverdrift-002.png", F_OK) == 0);
  return out.str();
}

TEST_P(DemoLookInput, ActsWhileTheDemoFliesWithoutEndingIt) {
  ASSERT_NO_FATAL_FAILURE(demoTouring());
  const LookCase& c = GetParam();
  c.input();
  // p saves the frame the next display draws.
  display();
  EXPECT_TRUE(c.acted()) << "the input did not do what it does: " << lookState();
  EXPECT_TRUE(demoFlight().running()) << "the demo ended";
  // And it flies on.
  const apptest::Vec3 before = apptest::helicopterPosition();
  for (int i = 0; i < 30; i++) {
    runStep();
  }
  const apptest::Vec3 after = apptest::helicopterPosition();
  EXPECT_TRUE(after.x != before.x || after.z != before.z)
      << "the demo stood still at (" << after.x << ", " << after.y << ", " << after.z << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DemoLookInput,
    ::testing::Values(
        LookCase{"h", [] { keyboardAction('h', 0, 0); }, [] { return helpShown(); }},
        LookCase{"F1", [] { processSpecialKeys(GLUT_KEY_F1, 0, 0); }, [] { return helpShown(); }},
        LookCase{"I", [] { keyboardAction('I', 0, 0); }, [] { return StatusLine::shown(); }},
        LookCase{"s", [] { keyboardAction('s', 0, 0); }, [] { return Shadow::shown(); }},
        LookCase{"m", [] { keyboardAction('m', 0, 0); }, [] { return soundMuted(); }},
        LookCase{"p", [] { keyboardAction('p', 0, 0); },
                 [] {
                   return access("hoverdrift-001.png", F_OK) == 0 ||
                          access("hoverdrift-002.png", F_OK) == 0;
                 }},
        LookCase{"x",
                 [] {
                   gView = vangle;
                   keyboardAction('x', 0, 0);
                 },
                 [] { return vangle == gView + 1; }},
        LookCase{"Z",
                 [] {
                   gView = vangle;
                   keyboardAction('Z', 0, 0);
                 },
                 [] { return vangle == gView - 1; }},
        LookCase{"Space twice",
                 [] {
                   keyboardAction(' ', 0, 0);
                   keyboardAction(' ', 0, 0);
                 },
                 [] { return !paused() && NoticeBoard::current(millisecondClock()) == "Resumed"; }},
        LookCase{"the wheel",
                 [] {
                   gView = vangle;
                   mouseAction(kWheelForwardButton, GLUT_DOWN, 300, 300);
                   mouseAction(kWheelForwardButton, GLUT_UP, 300, 300);
                 },
                 [] { return vangle == gView - 1; }},
        LookCase{"a drag",
                 [] {
                   gEye = apptest::eye();
                   mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
                   mouseMotion(310, 300);
                   mouseMotion(330, 300);
                   mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 330, 300);
                 },
                 [] { return apptest::eye().x != gEye.x || apptest::eye().z != gEye.z; }}),
    [](const ::testing::TestParamInfo<LookCase>& i) {
      std::string name;
      for (const char* p = i.param.name; *p != '\0'; p++) {
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
      }
      return name;
    });

struct EndCase {
  const char* name;
  std::function<void()> input;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class DemoEndInput : public DemoLook, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DemoEndInput, EndsTheDemo) {
  ASSERT_NO_FATAL_FAILURE(demoTouring());
  GetParam().input();
  // No step or frame runs between the input and this check, so the demo must have ended within the
  // input callback itself.
  EXPECT_FALSE(demoFlight().running());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DemoEndInput,
    ::testing::Values(EndCase{"t", [] { keyboardAction('t', 0, 0); }},
                      EndCase{"l", [] { keyboardAction('l', 0, 0); }},
                      EndCase{"c", [] { keyboardAction('C', 0, 0); }},
                      EndCase{"q", [] { keyboardAction('q', 0, 0); }},
                      EndCase{"a click",
                              [] {
                                mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
                                mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 300, 300);
                              }},
                      EndCase{"a click that wobbles",
                              [] {
                                mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
                                mouseMotion(303, 297);
                                mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 303, 297);
                              }},
                      EndCase{"the middle button",
                              [] { mouseAction(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10); }},
                      EndCase{"the menu", [] { menuStatus(GLUT_MENU_IN_USE, 10, 10); }}),
    [](const ::testing::TestParamInfo<EndCase>& i) {
      std::string name;
      for (const char* p = i.param.name; *p != '\0'; p++) {
        name.push_back(*p == ' ' ? '_' : *p);
      }
      return name;
    });

TEST_F(DemoLook, AClickEndsTheDemoOnlyOnceItIsLetGo) {
  ASSERT_NO_FATAL_FAILURE(demoTouring());
  mouseAction(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
  EXPECT_TRUE(demoFlight().running()) << "a press may yet be a drag";
  mouseAction(GLUT_LEFT_BUTTON, GLUT_UP, 300, 300);
  EXPECT_FALSE(demoFlight().running());
}

TEST_F(DemoLook, WhilePausedAKeyThatFliesLeavesTheDemoPausedAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(demoTouring());
  keyboardAction(' ', 0, 0);
  keyboardAction('t', 0, 0);
  EXPECT_TRUE(demoFlight().running());
  EXPECT_EQ(NoticeBoard::current(millisecondClock()), "Paused: Space resumes");
  keyboardAction(' ', 0, 0);
  EXPECT_TRUE(demoFlight().running());
  EXPECT_FALSE(paused());
}

// --- The demo's line -------------------------------------------------------------------------

testgl::Image frameNow() {
  display();
  return testgl::readBack(GL_BACK);
}

struct Band {
  int count = 0, lowest = 1 << 30, highest = -1, left = 1 << 30, right = -1;
};
// The pixels that differ between `a` and `b`, in the rows from `fromRow` up.
Band changed(const testgl::Image& a, const testgl::Image& b, int fromRow = 0) {
  Band band;
  for (int y = fromRow; y < a.height; y++) {
    for (int x = 0; x < a.width; x++) {
      if (!std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y))) {
        band.count++;
        band.lowest = std::min(band.lowest, y);
        band.highest = std::max(band.highest, y);
        band.left = std::min(band.left, x);
        band.right = std::max(band.right, x);
      }
    }
  }
  return band;
}

TEST_F(DemoLook, WhileItFliesALineNearTheBottomSaysSoAndGoesWithIt) {
  ASSERT_NO_FATAL_FAILURE(demoTouring());
  EXPECT_TRUE(DemoLine::shown());
  EXPECT_EQ(DemoLine::textFor(testgl::kWindowSize),
            "Demo flight: an arrow, t, l, c or a click takes over");
  frameNow();
  const testgl::Image flying = frameNow();
  // The same moment without the demo: stopping it moves nothing.
  demoFlight().stop();
  EXPECT_FALSE(DemoLine::shown());
  const testgl::Image taken = frameNow();
  const Band band = changed(flying, taken);
  EXPECT_GT(band.count, 500) << testgl::savePng(flying, "demo_line");
  EXPECT_EQ(band.lowest, DemoLine::kMargin);
  EXPECT_LT(band.highest, DemoLine::height());
  EXPECT_NEAR((band.left + band.right) / 2.0, testgl::kWindowSize / 2.0, 1.0);

  // Above the status line, when that is shown. Only the rows above the status line's veil are
  // compared: the line's frames a second may change between the two frames (a second of drawing
  // closes), which is the status line's change, not the demo line's.
  StatusLine::toggle();
  demoFlight().start();
  const testgl::Image lined = frameNow();
  demoFlight().stop();
  const Band above = changed(lined, frameNow(), StatusLine::veilHeight());
  EXPECT_EQ(above.lowest, StatusLine::veilHeight() + DemoLine::kMargin)
      << testgl::savePng(lined, "demo_line_above_status");
}

TEST_F(DemoLook, TheHelpPanelKeepsAboveTheDemosLine) {
  demoFlight().start();
  StatusLine::toggle();
  // A window just tall enough that the panel has to make room.
  for (const int height : {200, 300, 400}) {
    SCOPED_TRACE(height);
    glViewport(0, 0, testgl::kWindowSize, height);
    const HelpLayout layout(programControls(), testgl::kWindowSize, height,
                            StatusLine::veilHeight() + DemoLine::height());
    EXPECT_GE(layout.bottom(), StatusLine::veilHeight() + DemoLine::height());
    static int gHeight = 0;
    gHeight = height;
    // The panel as drawn: its glyphs above the two lines.
    for (const auto& g : testgl::captureGlyphs(apptest::drawControlsPanel)) {
      EXPECT_GE(g.y - Overlay::kPanelFont.descent,
                StatusLine::veilHeight() + DemoLine::height() - 1);
      EXPECT_LE(g.y, gHeight);
    }
  }
  glViewport(0, 0, testgl::kWindowSize, testgl::kWindowSize);
}

TEST_F(DemoLook, TheLinePutsBackEveryStateItTouches) {
  // The line is shown only while the demo runs. Without this the draw would have nothing to put on
  // the screen and the check would prove nothing.
  demoFlight().start();
  EXPECT_EQ(apptest::stateLeftOverTheScene([] { DemoLine::draw(0); }), "");
}

class DemoLineWidth : public DemoLook, public ::testing::WithParamInterface<int> {};

TEST_P(DemoLineWidth, EveryGlyphLiesInsideTheWindow) {
  const int width = GetParam();
  demoFlight().start();
  glViewport(0, 0, width, 150);
  const std::string line = DemoLine::textFor(width);
  EXPECT_FALSE(line.empty());
  const auto glyphs = testgl::captureGlyphs([] { DemoLine::draw(0); });
  // One glyph for each character: the text chosen for this width is drawn whole, and the loop
  // below cannot pass by having no glyphs to look at.
  EXPECT_EQ(glyphs.size(), line.size());
  for (const auto& g : glyphs) {
    EXPECT_GE(g.x, 0);
    // The whole character cell must fit, not only its left edge: with cells 8 pixels wide, the
    // last glyph in a 120-pixel window could start at 112 at the latest.
    EXPECT_LE(g.x + Overlay::kLineFont.charWidth, width) << line;
    EXPECT_GE(g.y - Overlay::kLineFont.descent, 0);
  }
  glViewport(0, 0, testgl::kWindowSize, testgl::kWindowSize);
}

INSTANTIATE_TEST_SUITE_P(Widths, DemoLineWidth, ::testing::Values(120, 200, 300, 450, 600, 1920),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::to_string(i.param);
                         });

}  // namespace
