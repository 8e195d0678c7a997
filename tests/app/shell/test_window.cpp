// The program's window in a real GLUT window: a resize by the X server keeps the picture's
// proportions, the help panel shows over the scene without changing it or any frame after it,
// and a screenshot holds exactly the pixels of the frame.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/input/menu.h"
#include "app/overlay/helppanel.h"
#include "app/platform/pngwrite.h"
#include "app/platform/screenshot.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/PngRead.h"
#include "support/ProgramFrames.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using apptest::Changes;
using apptest::changes;
using apptest::programFrame;
using apptest::programFrameOfViewport;
using apptest::resizeByX;

class AppWindow : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    windowAspect = 1.0;
  }
};

// --- Resizing --------------------------------------------------------------------------------

struct ShapeCase {
  int width, height;
};

class WindowShape : public AppWindow, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void TearDown() override {
    EXPECT_TRUE(resizeByX(testgl::kWindowSize, testgl::kWindowSize));
    AppWindow::TearDown();
  }
};

TEST_P(WindowShape, AResizedWindowKeepsThePicturesProportions) {
  const ShapeCase c = GetParam();
  ASSERT_TRUE(resizeByX(c.width, c.height)) << "the resize never reached the program";
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], c.width);
  EXPECT_EQ(viewport[3], c.height);

  display();
  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  // gluPerspective: p[5] = cot(fov / 2) and p[0] = p[5] / aspect. A square world step is as many
  // pixels wide as it is high when p[0] * width == p[5] * height.
  const double cot = 1.0 / std::tan(vangle / 2 * kPi / 180);
  EXPECT_NEAR(p[5], cot, 1e-6);
  EXPECT_NEAR(p[0] * c.width, p[5] * c.height, 1e-6 * cot * c.height);

  // The helicopter's origin stays in the middle of the picture whatever the shape.
  GLdouble model[16], window[3];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  gluProject(0, 0, 0, model, p, viewport, &window[0], &window[1], &window[2]);
  EXPECT_NEAR(window[0], c.width / 2.0, 1.0);
  EXPECT_NEAR(window[1], c.height / 2.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShape,
                         ::testing::Values(ShapeCase{900, 450}, ShapeCase{450, 900},
                                           ShapeCase{1000, 600}, ShapeCase{600, 600}),
                         [](const ::testing::TestParamInfo<ShapeCase>& test) {
                           return std::to_string(test.param.width) + "x" +
                                  std::to_string(test.param.height);
                         });

TEST_F(AppWindow, AtTheDefaultSizeTheProjectionIsTheSquareOne) {
  ASSERT_TRUE(resizeByX(testgl::kWindowSize, testgl::kWindowSize));
  EXPECT_EQ(windowAspect, 1.0);
  programFrame();
  GLdouble shown[16], square[16];
  glGetDoublev(GL_PROJECTION_MATRIX, shown);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(vangle, 1.0, dnear, dfar);
  glGetDoublev(GL_PROJECTION_MATRIX, square);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(shown[i], square[i]) << "element " << i;
  }
}

// --- The help panel ---------------------------------------------------------------------------

TEST_F(AppWindow, TheKeysHAndF1ToggleThePanelWhichIsOffAtStart) {
  EXPECT_FALSE(helpShown());
  keyboardAction('h', 0, 0);
  EXPECT_TRUE(helpShown());
  keyboardAction('H', 0, 0);
  EXPECT_FALSE(helpShown());
  processSpecialKeys(GLUT_KEY_F1, 0, 0);
  EXPECT_TRUE(helpShown());
  processSpecialKeys(GLUT_KEY_F1, 0, 0);
  EXPECT_FALSE(helpShown());
}

// Unlit and lit: lit frames show the light's values from the frame before, so a panel that left
// anything of the light or the material behind would show in the frame after it.
class HelpPanel : public AppWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(HelpPanel, ChangesPixelsOnlyWhileShownAndOnlyInTheTopLeftCorner) {
  const bool lit = GetParam();
  const auto [before, shown, after] = apptest::framesAroundAnOverlay(lit, toggleHelp);
  const std::string name = lit ? "help_panel_lit" : "help_panel";

