// DrawCache and GroundCache: the frame drawn from display lists and a culled ground gives
// exactly the pixels of the literal call-by-call drawing, every byte, and leaves exactly its GL
// state, from the program's own views and from camera positions that make the ground culling cut
// in different places (at the ground's edge, low over it, from high above, outside the sky).
//
// A mismatch leaves three pictures in the test output folder: the literal frame, the fast one,
// and their difference (differing pixels red over a darkened literal frame).
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/project_main.h"
#include "core/CDrawCache.h"
#include "model/CPiece.h"
#include "support/Feedback.h"
#include "support/FrameIdentity.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"
#include "support/SceneViews.h"

namespace {

using testgl::ViewCase;
using GlState = std::vector<testgl::GlStateEntry>;

// Exact equality, component by component: the fast drawing must leave what the literal one does.
void expectSameState(const GlState& literal, const GlState& fast) {
  EXPECT_EQ(testgl::stateDifferences(literal, fast), "") << "(literal -> fast)";
}

// The values of one entry of a captured state.
std::vector<double> valuesOf(const GlState& state, const std::string& name) {
  for (const testgl::GlStateEntry& entry : state) {
    if (entry.name == name) {
      return entry.values;
    }
  }
  ADD_FAILURE() << "no " << name << " in the captured state";
  return std::vector<double>(16, 0.0);
}

// Projection and camera from the shell's globals, as display sets them.
void setCamera() {
  beginFrame();
}

struct Frame {
  testgl::FrameBuffers buffers;
  GlState state;
};

// `frames` frames as display draws them, without the swap, so the last stays in the back buffer.
Frame drawFrames(bool literal, int frames) {
  DrawCache::shared().literal = literal;
  for (int f = 0; f < frames; f++) {
    setCamera();
    myWorld.drawObject(textures);
  }
  Frame frame;
  frame.state = testgl::captureGlState();
  frame.buffers = testgl::readFrame();
  DrawCache::shared().literal = false;
  return frame;
}

// Counts pixels that differ in colour; on any, saves the two frames and their difference and
// says where.
int comparePictures(const testgl::FrameBuffers& literal, const testgl::FrameBuffers& fast,
                    const std::string& name) {
  const int differing = testgl::comparePixels(literal, fast).colour;
  if (differing > 0) {
    std::printf("%s: %d pixels differ; pictures:\n  %s\n", name.c_str(), differing,
                testgl::saveComparison(literal, fast, "draw_cache_" + name).c_str());
  }
  return differing;
}

class DrawCacheTest : public ::testing::TestWithParam<ViewCase> {
 protected:
  static void SetUpTestSuite() {
    testgl::resetState();
    init();  // the program's GL settings and its seven textures, from ./texture/
  }

  // The scene of the case, from a fresh world, with the camera globals set.
  void setUpScene(const ViewCase& v) { testgl::setUpScene(testgl::sceneView(v)); }

