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
#include <ostream>
#include <string>
#include <vector>

#include "app/project_main.h"
#include "core/CDrawCache.h"
#include "model/CPiece.h"
#include "support/Feedback.h"
#include "support/GlTestWindow.h"

namespace {

// The GL state one drawing leaves for the next.
struct State {
  GLfloat colour[4], normal[3], texCoord[4];
  GLfloat ambient[4], diffuse[4];  // front material
  GLint texture;                   // GL_TEXTURE_BINDING_2D
  GLboolean texturing, lighting, vertexArray, colourArray;
  GLint modelviewDepth, projectionDepth;
  GLfloat modelview[16];
};

State captureState() {
  State s{};
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
  glGetFloatv(GL_CURRENT_NORMAL, s.normal);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.texCoord);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
  s.texturing = glIsEnabled(GL_TEXTURE_2D);
  s.lighting = glIsEnabled(GL_LIGHTING);
  s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
  s.colourArray = glIsEnabled(GL_COLOR_ARRAY);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
  glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
  return s;
}

void expectSameFloats(const GLfloat* a, const GLfloat* b, int n, const char* what) {
  for (int i = 0; i < n; i++) {
    EXPECT_EQ(a[i], b[i]) << what << "[" << i << "]";
  }
}

// Exact equality, component by component: the fast drawing must leave what the literal one does.
void expectSameState(const State& literal, const State& fast) {
  expectSameFloats(literal.colour, fast.colour, 4, "current colour");
  expectSameFloats(literal.normal, fast.normal, 3, "current normal");
  expectSameFloats(literal.texCoord, fast.texCoord, 4, "current texture coordinate");
  expectSameFloats(literal.ambient, fast.ambient, 4, "front ambient material");
  expectSameFloats(literal.diffuse, fast.diffuse, 4, "front diffuse material");
  EXPECT_EQ(literal.texture, fast.texture) << "bound texture";
  EXPECT_EQ(literal.texturing, fast.texturing) << "GL_TEXTURE_2D";
  EXPECT_EQ(literal.lighting, fast.lighting) << "GL_LIGHTING";
  EXPECT_EQ(literal.vertexArray, fast.vertexArray) << "GL_VERTEX_ARRAY";
  EXPECT_EQ(literal.colourArray, fast.colourArray) << "GL_COLOR_ARRAY";
  EXPECT_EQ(literal.modelviewDepth, fast.modelviewDepth) << "modelview stack depth";
  EXPECT_EQ(literal.projectionDepth, fast.projectionDepth) << "projection stack depth";
  expectSameFloats(literal.modelview, fast.modelview, 16, "modelview matrix");
}

// Projection and camera from the shell's globals, as display sets them.
void setCamera() {
  beginFrame();
}

struct Frame {
  testgl::Image image;
  State state;
};

// `frames` frames as display draws them, without the swap, so the last stays in the back buffer.
Frame drawFrames(bool literal, int frames) {
  DrawCache::shared().literal = literal;
  for (int f = 0; f < frames; f++) {
    setCamera();
    myWorld.drawObject(textures);
  }
  Frame frame;
  frame.state = captureState();
  frame.image = testgl::readBack();
  DrawCache::shared().literal = false;
  return frame;
}

// Counts differing pixels; on any, saves the two frames and their difference and says where.
int comparePictures(const testgl::Image& literal, const testgl::Image& fast,
                    const std::string& name) {
  int differing = 0;
  testgl::Image diff = literal;
  for (std::size_t p = 0; p < literal.rgb.size(); p += 3) {
    const bool same = literal.rgb[p] == fast.rgb[p] && literal.rgb[p + 1] == fast.rgb[p + 1] &&
                      literal.rgb[p + 2] == fast.rgb[p + 2];
    if (same) {
      for (int c = 0; c < 3; c++) {
        diff.rgb[p + c] = static_cast<unsigned char>(literal.rgb[p + c] / 4);
      }
    } else {
      differing++;
      diff.rgb[p] = 255;
      diff.rgb[p + 1] = 0;
      diff.rgb[p + 2] = 0;
    }
  }
  if (differing > 0) {
    std::printf("%s: %d pixels differ; pictures:\n  %s\n  %s\n  %s\n", name.c_str(), differing,
                testgl::savePng(literal, "draw_cache_" + name + "_literal").c_str(),
                testgl::savePng(fast, "draw_cache_" + name + "_fast").c_str(),
                testgl::savePng(diff, "draw_cache_" + name + "_diff").c_str());
  }
  return differing;
}

// A scene to draw: the camera, the helicopter's pose and whether lighting is on.
struct ViewCase {
  const char* name;
  GLdouble eye[3];
  GLfloat ref[3];
  GLfloat fieldOfView;
  GLdouble climb;      // the helicopter raised by this much
  GLdouble turn;       // then turned about its own vertical axis by this many degrees
  GLdouble rotorSpin;  // rotors turned by this many degrees
  bool lit;
};

// gtest names a failing case by this.
void PrintTo(const ViewCase& v, std::ostream* os) {
  *os << v.name;
}

