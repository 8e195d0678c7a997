// The help panel and the status line in windows of every shape from 200 x 150 to 3840 x 2160, in
// a real GLUT window resized by the X server, and on a screen of many dots an inch: every letter
// they draw lies inside the window (GL's feedback mode reports where each glyph goes, also one the
// window's edge would cut), the panel keeps above the status line, a control's words are all there
// however the panel wraps them, and a window too small for every control says how many it leaves
// out; at every text scale, in the overlay's units (window pixels over the scale). At the default
// 600 x 600 the panel is the one it always was, pixel for pixel; at 3840 x 2160 it is the one of
// 1920 x 1080, each pixel a square of four.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/controls.h"
#include "app/overlay/CGlyphTexture.h"
#include "app/overlay/CHelpLayout.h"
#include "app/overlay/COverlay.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/screendensity.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/Feedback.h"
#include "support/GlTestWindow.h"
#include "support/ProgramFrames.h"

namespace {

// Where GL puts each glyph the drawing sends (support/Feedback.h), in the overlay's units at text
// scale `scale`: the bitmaps' raster positions at 1, the textured quads' above it, over the scale.
std::vector<std::pair<float, float>> glyphPositions(void (*draw)(), int scale = 1) {
  std::vector<std::pair<float, float>> glyphs;
  const std::vector<testgl::FeedbackGlyph> found =
      scale == 1 ? testgl::captureGlyphs(draw)
                 : testgl::captureQuadGlyphs(draw, GlyphTexture::kBelow * scale);
  for (const testgl::FeedbackGlyph& g : found) {
    glyphs.emplace_back(g.x / scale, g.y / scale);
  }
  return glyphs;
}

// A line's box: from its descent below the baseline to a line's height above that; the font's
// letters lie within it. Whether it lies inside the window: the box, and the edges it crosses.
testing::AssertionResult boxInside(const OverlayFont& font, float x, float baseline, int chars,
                                   int width, int height) {
  const float left = x, right = x + chars * font.charWidth;
  const float bottom = baseline - font.descent, top = bottom + font.lineHeight;
  const bool inside = left >= 0 && right <= width && bottom >= 0 && top <= height;
  testing::AssertionResult result =
      inside ? testing::AssertionSuccess() : testing::AssertionFailure();
  result << "the box from (" << left << ", " << bottom << ") to (" << right << ", " << top
         << ") in the " << width << " x " << height << " window";
  if (!inside) {
    result << " crosses" << (left < 0 ? " the left edge" : "")
           << (right > width ? " the right edge" : "") << (bottom < 0 ? " the bottom edge" : "")
           << (top > height ? " the top edge" : "");
  }
  return result;
}

struct FitCase {
  int width, height;
  // Every control of the table fits: in the window, and above the status line.
  bool allControls, allAboveTheLine;
  // The overlays' text scale, and the screen's density (dots an inch) that gives it with the
  // window's size; 0: as the test's X server says (Xvfb's 100, which gives 1).
  int scale = 1;
  double dotsPerInch = 0;
  // The window in the overlay's units.
  int unitsAcross() const { return width / scale; }
  int unitsUp() const { return height / scale; }
};

std::string nameOf(const FitCase& c) {
  return std::to_string(c.width) + "x" + std::to_string(c.height) +
         (c.dotsPerInch > 0 ? "_at_" + std::to_string(static_cast<int>(c.dotsPerInch)) + "dpi"
                            : "");
}

class OverlayFit : public apptest::AppFixture, public ::testing::WithParamInterface<FitCase> {
 protected:
  void SetUp() override {
    apptest::AppFixture::SetUp();
    holdScreenDotsPerInch(GetParam().dotsPerInch);
  }
  void TearDown() override {
    holdScreenDotsPerInch(0);
    apptest::switchOffToggles();
    EXPECT_TRUE(apptest::resizeByX(testgl::kWindowSize, testgl::kWindowSize));
    apptest::resetApp();
  }
  // The case's window, resized by X, at the scale the case says.
  void resize() {
    const FitCase c = GetParam();
    ASSERT_TRUE(apptest::resizeByX(c.width, c.height)) << "the resize never reached the program";
    ASSERT_EQ(Overlay::textScaleFor(c.width, c.height, screenDotsPerInch()), c.scale);
    ASSERT_EQ(Overlay().scale(), c.scale);
  }
};

// The words of a text, in order.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  std::string word;
  while (in >> word) {
    result.push_back(word);
  }
  return result;
}