  const Changes panel = changes(before, shown);
  EXPECT_GT(panel.count, 20000) << "the panel hardly shows: " << testgl::savePng(shown, name);
  // Window corner at the top left, the text's columns well within the window's left half.
  EXPECT_GE(panel.left, 5);
  EXPECT_LE(panel.left, 20);
  EXPECT_GE(panel.top, testgl::kWindowSize - 20);
  EXPECT_LT(panel.right, testgl::kWindowSize - 50);
  // A line a control: the table's 21 keep above the window's bottom quarter, where the status
  // line, the demo's line and the notices are drawn.
  EXPECT_GT(panel.bottom, testgl::kWindowSize / 4);

  const Changes left = changes(before, after);
  EXPECT_EQ(left.count, 0) << "the frame after the panel differs in " << left.count
                           << " pixels: " << testgl::savePng(before, name + "_before") << " "
                           << testgl::savePng(after, name + "_after");
}

INSTANTIATE_TEST_SUITE_P(Lighting, HelpPanel, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) {
                           return std::string(test.param ? "lit" : "unlit");
                         });

TEST_F(AppWindow, ThePanelPutsBackEveryStateItTouches) {
  EXPECT_EQ(apptest::stateLeftOverTheScene(apptest::drawControlsPanel), "");
}

// The text must read on the bright sky at the top as on the ground below it: white letters on a
// dark veil, wherever the panel lies.
TEST_F(AppWindow, ThePanelsTextStandsOutOnTheSkyAndOnTheGround) {
  toggleHelp();
  const testgl::Image shown = programFrame();
  // Rows of the panel near its top (over the sky) and near its bottom (over the ground).
  for (const int y : {testgl::kWindowSize - 30, 350}) {
    int bright = 0, dark = 0;
    for (int yy = y - 8; yy <= y + 8; yy++) {
      for (int x = 15; x < 200; x++) {
        const unsigned char* p = shown.at(x, yy);
        bright += std::max({p[0], p[1], p[2]}) > 200;
        dark += std::max({p[0], p[1], p[2]}) < 110;
      }
    }
    EXPECT_GT(bright, 50) << "row " << y << ": " << testgl::savePng(shown, "help_panel_text");
    EXPECT_GT(dark, 1500) << "row " << y << ": " << testgl::savePng(shown, "help_panel_text");
  }
}

// Where the panel lies and how its veil shows the scene: the pixels the panel changes, as rows
// and columns counted from the window's top left corner, and how many of them are veil.
struct PanelSeen {
  int left = 0, right = 0, fromTop = 0, height = 0;
  int veil = 0;     // pixels that are the scene's own, darkened by the veil's share
  int text = 0;     // pixels of the panel's letters
  int strange = 0;  // pixels neither veil nor text
};

// The veil lets this share of the scene's colour through: 1 - its opacity of 0.7. GL's 8-bit
// blend rounds it, hence the tolerance.
constexpr double kVeilShare = 0.3;
constexpr int kVeilTolerance = 2;  // of 255

PanelSeen panelSeen(const testgl::Image& scene, const testgl::Image& shown) {
  const Changes box = changes(scene, shown);
  PanelSeen seen;
  seen.left = box.left;
  seen.right = box.right;
  seen.fromTop = shown.height - 1 - box.top;
  seen.height = box.top - box.bottom + 1;
  for (int y = box.bottom; y <= box.top; y++) {
    for (int x = box.left; x <= box.right; x++) {
      const unsigned char* under = scene.at(x, y);
      const unsigned char* over = shown.at(x, y);
      bool veil = true;
      for (int i = 0; i < 3; i++) {
        veil = veil && std::abs(over[i] - kVeilShare * under[i]) <= kVeilTolerance;
      }
      // White letters and the yellow title: both bright in red and green.
      const bool text = over[0] > 200 && over[1] > 200;
      seen.veil += veil;
      seen.text += !veil && text;
      seen.strange += !veil && !text;
    }
  }
  return seen;
}

class PanelShape : public AppWindow, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void TearDown() override {
    EXPECT_TRUE(resizeByX(testgl::kWindowSize, testgl::kWindowSize));
    AppWindow::TearDown();
  }
  // The panel over the program's frame at the window's size now.
  PanelSeen panelNow(const std::string& name) {
    // The first frame after a resize or a reset may still differ from the ones after it.
    programFrameOfViewport();
    const testgl::Image scene = programFrameOfViewport();
    toggleHelp();
    const testgl::Image shown = programFrameOfViewport();
    toggleHelp();
    const PanelSeen seen = panelSeen(scene, shown);
    if (seen.strange > 0) {
      ADD_FAILURE() << seen.strange << " pixels of the panel are neither veil nor text: "
                    << testgl::savePng(scene, name + "_scene") << " "
                    << testgl::savePng(shown, name + "_shown");
    }
    return seen;
  }
};

