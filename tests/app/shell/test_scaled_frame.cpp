// The frame at a render scale below 1 (ScaledFrame, RenderScale), drawn by the program's display()
// in the test window: at scale 1 not one GL call of the scaled path is made; below it the scene
// goes into the lower left at the scale and the window shows it stretched with linear filtering,
// the overlays are drawn at the window's own resolution, and the frame leaves GL as a frame at
// scale 1 does. The GL calls are counted by functions of this test program's own that pass each
// call on to the driver: the program's libraries are linked into it, so their calls reach them
// first.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/overlay/CStatusLine.h"
#include "app/platform/CRenderScale.h"
#include "app/project_main.h"
#include "app/shell/CScaledFrame.h"
#include "scene/CShadow.h"
#include "support/AppFixture.h"
#include "support/Feedback.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"

namespace {

std::map<std::string, int> gCalls;

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  static const auto f = real<void (*)(GLint, GLint, GLsizei, GLsizei)>("glViewport");
  gCalls["glViewport"]++;
  f(x, y, w, h);
}
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  static const auto f = real<void (*)(GLint, GLint, GLsizei, GLsizei)>("glScissor");
  gCalls["glScissor"]++;
  f(x, y, w, h);
}
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                         GLsizei w, GLsizei h) {
  static const auto f = real<void (*)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei)>(
      "glCopyTexSubImage2D");
  gCalls["glCopyTexSubImage2D"]++;
  f(target, level, xoffset, yoffset, x, y, w, h);
}
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
  static const auto f =
      real<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>(
          "glTexImage2D");
  gCalls["glTexImage2D"]++;
  f(target, level, internal, w, h, border, format, type, pixels);
}
void glGenTextures(GLsizei n, GLuint* names) {
  static const auto f = real<void (*)(GLsizei, GLuint*)>("glGenTextures");
  gCalls["glGenTextures"]++;
  f(n, names);
}
void glReadBuffer(GLenum mode) {
  static const auto f = real<void (*)(GLenum)>("glReadBuffer");
  gCalls["glReadBuffer"]++;
  f(mode);
}
void glTexEnvi(GLenum target, GLenum name, GLint value) {
  static const auto f = real<void (*)(GLenum, GLenum, GLint)>("glTexEnvi");
  gCalls["glTexEnvi"]++;
  f(target, name, value);
}
}