// Where the fonts' letters put ink about their raster position, at most: from 3 rows below it
// to 10 above (9 x 15; 8 x 13 from 2 below to 8 above), and at least 8 columns to its right.
constexpr int kInkBelow = 3, kInkAbove = 10, kNarrowestGlyph = 8;

bool inkInside(const std::pair<float, float>& glyph, int width, int bottom, int top) {
  return glyph.first >= 0 && glyph.first + kNarrowestGlyph <= width &&
         glyph.second - kInkBelow >= bottom && glyph.second + kInkAbove < top;
}

// The panel and the status line drawn once for real and put away, so that a scaled font's texture
// is made before feedback mode.
void drawOverlaysOnce() {
  toggleHelp();
  StatusLine::toggle();
  display();
  toggleHelp();
  StatusLine::toggle();
  display();
}

TEST_P(OverlayFit, EveryGlyphTheOverlaysDrawLiesInsideTheWindow) {
  const FitCase c = GetParam();
  resize();
  if (HasFatalFailure()) {
    return;
  }
  drawOverlaysOnce();
  for (const bool withLine : {false, true}) {
    SCOPED_TRACE(withLine ? "with the status line" : "alone");
    if (withLine != StatusLine::shown()) {
      StatusLine::toggle();
    }
    // Above the status line's veil when that is shown.
    const int bottom = withLine ? StatusLine::veilHeight() : 0;
    const auto glyphs = glyphPositions(apptest::drawControlsPanel, c.scale);
    EXPECT_GT(glyphs.size(), 0u);
    int outside = 0;
    for (const auto& g : glyphs) {
      outside += !inkInside(g, c.unitsAcross(), bottom, c.unitsUp());
    }
    EXPECT_EQ(outside, 0) << "of " << glyphs.size() << " glyphs of the panel";
  }
  const auto glyphs = glyphPositions(StatusLine::draw, c.scale);
  EXPECT_GT(glyphs.size(), 0u);
  int outside = 0;
  for (const auto& g : glyphs) {
    outside += !inkInside(g, c.unitsAcross(), 0, StatusLine::veilHeight());
  }
  EXPECT_EQ(outside, 0) << "of " << glyphs.size() << " glyphs of the status line";
  if (HasFailure()) {
    toggleHelp();
    display();
    ADD_FAILURE() << testgl::savePng(testgl::readBack(GL_BACK, c.width, c.height),
                                     "overlay_fit_glyphs_" + nameOf(c));
  }
}

