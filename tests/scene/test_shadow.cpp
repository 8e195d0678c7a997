// The helicopter's shadow (s) in a real GLUT window, against what it must be: off at start, and
// with it off the frame is the scene alone; on, the pixels it changes are exactly the helicopter's
// outline projected straight down where the ground shows, standing and at three heights, over open
// ground and behind a tree, each darkened once by the fixed share, and every other pixel is the
// frame without it byte for byte. The outline is found apart from the program: the helicopter drawn
// through a flattening matrix written out here, and the ground where the frame's depth is the
// ground's own. GL's state after the shadow is its state before, and the frame after it the frame
// before it. s and S through the keyboard callback the program installs switch it; the real X key
// is in test_key_controls.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/input/input.h"
#include "app/input/menu.h"
#include "app/project_main.h"
#include "core/CDrawCache.h"
#include "scene/CShadow.h"
#include "support/AppState.h"
#include "support/FrameIdentity.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"

namespace {

using testgl::FrameBuffers;
using testgl::Image;

// The cleared depth, as glReadPixels gives it in 32 bits.
constexpr GLuint kFarDepth = 0xFFFFFFFFu;
// A darkened channel may round either way from colour * (1 - darkening).
constexpr int kBlendRounding = 1;
// Fewer shadowed pixels than this and a view would prove little.
constexpr int kFewestShadowed = 300;

// A fixed camera, the helicopter at a place over the ground at one of three heights.
struct ShadowView {
  const char* name;
  GLdouble x, z;  // where the helicopter stands, world units
  GLdouble turn;  // degrees it is turned about its own vertical axis
  GLdouble spin;  // degrees its rotors are turned
  GLdouble eye[3];
  GLfloat ref[3];
  bool lit;
};
const ShadowView kViews[] = {
    // Over the open ground at the start place, seen from behind and beside it.
    {"open", 0, 0, 0, 0, {-10, 13, -16}, {0, -1, 1}, false},
    // Beside the tree at (20, 10), which stands between the eye and part of the shadow; turned,
    // its rotors turned, lit.
    {"tree", 17, 4, -20, 37, {25, 9, 24}, {17, -1, 4}, true},
};
// Heights over the middle of the ground (the helicopter's place, y): standing (its nose dips
// below the ground), then three heights of flight: the lowest, the height a take-off reaches and
// the highest.
constexpr GLdouble kHeights[] = {0, 1, 4, 10};

void placeScene(const ShadowView& v, GLdouble height) {
  testgl::resetState();
  apptest::resetApp();
  myWorld.translate(v.x, height, v.z);
  myWorld.modelRotate(1, v.turn);
  myWorld.animate(v.spin);
  apptest::placeCamera({v.eye[0], v.eye[1], v.eye[2]}, {v.ref[0], v.ref[1], v.ref[2]});
  if (v.lit) {
    mainMenu(kMenuLights);
  }
}

// The frame as display() draws it, without the swap: the scene and, while it is shown, the
// shadow.
FrameBuffers sceneFrame() {
  beginFrame();
  myWorld.drawObject(textures);
  Shadow::draw(myWorld, textures);
  return testgl::readFrame();
}

// The depth of the helicopter flattened onto the ground by a matrix of this test's own (x and z
// kept, y = -1), with nothing else drawn: where it is below kFarDepth, the outline is.
std::vector<GLuint> outlineDepth() {
  // Column after column: x, y and z axes, then the translation.
  const GLdouble flatten[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
  beginFrame();
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_ALWAYS);
  glPushMatrix();
  glMultMatrixd(flatten);
  myWorld.myHelicopter->draw(textures);
  glPopMatrix();
  glDepthFunc(GL_LESS);
  return testgl::readFrame().depth;
}

// The depth of the ground alone, drawn as the frame draws it.
std::vector<GLuint> groundDepth() {
  beginFrame();
  myWorld.drawGround(textures);
  return testgl::readFrame().depth;
}

// A channel of a pixel in the shadow: the ground's, times 1 - the darkening.
int darkened(int channel) {
  return static_cast<int>(channel * (1.0 - Shadow::kDarkening) + 0.5);
}

struct ShadowFindings {
  int outline = 0;        // pixels of the outline, seen or not
  int expected = 0;       // of those, where the ground shows: the shadow there must be
  int shadowed = 0;       // pixels the shadow changed
  int wrongShade = 0;     // expected pixels not darkened by the share
  int stray = 0;          // pixels changed outside the expected ones
  Image expectedPicture;  // the expected pixels white over the frame without the shadow, dimmed
};

ShadowFindings compare(const FrameBuffers& without, const FrameBuffers& with,
                       const std::vector<GLuint>& outline, const std::vector<GLuint>& ground) {
  ShadowFindings f;
  f.expectedPicture = without.colour;
  for (std::size_t p = 0; p < outline.size(); p++) {
    const bool inOutline = outline[p] != kFarDepth;
    const bool groundShows = ground[p] != kFarDepth && without.depth[p] == ground[p];
    const bool expected = inOutline && groundShows;
    const unsigned char* a = &without.colour.rgb[3 * p];
    const unsigned char* b = &with.colour.rgb[3 * p];
    const bool changed = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    f.outline += inOutline;
    f.expected += expected;
    f.shadowed += changed;
    if (expected) {
      for (int k = 0; k < 3; k++) {
        if (std::abs(b[k] - darkened(a[k])) > kBlendRounding) {
          f.wrongShade++;
          break;
        }
      }
      if (!changed) {
        f.wrongShade++;
      }
    } else if (changed) {
      f.stray++;
    }
    unsigned char* e = &f.expectedPicture.rgb[3 * p];
    for (int k = 0; k < 3; k++) {
      e[k] = expected ? 255 : static_cast<unsigned char>(e[k] / 3);
    }
  }
  return f;
}

class ShadowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testgl::resetState();
    init();  // the program's GL settings and its seven textures, from ./texture/
  }
  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
  }
  void TearDown() override {
    if (Shadow::shown()) {
      Shadow::toggle();
    }
    DrawCache::shared().literal = false;
    apptest::resetApp();
  }
};