namespace {

class ScaledFrameTest : public apptest::AppFixture {
 protected:
  void TearDown() override {
    RenderScale::shared().setFixed(1);
    apptest::AppFixture::TearDown();
  }
};

// The calls of the scaled path that display() makes at `scale`, by name, the ones made none
// left out.
std::map<std::string, int> callsOfAFrameAt(double scale) {
  RenderScale::shared().setFixed(scale);
  gCalls.clear();
  display();
  std::map<std::string, int> made;
  for (const auto& call : gCalls) {
    if (call.second > 0) {
      made.insert(call);
    }
  }
  return made;
}

TEST_F(ScaledFrameTest, AtScaleOneNotOneCallOfTheScaledPathIsMade) {
  for (const bool overlays : {false, true}) {
    SCOPED_TRACE(overlays ? "with the status line and the help panel" : "the scene alone");
    if (overlays) {
      StatusLine::toggle();
      toggleHelp();
    }
    callsOfAFrameAt(1);  // the first frame compiles the lists
    const std::map<std::string, int> made = callsOfAFrameAt(1);
    EXPECT_TRUE(made.empty()) << made.begin()->first << " " << made.begin()->second << " times";
    // The counting sees them when they are made.
    EXPECT_GT(callsOfAFrameAt(0.5)["glCopyTexSubImage2D"], 0);
    EXPECT_GT(callsOfAFrameAt(0.5)["glViewport"], 0);
  }
  EXPECT_EQ(RenderScale::shared().scale(), 0.5);
  RenderScale::shared().setFixed(1);
  EXPECT_TRUE(callsOfAFrameAt(1).empty()) << "and none again once back at 1";
}

// The window's pixel (x, y) as the linear filter reads it from `scene` of `sw` x `sh` stretched
// over `w` x `h`, the window's edges at the scene's outermost pixels' centres.
std::vector<double> stretched(const testgl::Image& scene, int sw, int sh, int w, int h, int x,
                              int y) {
  const double u = 0.5 + (x + 0.5) * (sw - 1.0) / w - 0.5;
  const double v = 0.5 + (y + 0.5) * (sh - 1.0) / h - 0.5;
  const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
  const double a = u - i, b = v - j;
  std::vector<double> rgb(3);
  for (int c = 0; c < 3; c++) {
    auto at = [&](int px, int py) {
      px = std::clamp(px, 0, sw - 1);
      py = std::clamp(py, 0, sh - 1);
      return static_cast<double>(scene.at(px, py)[c]);
    };
    rgb[c] = (1 - a) * (1 - b) * at(i, j) + a * (1 - b) * at(i + 1, j) +
             (1 - a) * b * at(i, j + 1) + a * b * at(i + 1, j + 1);
  }
  return rgb;
}

// Below scale 1 the scene is drawn into the lower left at the scale, and the window shows it
// stretched with linear filtering: every pixel within a filter's rounding of the scene's pixels
// interpolated, none from beyond the scene's corner.
TEST_F(ScaledFrameTest, BelowOneTheWindowShowsTheSceneStretched) {
  for (const double scale : {0.5, 0.75}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    RenderScale::shared().setFixed(scale);
    const int w = testgl::kWindowSize, h = testgl::kWindowSize;
    const int sw = RenderScale::sideAt(w, scale), sh = RenderScale::sideAt(h, scale);
    display();  // the lists compiled, the texture made
    beginFrame();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], sw);
    EXPECT_EQ(viewport[3], sh);
    myWorld.drawObject(textures);
    const testgl::Image scene = testgl::readBack(GL_BACK);  // its lower left is the scene
    ScaledFrame::shared().stretch();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], w);
    EXPECT_EQ(viewport[3], h);
    const testgl::Image window = testgl::readBack(GL_BACK);
    int far = 0;
    double worst = 0;
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        const std::vector<double> expected = stretched(scene, sw, sh, w, h, x, y);
        for (int c = 0; c < 3; c++) {
          const double off = std::fabs(window.at(x, y)[c] - expected[c]);
          worst = std::max(worst, off);
          far += off > 2.5;
        }
      }
    }
    EXPECT_EQ(far, 0) << "worst " << worst << ": " << testgl::savePng(window, "scaled_frame_window")
                      << " " << testgl::savePng(scene, "scaled_frame_scene");
  }
}

// A scaled frame leaves GL as a frame at scale 1 does (the viewport the window's again), and the
// overlays over it are drawn at the window's resolution, where they stand at scale 1 (the status
// line then says the scale after its fields).
TEST_F(ScaledFrameTest, AScaledFrameLeavesGlAsAtOneAndTheOverlaysAtTheWindowsResolution) {
  StatusLine::toggle();
  RenderScale::shared().setFixed(1);
  display();
  display();
  const std::vector<testgl::GlStateEntry> atOne = testgl::captureGlState();
  const auto glyphsAt = [](double scale) {
    RenderScale::shared().setFixed(scale);
    beginFrame();
    myWorld.drawObject(textures);
    Shadow::draw(myWorld, textures);
    ScaledFrame::shared().stretch();
    std::vector<std::pair<float, float>> at;
    for (const testgl::FeedbackGlyph& g : testgl::captureGlyphs(StatusLine::draw)) {
      at.emplace_back(g.x, g.y);
    }
    return at;
  };
  const auto glyphsAtOne = glyphsAt(1);
  ASSERT_FALSE(glyphsAtOne.empty());
  for (const double scale : {0.5, 0.25}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    RenderScale::shared().setFixed(scale);
    display();
    display();
    EXPECT_EQ(testgl::stateDifferences(atOne, testgl::captureGlState()), "");
    // The same line where it stands at 1, and the scale said after it.
    const auto glyphs = glyphsAt(scale);
    ASSERT_GT(glyphs.size(), glyphsAtOne.size());
    EXPECT_TRUE(std::equal(glyphsAtOne.begin(), glyphsAtOne.end(), glyphs.begin()));
  }
}

}  // namespace