TEST_P(OverlayFit, EveryLetterOfThePanelAndTheStatusLineLiesInsideTheWindow) {
  const FitCase c = GetParam();
  resize();
  if (HasFatalFailure()) {
    return;
  }
  drawOverlaysOnce();
  // The overlay's units: what the layout and every glyph below are measured in.
  const int width = c.unitsAcross(), height = c.unitsUp();
  // The panel alone and above the status line; the status line alone and below the panel. And
  // the panel as a keyboard's user sees it, and with a gamepad's rows (a pad plugged in): the
  // window's size decides the form for the one as for the other.
  for (const bool padRows : {false, true}) {
    for (const bool withLine : {false, true}) {
      SCOPED_TRACE(withLine ? "with the status line" : "alone");
      SCOPED_TRACE(padRows ? "with the pad's rows" : "without the pad's rows");
      const int taken = withLine ? StatusLine::veilHeight() : 0;
      const HelpLayout layout(programControls(), width, height, taken, padRows);
      const OverlayFont& font = layout.font();

      // The layout: the veil and every line inside the window, the veil above the status line.
      ASSERT_FALSE(layout.lines().empty());
      EXPECT_GE(layout.left(), 0);
      EXPECT_LE(layout.right(), width);
      EXPECT_GE(layout.bottom(), taken);
      EXPECT_LE(layout.top(), height);
      std::size_t letters = 0;
      for (const HelpLayout::Line& line : layout.lines()) {
        EXPECT_TRUE(boxInside(font, line.x, line.baseline, static_cast<int>(line.text.size()),
                              width, height))
            << "\"" << line.text << "\" at (" << line.x << ", " << line.baseline << ")";
        EXPECT_GE(line.x, layout.left());
        EXPECT_LE(line.x + static_cast<int>(line.text.size()) * font.charWidth, layout.right());
        EXPECT_GE(line.baseline - font.descent, layout.bottom());
        letters += line.text.size();
      }

      // Every control shown has all its words, the input's first and then the effect's.
      std::vector<std::vector<std::string>> shownWords(static_cast<int>(programControls().size()));
      for (const HelpLayout::Line& line : layout.lines()) {
        if (line.control >= 0) {
          for (const std::string& w : words(line.text)) {
            shownWords[line.control].push_back(w);
          }
        }
      }
      int listed = 0;  // the rows listed before row i
      for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
        if (programControls()[i].pad && !padRows) {
          EXPECT_EQ(shownWords[i], std::vector<std::string>())
              << "control " << i << " is a pad's, not listed";
          continue;
        }
        if (listed++ >= layout.controlsShown()) {
          EXPECT_EQ(shownWords[i], std::vector<std::string>())
              << "control " << i << " was to be left out";
          continue;
        }
        std::vector<std::string> expected = words(programControls()[i].input);
        for (const std::string& w :
             words(layout.brief() ? programControls()[i].brief : programControls()[i].effect)) {
          expected.push_back(w);
        }
        EXPECT_EQ(shownWords[i], expected) << "control " << i;
      }
      EXPECT_EQ(layout.controlsListed(), listed);
      if (!padRows) {
        EXPECT_LT(listed, static_cast<int>(programControls().size()));
      } else {
        EXPECT_EQ(listed, static_cast<int>(programControls().size()));
      }
      // With the pad's rows more may be left out than the case says of the keyboard's.
      const bool all = withLine ? c.allAboveTheLine : c.allControls;
      if (all && !padRows) {
        EXPECT_EQ(layout.controlsShown(), listed);
      } else if (!all || layout.controlsShown() < listed) {
        EXPECT_GT(layout.controlsShown(), 0);
        EXPECT_LT(layout.controlsShown(), listed);
        const std::string more = "+" + std::to_string(listed - layout.controlsShown()) + " more";
        EXPECT_EQ(layout.lines().back().text.compare(0, more.size(), more), 0)
            << "the last line is \"" << layout.lines().back().text << "\"";
      }

      // What GL draws: as many glyphs as the layout has letters, each inside the window. (The
      // panel draws the pad's rows only with a pad plugged in: this test has none.)
      if (padRows) {
        continue;
      }
      if (withLine != StatusLine::shown()) {
        StatusLine::toggle();
      }
      const auto glyphs = glyphPositions(apptest::drawControlsPanel, c.scale);
      EXPECT_EQ(glyphs.size(), letters) << "glyphs were left out or added";
      for (const auto& g : glyphs) {
        EXPECT_TRUE(boxInside(font, g.first, g.second, 1, width, height))
            << "a glyph at (" << g.first << ", " << g.second << ")";
      }
    }
  }

  // The status line: as many of its fields as the width holds, every glyph inside the window.
  const std::string line = StatusLine::text(StatusLine::read(), StatusLine::charsAcross(width));
  EXPECT_LE(2 * StatusLine::kPadding + static_cast<int>(line.size()) * Overlay::kLineFont.charWidth,
            width - 2 * StatusLine::kPadding)
      << line;
  if (width >= testgl::kWindowSize) {
    EXPECT_EQ(line, StatusLine::text(StatusLine::read()));
  }
  const auto glyphs = glyphPositions(StatusLine::draw, c.scale);
  EXPECT_EQ(glyphs.size(), line.size()) << line;
  for (const auto& g : glyphs) {
    EXPECT_TRUE(boxInside(Overlay::kLineFont, g.first, g.second, 1, width, height))
        << "a glyph at (" << g.first << ", " << g.second << ")";
  }

  // The picture, to look at when something above fails.
  if (HasFailure()) {
    if (!helpShown()) {
      toggleHelp();
    }
    display();
    ADD_FAILURE() << testgl::savePng(testgl::readBack(GL_BACK, c.width, c.height),
                                     "overlay_fit_" + nameOf(c));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlayFit,
    ::testing::Values(FitCase{200, 150, false, false}, FitCase{300, 200, false, false},
                      FitCase{320, 240, false, false}, FitCase{240, 320, false, false},
                      FitCase{200, 1080, true, true}, FitCase{400, 300, false, false},
                      FitCase{400, 302, true, false}, FitCase{450, 900, true, true},
                      FitCase{480, 640, true, true}, FitCase{640, 240, true, true},
                      FitCase{640, 480, true, true}, FitCase{600, 600, true, true},
                      FitCase{800, 250, true, true}, FitCase{800, 600, true, true},
                      FitCase{1024, 768, true, true}, FitCase{1280, 720, true, true},
                      FitCase{1920, 150, true, true}, FitCase{1920, 1080, true, true},
                      FitCase{2560, 1440, true, true}, FitCase{3840, 2160, true, true, 2},
                      // Screens of many dots an inch: 200 % and 300 % of the usual 96.
                      FitCase{1280, 720, true, true, 2, 192},
                      FitCase{640, 480, false, false, 2, 192},
                      FitCase{1920, 1080, true, true, 3, 288}),
    [](const ::testing::TestParamInfo<FitCase>& test) { return nameOf(test.param); });

