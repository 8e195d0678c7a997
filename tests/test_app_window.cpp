// The program's window in a real GLUT window: a resize by the X server keeps the picture's
// proportions, the help panel shows over the scene without changing it or any frame after it,
// and a screenshot holds exactly the pixels of the frame.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/helppanel.h"
#include "app/pngwrite.h"
#include "app/project_main.h"
#include "app/screenshot.h"
#include "app_state.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"
#include "support/PngRead.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The frame as the user sees it; Mesa's software driver keeps it in the back buffer after the
// swap (its front buffer reads black under Xvfb).
testgl::Image programFrame() {
  display();
  return testgl::readBack(GL_BACK);
}

class AppWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testgl::resetState();
    // The build draws texture/ into the build folder, where ctest runs this.
    init();
  }
  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
    windowAspect = 1.0;
  }
  void TearDown() override {
    if (helpShown()) {
      toggleHelp();
    }
    apptest::resetApp();
  }
};

// --- Resizing --------------------------------------------------------------------------------

// Resizes the test window through the X server, as a user's window manager does, and lets GLUT
// deliver the resize to the program's reshape callback. Answers false if it never arrived.
bool resizeByX(int width, int height) {
  glutReshapeFunc(reshape);
  Display* dpy = glXGetCurrentDisplay();
  XResizeWindow(dpy, glXGetCurrentDrawable(), width, height);
  XSync(dpy, False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    glutMainLoopEvent();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] == width && viewport[3] == height) {
      return true;
    }
  }
  return false;
}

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
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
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

// Pixels that differ between two frames of the same size.
struct Changes {
  int count = 0;
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
};

Changes changes(const testgl::Image& a, const testgl::Image& b) {
  Changes c;
  for (int y = 0; y < a.height; y++) {
    for (int x = 0; x < a.width; x++) {
      const unsigned char* p = a.at(x, y);
      const unsigned char* q = b.at(x, y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
        c.count++;
        c.left = std::min(c.left, x);
        c.right = std::max(c.right, x);
        c.bottom = std::min(c.bottom, y);
        c.top = std::max(c.top, y);
      }
    }
  }
  return c;
}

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
  if (lit) {
    mainMenu(kMenuLights);
  }
  programFrame();
  const testgl::Image before = programFrame();

  toggleHelp();
  const testgl::Image shown = programFrame();
  toggleHelp();
  const testgl::Image after = programFrame();
  const std::string name = lit ? "help_panel_lit" : "help_panel";

  const Changes panel = changes(before, shown);
  EXPECT_GT(panel.count, 20000) << "the panel hardly shows: " << testgl::savePng(shown, name);
  // Window corner at the top left, the text's columns well within the window's left half.
  EXPECT_GE(panel.left, 5);
  EXPECT_LE(panel.left, 20);
  EXPECT_GE(panel.top, testgl::kWindowSize - 20);
  EXPECT_LT(panel.right, testgl::kWindowSize - 50);
  EXPECT_GT(panel.bottom, testgl::kWindowSize / 3);

  const Changes left = changes(before, after);
  EXPECT_EQ(left.count, 0) << "the frame after the panel differs in " << left.count
                           << " pixels: " << testgl::savePng(before, name + "_before") << " "
                           << testgl::savePng(after, name + "_after");
}

INSTANTIATE_TEST_SUITE_P(Lighting, HelpPanel, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "lit" : "unlit");
                         });

TEST_F(AppWindow, ThePanelPutsBackEveryStateItTouches) {
  for (const bool lit : {false, true}) {
    if (lit) {
      mainMenu(kMenuLights);
    }
    beginFrame();
    myWorld.drawObject(textures);
    const auto before = testgl::captureGlState();
    drawHelpPanel();
    const auto after = testgl::captureGlState();
    EXPECT_EQ(testgl::stateDifferences(before, after), "") << (lit ? "lit" : "unlit");
  }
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

// --- Screenshots -------------------------------------------------------------------------------

std::string freshFolder(const std::string& name) {
  const std::string dir = testgl::outputDir() + "/" + name;
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
  mkdir(dir.c_str(), 0755);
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
  EXPECT_TRUE(saved.rgb == frame.rgb) << "the screenshot's pixels are not the frame's";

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
  ASSERT_EQ(std::system(("rm -rf '" + missing + "'").c_str()), 0);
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

}  // namespace