TEST_P(PanelShape, ThePanelKeepsItsPlaceAndSizeWhereItFitsAndItsVeilDarkensTheSceneByAFixedShare) {
  const ShapeCase c = GetParam();
  ASSERT_TRUE(resizeByX(testgl::kWindowSize, testgl::kWindowSize));
  const PanelSeen usual = panelNow("panel_shape_usual");
  // Ten pixels from the window's left and top edges.
  EXPECT_EQ(usual.left, 10);
  EXPECT_EQ(usual.fromTop, 10);
  EXPECT_GT(usual.veil, (usual.right - usual.left + 1) * usual.height * 8 / 10);
  EXPECT_GT(usual.text, 1000);

  ASSERT_TRUE(resizeByX(c.width, c.height)) << "the resize never reached the program";
  const std::string name =
      "panel_shape_" + std::to_string(c.width) + "x" + std::to_string(c.height);
  const PanelSeen seen = panelNow(name);
  if (usual.right < c.width - usual.left && usual.fromTop + usual.height <= c.height - 10) {
    // Where the usual panel fits, as wide and high as in the usual window and in its place.
    EXPECT_EQ(seen.left, usual.left);
    EXPECT_EQ(seen.fromTop, usual.fromTop);
    EXPECT_EQ(seen.right, usual.right);
    EXPECT_EQ(seen.height, usual.height);
  } else {
    // Where it does not, a smaller one inside the window, no farther from its corner.
    EXPECT_GT(seen.left, 0);
    EXPECT_LE(seen.left, usual.left);
    EXPECT_GT(seen.fromTop, 0);
    EXPECT_LE(seen.fromTop, usual.fromTop);
    EXPECT_LT(seen.right, c.width - 1);
    EXPECT_LT(seen.fromTop + seen.height, c.height);
    EXPECT_TRUE(seen.right < usual.right || seen.height < usual.height)
        << "the panel reaches column " << seen.right << " and is " << seen.height
        << " rows high, as the usual one (" << usual.right << ", " << usual.height << ")";
  }
  EXPECT_GT(seen.veil, (seen.right - seen.left + 1) * seen.height * 7 / 10);
  EXPECT_GT(seen.text, 500);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelShape,
                         ::testing::Values(ShapeCase{900, 450}, ShapeCase{450, 900},
                                           ShapeCase{1000, 700}, ShapeCase{640, 240},
                                           ShapeCase{600, 600}),
                         [](const ::testing::TestParamInfo<ShapeCase>& test) {
                           return std::to_string(test.param.width) + "x" +
                                  std::to_string(test.param.height);
                         });

// --- A window shrunk to nothing ----------------------------------------------------------------

struct EmptyCase {
  const char* name;
  int width, height;
};

TEST_F(AppWindow, AReshapeToNoWidthOrHeightKeepsTheLastProportionsAndAFiniteProjection) {
  const EmptyCase cases[] = {{"no width", 0, 400}, {"no height", 900, 0}, {"neither", 0, 0}};
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.name);
    reshape(900, 600);
    ASSERT_EQ(windowAspect, 1.5);
    reshape(c.width, c.height);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], c.width);
    EXPECT_EQ(viewport[3], c.height);
    EXPECT_EQ(windowAspect, 1.5);
    display();
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    for (int i = 0; i < 16; i++) {
      EXPECT_TRUE(std::isfinite(p[i])) << "element " << i << " is " << p[i];
    }
    // The last shape's perspective: p[0] = p[5] / aspect.
    EXPECT_NEAR(p[0] * 1.5, p[5], 1e-9);
  }
  reshape(testgl::kWindowSize, testgl::kWindowSize);
  EXPECT_EQ(windowAspect, 1.0);
}

// --- Screenshots -------------------------------------------------------------------------------

std::string freshFolder(const std::string& name) {
  const std::string dir = testgl::outputDir() + "/" + name;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directory(dir);
  return dir;
}