TEST_F(ShadowTest, IsOffAtStartAndSInEitherCaseThroughTheKeyCallbackSwitchesIt) {
  EXPECT_FALSE(Shadow::shown());
  keyboardAction('s', 0, 0);
  EXPECT_TRUE(Shadow::shown());
  keyboardAction('S', 0, 0);
  EXPECT_FALSE(Shadow::shown());
  keyboardAction('S', 0, 0);
  EXPECT_TRUE(Shadow::shown());
  keyboardAction('s', 0, 0);
  EXPECT_FALSE(Shadow::shown());
}

// Off, the shadow draws nothing at all: the frame, its depth included, is the scene's.
TEST_F(ShadowTest, OffItLeavesTheFrameAndItsDepthAsTheSceneDrawsThem) {
  placeScene(kViews[0], kHeights[2]);
  sceneFrame();
  beginFrame();
  myWorld.drawObject(textures);
  const FrameBuffers scene = testgl::readFrame();
  const FrameBuffers frame = sceneFrame();
  const testgl::PixelDifferences d = testgl::comparePixels(scene, frame);
  EXPECT_FALSE(d.any()) << d.colour << " pixels differ in colour, " << d.depth << " in depth";
}

// The heart of it: standing and at each height, the changed pixels are the expected ones and no
// others, each darkened by the share once; the outline itself is the same at every height, as a
// shadow cast straight down is, and the shadow shows more of it the higher the helicopter, as the
// helicopter hides less of it.
TEST_F(ShadowTest, DarkensExactlyTheOutlineWhereTheGroundShowsStandingAndAtThreeHeights) {
  for (const ShadowView& v : kViews) {
    int outlineAtFirstHeight = -1;
    for (const GLdouble height : kHeights) {
      const std::string name =
          std::string("shadow_") + v.name + "_height" + std::to_string(static_cast<int>(height));
      placeScene(v, height);
      // A frame first, so that the two compared start from the same state left by a frame.
      sceneFrame();
      const FrameBuffers without = sceneFrame();
      Shadow::toggle();
      const FrameBuffers with = sceneFrame();
      Shadow::toggle();
      const std::vector<GLuint> outline = outlineDepth();
      const std::vector<GLuint> ground = groundDepth();
      const ShadowFindings f = compare(without, with, outline, ground);
      std::printf("%s: outline %d pixels, %d of them over the ground that shows, %d shadowed\n",
                  name.c_str(), f.outline, f.expected, f.shadowed);

      const bool right = f.wrongShade == 0 && f.stray == 0 && f.shadowed == f.expected;
      EXPECT_TRUE(right) << name << ": " << f.wrongShade
                         << " pixels of the outline over the ground not darkened by the share, "
                         << f.stray << " changed outside it; pictures:\n  "
                         << testgl::savePng(without.colour, name + "_without") << "\n  "
                         << testgl::savePng(with.colour, name + "_with") << "\n  "
                         << testgl::savePng(f.expectedPicture, name + "_expected");
      EXPECT_GE(f.expected, kFewestShadowed) << name;
      if (outlineAtFirstHeight < 0) {
        outlineAtFirstHeight = f.outline;
      }
      EXPECT_EQ(f.outline, outlineAtFirstHeight) << name << ": the outline changed with height";
    }
  }
}