// --- Windows too small for a control ------------------------------------------------------------

struct TinyCase {
  int width, height;
  bool withLine;      // the status line shown below the panel
  const char* shown;  // the panel's one line
};

std::string nameOf(const TinyCase& c) {
  return std::to_string(c.width) + "x" + std::to_string(c.height) +
         (c.withLine ? "_with_the_status_line" : "");
}

void PrintTo(const TinyCase& c, std::ostream* os) {
  *os << nameOf(c);
}

class TinyWindows : public apptest::AppFixture, public ::testing::WithParamInterface<TinyCase> {
 protected:
  void TearDown() override {
    apptest::switchOffToggles();
    EXPECT_TRUE(apptest::resizeByX(testgl::kWindowSize, testgl::kWindowSize));
    apptest::resetApp();
  }
};

TEST_P(TinyWindows, ThePanelSaysInOneLineThatHShowsMoreInALargerWindow) {
  const TinyCase c = GetParam();
  ASSERT_TRUE(apptest::resizeByX(c.width, c.height)) << "the resize never reached the program";
  if (c.withLine != StatusLine::shown()) {
    StatusLine::toggle();
  }
  const int taken = c.withLine ? StatusLine::veilHeight() : 0;
  const HelpLayout layout(programControls(), c.width, c.height, taken);
  ASSERT_EQ(layout.lines().size(), 1u);
  const HelpLayout::Line& line = layout.lines().front();
  EXPECT_EQ(line.text, c.shown);
  EXPECT_EQ(layout.controlsShown(), 0);
  const OverlayFont& font = layout.font();
  EXPECT_TRUE(
      boxInside(font, line.x, line.baseline, static_cast<int>(line.text.size()), c.width, c.height))
      << "\"" << line.text << "\" at (" << line.x << ", " << line.baseline << ")";
  EXPECT_GE(layout.left(), 0);
  EXPECT_LE(layout.right(), c.width);
  EXPECT_GE(layout.bottom(), taken);
  EXPECT_LE(layout.top(), c.height);
  // What GL draws: each of its letters, inside the window.
  display();
  const auto glyphs = glyphPositions(apptest::drawControlsPanel);
  EXPECT_EQ(glyphs.size(), line.text.size());
  for (const auto& g : glyphs) {
    EXPECT_TRUE(boxInside(font, g.first, g.second, 1, c.width, c.height))
        << "a glyph at (" << g.first << ", " << g.second << ")";
  }
  if (HasFailure()) {
    toggleHelp();
    display();
    ADD_FAILURE() << testgl::savePng(testgl::readBack(GL_BACK, c.width, c.height),
                                     "overlay_fit_tiny_" + nameOf(c));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TinyWindows,
    ::testing::Values(TinyCase{300, 40, false, "h shows more in a larger window"},
                      TinyCase{140, 140, false, "h shows more in"},
                      TinyCase{140, 60, false, "h shows more in"},
                      TinyCase{100, 40, false, "h shows"}, TinyCase{60, 20, false, "h shows"},
                      TinyCase{16, 13, false, "h"},
                      TinyCase{300, 60, true, "h shows more in a larger window"}),
    [](const ::testing::TestParamInfo<TinyCase>& test) { return nameOf(test.param); });

// --- At the default size ------------------------------------------------------------------------

// The panel as it was drawn before it learnt to fit smaller windows: the panel's font, each
// control on a line, ten pixels from the window's corner and ten from the veil's edge.
void drawThePanelAsItWas() {
  const Overlay overlay;
  const OverlayFont& font = Overlay::kPanelFont;
  const GLfloat titleColour[3] = {1.0f, 0.85f, 0.3f};
  int inputColumn = 0;
  int effectColumn = 0;
  int rows = 0;
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    if (programControls()[i].pad) {
      continue;  // a gamepad's rows are listed only while one is plugged in
    }
    inputColumn = std::max(inputColumn, static_cast<int>(std::strlen(programControls()[i].input)));
    effectColumn =
        std::max(effectColumn, static_cast<int>(std::strlen(programControls()[i].effect)));
    rows++;
  }
  const int width = 2 * 10 + (inputColumn + 2 + effectColumn) * font.charWidth;
  const int height = 2 * 10 + (rows + 1) * font.lineHeight;
  const int left = 10;
  const int top = overlay.height() - 10;
  overlay.veil(left, top - height, left + width, top);
  int baseline = top - 10 - font.lineHeight + font.descent;
  overlay.text(font, titleColour, left + 10, baseline, "Controls");
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    if (programControls()[i].pad) {
      continue;
    }
    baseline -= font.lineHeight;
    overlay.text(font, Overlay::kTextColour, left + 10, baseline, programControls()[i].input);
    overlay.text(font, Overlay::kTextColour, left + 10 + (inputColumn + 2) * font.charWidth,
                 baseline, programControls()[i].effect);
  }
}