TEST_F(AppWindow, AScreenshotHoldsTheFramesPixelsInTheFirstFreeNumber) {
  const std::string dir = freshFolder("screenshots");
  // A file of someone else's with the first name: it must stay as it is.
  {
    std::FILE* f = std::fopen((dir + "/hoverdrift-001.png").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not ours", f);
    std::fclose(f);
  }
  toggleHelp();
  display();
  const testgl::Image frame = testgl::readBack(GL_BACK);
  std::string error;
  const std::string path = saveScreenshot(dir, testgl::kWindowSize, testgl::kWindowSize, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(path, dir + "/hoverdrift-002.png");
  const testgl::Image saved = testgl::readPng(path, &error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(saved.width, testgl::kWindowSize);
  EXPECT_EQ(saved.height, testgl::kWindowSize);
  EXPECT_TRUE(testgl::samePixels(saved, frame)) << "the screenshot's pixels are not the frame's";

  EXPECT_EQ(saveScreenshot(dir, testgl::kWindowSize, testgl::kWindowSize, error),
            dir + "/hoverdrift-003.png");
  std::FILE* f = std::fopen((dir + "/hoverdrift-001.png").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char text[16] = {};
  EXPECT_NE(std::fgets(text, sizeof text, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(text, "not ours");
}

TEST_F(AppWindow, AScreenshotThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  const std::string missing = testgl::outputDir() + "/no-such-folder";
  std::error_code ignored;
  std::filesystem::remove_all(missing, ignored);
  display();
  std::string error;
  EXPECT_EQ(saveScreenshot(missing, testgl::kWindowSize, testgl::kWindowSize, error), "");
  EXPECT_EQ(error, "No such file or directory");

  // A full disk: every write fails.
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) {
    GTEST_SKIP() << "no /dev/full here";
  }
  const std::vector<unsigned char> rgb(64 * 64 * 3, 128);
  EXPECT_EQ(writePng(full, 64, 64, rgb.data()), "No space left on device");
  std::fclose(full);
}

// A full disk says so whether the first failed write comes while libpng writes (a picture larger
// than stdio's buffer) or only at the flush at the end (a small one the buffer holds whole).
struct FullDiskCase {
  const char* name;
  int width, height;
  bool noise;  // pixels that hardly compress, else one grey
};

TEST_F(AppWindow, AFullDiskSaysNoSpaceLeftWhateverThePicturesSize) {
  const FullDiskCase cases[] = {{"held whole by the buffer", 64, 64, false},
                                {"one grey window", 600, 600, false},
                                {"larger than the buffer", 600, 600, true},
                                {"one row larger than the buffer", 4000, 3, true}};
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(c.width) * c.height * 3, 128);
    if (c.noise) {
      unsigned int state = 12345;
      for (unsigned char& byte : rgb) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 16);
      }
      // The same picture on a disk with room is indeed larger than the buffer.
      const std::string room = testgl::outputDir() + "/full_disk_noise.png";
      std::FILE* out = std::fopen(room.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(writePng(out, c.width, c.height, rgb.data()), "");
      std::fclose(out);
      EXPECT_GT(std::filesystem::file_size(room), 4u * BUFSIZ);
    }
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) {
      GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_EQ(writePng(full, c.width, c.height, rgb.data()), "No space left on device");
    std::fclose(full);
  }
}

// GL hands rows of an odd width with padding unless told otherwise: the picture must hold the
// window's pixels, no more and no fewer, at any width.
TEST_F(AppWindow, AScreenshotOfAWindowOfOddWidthHoldsExactlyItsPixels) {
  const std::string dir = freshFolder("screenshots_odd");
  const ShapeCase shapes[] = {{301, 211}, {599, 600}, {1001, 333}, {7, 5}};
  int number = 1;
  for (const ShapeCase& c : shapes) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(name);
    ASSERT_TRUE(resizeByX(c.width, c.height)) << "the resize never reached the program";
    const testgl::Image frame = programFrameOfViewport();
    std::string error;
    char file[32];
    std::snprintf(file, sizeof file, "/hoverdrift-%03d.png", number++);
    EXPECT_EQ(saveScreenshot(dir, c.width, c.height, error), dir + file);
    EXPECT_EQ(error, "");
    const testgl::Image saved = testgl::readPng(dir + file, &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(saved.width, c.width);
    EXPECT_EQ(saved.height, c.height);
    EXPECT_TRUE(testgl::samePixels(saved, frame))
        << "the screenshot's pixels are not the frame's: " << testgl::savePng(frame, "odd_" + name);
  }
  EXPECT_TRUE(resizeByX(testgl::kWindowSize, testgl::kWindowSize));
}

}  // namespace