  void TearDown() override {
    DrawCache::shared().literal = false;
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    myWorld.resetWorld();
  }
};

TEST_P(DrawCacheTest, FrameEqualsLiteralFrameByteForByteAndLeavesTheSameState) {
  const ViewCase& v = GetParam();
  setUpScene(v);
  // Lit, the light's parameters take effect from the frame after the one that sends them.
  const int frames = v.lit ? 2 : 1;
  const Frame literal = drawFrames(true, frames);
  const Frame fast = drawFrames(false, frames);
  EXPECT_EQ(comparePictures(literal.buffers, fast.buffers, v.name), 0);
  expectSameState(literal.state, fast.state);
}

// Between the steps of a frame, what each step leaves is what the next one uses: the sky's last
// texture coordinate for the untextured rotor pieces, the helicopter's last normal for lit ground
// squares, the last square's colour and material for the trees.
TEST_P(DrawCacheTest, EachStepOfTheFrameLeavesTheSameState) {
  const ViewCase& v = GetParam();
  setUpScene(v);
  GlState states[2][4];
  for (int path = 0; path < 2; path++) {
    // Both from the same state: the literal frame's leftovers would otherwise reach the second.
    testgl::resetState();
    if (v.lit) {
      glEnable(GL_LIGHTING);
      glEnable(GL_LIGHT0);
    }
    DrawCache::shared().literal = path == 0;
    setCamera();
    myWorld.drawSky(textures);
    states[path][0] = testgl::captureGlState();
    myWorld.myHelicopter->draw(textures);
    states[path][1] = testgl::captureGlState();
    myWorld.drawGround(textures);
    states[path][2] = testgl::captureGlState();
    myWorld.drawTrees(textures);
    states[path][3] = testgl::captureGlState();
    glFinish();
  }
  const char* const steps[4] = {"sky", "helicopter", "ground", "trees"};
  for (int s = 0; s < 4; s++) {
    SCOPED_TRACE(steps[s]);
    expectSameState(states[0][s], states[1][s]);
  }
}

// Feedback reports primitives whether they make pixels or not: there the ground leaves out only
// the squares beyond the view volume, and reports the very triangles the literal drawing does.
TEST_P(DrawCacheTest, GroundInFeedbackModeReportsWhatTheLiteralDrawingReports) {
  const ViewCase& v = GetParam();
  setUpScene(v);
  std::vector<std::vector<GLfloat>> triangles[2];
  for (int path = 0; path < 2; path++) {
    DrawCache::shared().literal = path == 0;
    setCamera();
    for (const testgl::FeedbackPolygon& polygon :
         testgl::captureFeedback([] { myWorld.drawGround(textures); })) {
      std::vector<GLfloat> values;
      for (const testgl::FeedbackVertex& q : polygon.vertices) {
        values.insert(values.end(), {q.x, q.y, q.z, q.r, q.g, q.b, q.a});
      }
      triangles[path].push_back(values);
    }
    // Drawn in another order (by colour): compare as sets.
    std::sort(triangles[path].begin(), triangles[path].end());
  }
  DrawCache::shared().literal = false;
  EXPECT_EQ(triangles[0].size(), triangles[1].size());
  EXPECT_TRUE(triangles[0] == triangles[1]);
}

INSTANTIATE_TEST_SUITE_P(Views, DrawCacheTest, ::testing::ValuesIn(testgl::kFixedViews),
                         [](const ::testing::TestParamInfo<ViewCase>& test) {
                           return std::string(test.param.name);
                         });

// The cap fan from its list leaves the texture coordinate at the rim's (0, 1), as drawn call by
// call, and touches neither colour nor normal.
TEST(DrawCacheFan, LeavesTheRimTextureCoordinate) {
  testgl::resetState();
  GlState states[2];
  for (int path = 0; path < 2; path++) {
    DrawCache::shared().literal = path == 0;
    glColor3f(0.25f, 0.5f, 0.75f);
    glNormal3f(0.6f, 0.8f, 0);
    glTexCoord2f(0.3f, 0.7f);
    DrawCache::shared().drawFixed(drawCapFan);
    states[path] = testgl::captureGlState();
  }
  DrawCache::shared().literal = false;
  expectSameState(states[0], states[1]);
  EXPECT_EQ(valuesOf(states[1], "GL_CURRENT_TEXTURE_COORDS")[0], 0.0f);
  EXPECT_EQ(valuesOf(states[1], "GL_CURRENT_TEXTURE_COORDS")[1], 1.0f);
  EXPECT_EQ(valuesOf(states[1], "GL_CURRENT_COLOR")[0], 0.25f);
  EXPECT_EQ(valuesOf(states[1], "GL_CURRENT_NORMAL")[0], 0.6f);
}

// Every distinct quadric and the fan are compiled once: more frames add no lists.
TEST(DrawCacheLists, AreCompiledOnceAndReused) {
  testgl::resetState();
  DrawCache::shared().literal = false;
  setCamera();
  myWorld.drawObject(textures);
  const int lists = DrawCache::shared().listCount();
  for (int f = 0; f < 3; f++) {
    setCamera();
    myWorld.drawObject(textures);
  }
  glFinish();
  EXPECT_EQ(DrawCache::shared().listCount(), lists);
  // Rotor: 5 quadrics, body: 7 more, the sky, the tree cone; and the fan.
  EXPECT_EQ(lists, 15);
}

// A new GL context (a window closed and another opened, as some tests do) has none of the old
// one's lists: the cache compiles them again there, and the frame stays the literal one.
TEST(DrawCacheContext, ANewWindowGetsListsOfItsOwn) {
  testgl::resetState();
  DrawCache::shared().literal = false;
  setCamera();
  myWorld.drawObject(textures);
  glFinish();

  glutDestroyWindow(testgl::windowId());
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(testgl::kWindowSize, testgl::kWindowSize);
  const int window = glutCreateWindow("hoverdrift tests");
  glutDisplayFunc([] {});
  for (int i = 0; i < 20; i++) {
    glutMainLoopEvent();  // closes the old window, maps the new one
  }
  glutSetWindow(window);
  glClearColor(0, 0, 0, 1);
  testgl::resetState();
  init();  // the textures belonged to the old context as well

  myWorld.resetWorld();
  xeye = 3;
  yeye = 3.5;
  zeye = 7;
  xref = yref = zref = 0;
  vangle = 50;
  const Frame literal = drawFrames(true, 1);
  const Frame fast = drawFrames(false, 1);
  EXPECT_EQ(comparePictures(literal.buffers, fast.buffers, "new_window"), 0);
  expectSameState(literal.state, fast.state);
}

}  // namespace