// clang-format off
const ViewCase kViews[] = {
    // name            eye                   ref               fov    climb turn rotor  lit
    {"start",          {3, 3.5, 7},          {0, 0, 0},        50,    0,    0,   0,     false},
    {"lit",            {3, 3.5, 7},          {0, 0, 0},        50,    0,    0,   0,     true},
    // As a take-off leaves it: 81 climb steps of 0.05 for eye and helicopter, fov 50 + 81 * 0.2.
    {"flying",         {3, 7.55, 7},         {0, 4.05f, 0},    66.2f, 4.05, 0,   37,    false},
    {"flying_lit",     {3, 7.55, 7},         {0, 4.05f, 0},    66.2f, 4.05, -30, 200,   true},
    // At the ground's edge, looking back across it.
    {"edge",           {98, 2, 97},          {0, 0, 0},        50,    0,    0,   0,     false},
    {"edge_lit",       {-99, 1.5, -100},     {0, 0, 0},        50,    4,    45,  10,    true},
    // Low over the ground, looking along it: squares cross the near plane and the sides.
    {"low",            {-20, 0.2, 30},       {10, -1, -20},    70,    0,    0,   0,     false},
    {"low_wide",       {0, 0.05, 12},        {0, -0.5, 0},     150,   2,    0,   5,     true},
    // From high above, looking down: most of the ground in view, the far squares tiny.
    {"high",           {10, 90, 40},         {0, 0, 0},        60,    0,    0,   0,     false},
    // Outside the sky: the far plane cuts the ground.
    {"outside",        {130, 60, 120},       {0, 0, 0},        40,    0,    0,   0,     true},
    // Narrow view along a row of squares, far across the ground.
    {"narrow",         {0, 1, 95},           {0.5f, -1, -100}, 19,    0,    0,   0,     false},
};
// clang-format on

class DrawCacheTest : public ::testing::TestWithParam<ViewCase> {
 protected:
  static void SetUpTestSuite() {
    testgl::resetState();
    init();  // the program's GL settings and its seven textures, from ./texture/
  }

  // The scene of the case, from a fresh world, with the camera globals set.
  void setUpScene(const ViewCase& v) {
    testgl::resetState();
    myWorld.resetWorld();
    xeye = v.eye[0];
    yeye = v.eye[1];
    zeye = v.eye[2];
    xref = v.ref[0];
    yref = v.ref[1];
    zref = v.ref[2];
    Vx = 0;
    Vy = 1;
    Vz = 0;
    vangle = v.fieldOfView;
    dnear = 1;
    dfar = 180;
    myWorld.translate(0, v.climb, 0);
    myWorld.modelRotate(1, v.turn);
    myWorld.animate(v.rotorSpin);
    if (v.lit) {
      myWorld.toggleLight();
      glEnable(GL_LIGHTING);
      glEnable(GL_LIGHT0);
    }
  }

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
  EXPECT_EQ(comparePictures(literal.image, fast.image, v.name), 0);
  expectSameState(literal.state, fast.state);
}

// Between the steps of a frame, what each step leaves is what the next one uses: the sky's last
// texture coordinate for the untextured rotor pieces, the helicopter's last normal for lit ground
// squares, the last square's colour and material for the trees.
TEST_P(DrawCacheTest, EachStepOfTheFrameLeavesTheSameState) {
  const ViewCase& v = GetParam();
  setUpScene(v);
  State states[2][4];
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
    states[path][0] = captureState();
    myWorld.myHelicopter->draw(textures);
    states[path][1] = captureState();
    myWorld.drawGround(textures);
    states[path][2] = captureState();
    myWorld.drawTrees(textures);
    states[path][3] = captureState();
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

INSTANTIATE_TEST_SUITE_P(Views, DrawCacheTest, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                           return std::string(info.param.name);
                         });

// The cap fan from its list leaves the texture coordinate at the rim's (0, 1), as drawn call by
// call, and touches neither colour nor normal.
TEST(DrawCacheFan, LeavesTheRimTextureCoordinate) {
  testgl::resetState();
  State states[2];
  for (int path = 0; path < 2; path++) {
    DrawCache::shared().literal = path == 0;
    glColor3f(0.25f, 0.5f, 0.75f);
    glNormal3f(0.6f, 0.8f, 0);
    glTexCoord2f(0.3f, 0.7f);
    DrawCache::shared().drawFixed(drawCapFan);
    states[path] = captureState();
  }
  DrawCache::shared().literal = false;
  expectSameState(states[0], states[1]);
  EXPECT_EQ(states[1].texCoord[0], 0.0f);
  EXPECT_EQ(states[1].texCoord[1], 1.0f);
  EXPECT_EQ(states[1].colour[0], 0.25f);
  EXPECT_EQ(states[1].normal[0], 0.6f);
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
  EXPECT_EQ(comparePictures(literal.image, fast.image, "new_window"), 0);
  expectSameState(literal.state, fast.state);
}

}  // namespace