// The tree's view is chosen so that the tree hides part of the outline, and the helicopter hides
// some at every height: what stands over the ground keeps its own pixels.
TEST_F(ShadowTest, WhatStandsOverTheGroundHidesTheShadowBehindIt) {
  for (const ShadowView& v : kViews) {
    placeScene(v, kHeights[1]);
    const FrameBuffers without = sceneFrame();
    const ShadowFindings f = compare(without, without, outlineDepth(), groundDepth());
    EXPECT_LT(f.expected, f.outline) << v.name << ": nothing hides any of the outline";
  }
  // Without the tree the tree's view would show more of the outline: the helicopter alone hides
  // this much of it.
  const ShadowView& v = kViews[1];
  placeScene(v, kHeights[1]);
  beginFrame();
  myWorld.myHelicopter->draw(textures);
  const std::vector<GLuint> helicopter = testgl::readFrame().depth;
  const FrameBuffers without = sceneFrame();
  const std::vector<GLuint> outline = outlineDepth();
  const std::vector<GLuint> ground = groundDepth();
  int hiddenByTheTree = 0;
  for (std::size_t p = 0; p < outline.size(); p++) {
    hiddenByTheTree +=
        outline[p] != kFarDepth && helicopter[p] == kFarDepth && without.depth[p] != ground[p];
  }
  EXPECT_GT(hiddenByTheTree, 50) << "the tree hides too little of the shadow to show anything";
}

// Drawn call by call (DrawCache literal) the shadow is the same as from the display lists.
TEST_F(ShadowTest, IsTheSameDrawnCallByCall) {
  placeScene(kViews[1], kHeights[2]);
  Shadow::toggle();
  sceneFrame();
  const FrameBuffers lists = sceneFrame();
  DrawCache::shared().literal = true;
  sceneFrame();
  const FrameBuffers literal = sceneFrame();
  const testgl::PixelDifferences d = testgl::comparePixels(literal, lists);
  EXPECT_EQ(d.colour, 0) << testgl::saveComparison(literal, lists, "shadow_literal");
}

TEST_F(ShadowTest, PutsBackEveryStateItTouches) {
  Shadow::toggle();
  for (const ShadowView& v : kViews) {
    placeScene(v, kHeights[2]);
    beginFrame();
    myWorld.drawObject(textures);
    const auto before = testgl::captureGlState();
    Shadow::draw(myWorld, textures);
    const auto after = testgl::captureGlState();
    EXPECT_EQ(testgl::stateDifferences(before, after), "") << v.name;
  }
}

// Lit frames show what the frame before left of the colour, the material and the light, so a
// shadow that left anything behind would show in the frame after it.
TEST_F(ShadowTest, TheFrameAfterItIsTheFrameBeforeIt) {
  for (const ShadowView& v : kViews) {
    placeScene(v, kHeights[2]);
    sceneFrame();
    const FrameBuffers before = sceneFrame();
    Shadow::toggle();
    sceneFrame();
    Shadow::toggle();
    const FrameBuffers after = sceneFrame();
    const testgl::PixelDifferences d = testgl::comparePixels(before, after);
    EXPECT_EQ(d.colour, 0) << v.name << ":\n  "
                           << testgl::saveComparison(before, after,
                                                     std::string("shadow_after_") + v.name);
  }
}

// The program's own frame: display() draws the shadow once s is pressed, over the scene and
// under the status line, as the scene's frame with the shadow is.
TEST_F(ShadowTest, TheProgramsFrameShowsItOnceSIsPressed) {
  placeScene(kViews[0], kHeights[2]);
  Shadow::toggle();
  sceneFrame();
  const Image expected = sceneFrame().colour;
  Shadow::toggle();
  display();
  keyboardAction('s', 0, 0);
  display();
  const Image shown = testgl::readBack(GL_BACK);
  EXPECT_EQ(shown.rgb, expected.rgb) << testgl::savePng(shown, "shadow_display") << "\n  "
                                     << testgl::savePng(expected, "shadow_display_expected");
}

}  // namespace