class OverlayFitDefault : public apptest::AppFixture {
 protected:
  void TearDown() override {
    apptest::switchOffToggles();
    EXPECT_TRUE(apptest::resizeByX(testgl::kWindowSize, testgl::kWindowSize));
    apptest::resetApp();
  }
};

TEST_F(OverlayFitDefault, AtTheDefaultSizeThePanelIsThePixelsItAlwaysWas) {
  for (const bool withLine : {false, true}) {
    SCOPED_TRACE(withLine ? "with the status line" : "alone");
    if (withLine != StatusLine::shown()) {
      StatusLine::toggle();
    }
    beginFrame();
    myWorld.drawObject(textures);
    drawThePanelAsItWas();
    const testgl::Image before = testgl::readBack(GL_BACK);
    beginFrame();
    myWorld.drawObject(textures);
    apptest::drawControlsPanel();
    const testgl::Image now = testgl::readBack(GL_BACK);
    EXPECT_TRUE(testgl::samePixels(before, now))
        << testgl::savePng(before, "overlay_fit_panel_as_it_was") << " "
        << testgl::savePng(now, "overlay_fit_panel_now");
  }
}

// The overlays drawn alone on a plain background in a window of `width` x `height`, read back. The
// frame before them is drawn without them, so that a scaled font's texture is made in this
// drawing, where a corner it did not put back would show.
testgl::Image overlaysOnPlain(int width, int height) {
  apptest::switchOffToggles();
  EXPECT_TRUE(apptest::resizeByX(width, height));
  // A frame and its swap, after which Mesa's buffers have the window's new size.
  display();
  toggleHelp();
  StatusLine::toggle();
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  apptest::drawControlsPanel();
  StatusLine::draw();
  return testgl::readBack(GL_BACK, width, height);
}

// At 3840 x 2160 the overlays are those of 1920 x 1080 with each pixel a square of four: on a plain
// background, the help panel and the status line read back as the full-HD ones doubled, crisp,
// and the first scaled drawing in a GL context, which makes the fonts' textures in a corner of the
// back buffer, leaves that corner as it found it. And they put back every GL state, as at scale 1.
TEST_F(OverlayFitDefault, At4KTheOverlaysAreThoseOfFullHdEachPixelASquareOfFour) {
  // A new context, which has no font textures yet.
  testgl::reopenWindow(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  init();
  const testgl::Image fullHd = overlaysOnPlain(1920, 1080);
  const testgl::Image fourK = overlaysOnPlain(3840, 2160);
  ASSERT_EQ(Overlay().scale(), 2);
  long differing = 0, drawn = 0;
  const unsigned char* plain = fullHd.at(1919, 540);
  for (int y = 0; y < 2160; y++) {
    for (int x = 0; x < 3840; x++) {
      const unsigned char* big = fourK.at(x, y);
      const unsigned char* small = fullHd.at(x / 2, y / 2);
      differing += big[0] != small[0] || big[1] != small[1] || big[2] != small[2];
      drawn += small[0] != plain[0] || small[2] != plain[2];
    }
  }
  EXPECT_GT(drawn, 4 * 100000) << "the panel and the line cover a good part of the window";
  EXPECT_EQ(differing, 0) << testgl::savePng(fullHd, "overlay_fit_full_hd") << " "
                          << testgl::savePng(fourK, "overlay_fit_4k");
  EXPECT_EQ(apptest::stateLeftOverTheScene([] {
              apptest::drawControlsPanel();
              StatusLine::draw();
            }),
            "");
}

// A window whose sides the scale does not divide: the status line's veil still reaches the
// window's last column, and the panel stays inside.
TEST_F(OverlayFitDefault, AtAScaleThatDoesNotDivideTheWindowTheVeilReachesItsEdge) {
  holdScreenDotsPerInch(192);
  const testgl::Image frame = overlaysOnPlain(1281, 721);
  holdScreenDotsPerInch(0);
  const unsigned char* plain = frame.at(1280, 720);
  for (const int x : {0, 640, 1279, 1280}) {
    const unsigned char* veiled = frame.at(x, 1);
    EXPECT_NE(veiled[2], plain[2]) << "column " << x << " of the status line's veil";
  }
}

// --- The status line's fields -------------------------------------------------------------------

TEST(StatusLineFit, ALineTooLongForTheWindowLeavesOutTheFieldsLeastNeededFirst) {
  const StatusLine::Reading r{FlightPhase::TakingOff, 2.0, 30, 10, 100.6, true, 59.6};
  struct Step {
    const char* line;
  };
  // Each line is the longest that fits in its own length and no fewer characters.
  const Step steps[] = {
      {"taking off  height 2.0  heading 30  range 10.0/86  101 rpm  60 fps"},
      {"taking off  height 2.0  heading 30  range 10.0/86  101 rpm"},
      {"taking off  height 2.0  heading 30  range 10.0/86"},
      {"taking off  height 2.0  range 10.0/86"},
      {"taking off  height 2.0"},
      {"taking off"},
  };
  for (const Step& s : steps) {
    const int length = static_cast<int>(std::strlen(s.line));
    EXPECT_EQ(StatusLine::text(r, length), s.line);
    EXPECT_EQ(StatusLine::text(r, length + 1), s.line) << "one character more changes nothing";
  }
  EXPECT_EQ(StatusLine::text(r, 9), "taking of") << "the phase is cut only where nothing else fits";
  EXPECT_EQ(StatusLine::text(r), steps[0].line);
}

// Where not every control fits, the panel takes the form that shows the most of them: so a window
// wider or taller than another never shows fewer, whichever form each takes.
TEST(HelpLayoutFit, ALargerWindowNeverShowsFewerControls) {
  // Pixels: the sizes, over the windows too small for every control and some beyond, and the
  // steps between them.
  constexpr int kWidest = 800, kTallest = 400, kAcross = 7, kDown = 5;
  for (const bool padRows : {false, true}) {
    std::vector<int> shownBelow(kWidest / kAcross + 1, 0);  // in the window kDown pixels lower
    for (int height = 0; height <= kTallest; height += kDown) {
      int shownLeft = 0;  // in the window kAcross pixels narrower
      for (int width = 0; width <= kWidest; width += kAcross) {
        const HelpLayout layout(programControls(), width, height, 0, padRows);
        const int shown = layout.controlsShown();
        int& below = shownBelow[width / kAcross];
        if (shown < shownLeft || shown < below) {
          ADD_FAILURE() << width << " x " << height << (padRows ? " with" : " without")
                        << " the pads' rows shows " << shown << " controls, where "
                        << width - kAcross << " x " << height << " shows " << shownLeft << " and "
                        << width << " x " << height - kDown << " " << below;
          return;
        }
        shownLeft = shown;
        below = shown;
      }
    }
  }
}

TEST(StatusLineFit, AtEveryWidthTheLineKeepsItsRoomOnBothSides) {
  // The longest readings the flight gives.
  const StatusLine::Reading readings[] = {
      {FlightPhase::TakingOff, 10.0, 359, 85.9, 101, true, 999},
      {FlightPhase::Landing, -0.04, 359.6, 85.94, 12.4, false, 0},
  };
  for (const StatusLine::Reading& r : readings) {
    for (int width = 100; width <= 2000; width++) {
      const std::string line = StatusLine::text(r, StatusLine::charsAcross(width));
      EXPECT_LE(2 * StatusLine::kPadding + static_cast<int>(line.size()) * 8,
                width - 2 * StatusLine::kPadding)
          << width << ": " << line;
      if (width >= 600) {
        EXPECT_EQ(line, StatusLine::text(r)) << width;
      }
    }
  }
}

}  // namespace
