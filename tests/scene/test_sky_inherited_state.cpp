// The sky drawn after the ground, from whatever state the frame inherits. Drawn call by call the
// sky comes first and takes over what the frame starts with; drawn after the ground it must
// rebuild that itself (the depth test it keeps its place under, the texture coordinate its
// display list leaves for the main rotor's shaft, its own white). Every other test starts its
// frames from the state the test window's reset leaves; here each frame starts from another: a
// current texture coordinate, colour, normal and material of their own, the depth test off
// before beginFrame() or once it has begun. The fast frame must match the literal drawing from
// the same start, pixels (colour, depth, stencil) and GL state, on the first fast frame of the
// program, which compiles the sky's display list and learns the texture coordinate it leaves,
// and on later ones.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/project_main.h"
#include "core/CDrawCache.h"
#include "support/FrameIdentity.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"
#include "support/SceneViews.h"

namespace {

using Step = World::Step;

// Pictures are kept for this many differing frames of the program, not for all of them.
constexpr int kPicturesKept = 6;
int gPicturesKept = 0;

// What a frame inherits: set before beginFrame(), as the frame before it or the program's set-up
// leaves it, and once beginFrame() has run, before the scene.
struct Inherited {
  const char* name;
  std::function<void()> beforeFrame;
  std::function<void()> inFrame;
  bool skyLast;  // whether the fast frame still draws the sky after the ground
};

void PrintTo(const Inherited& c, std::ostream* os) {
  *os << c.name;
}

// Values that no drawing of the scene leaves current.
void setTexCoord() {
  glTexCoord4f(0.3f, 0.7f, 0.0f, 1.0f);
}
void setColour() {
  glColor4f(0.9f, 0.2f, 0.4f, 0.5f);
}
void setNormal() {
  glNormal3f(0.6f, 0.0f, 0.8f);
}
void setMaterial() {
  const GLfloat ambient[4] = {0.9f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[4] = {0.1f, 0.9f, 0.2f, 1.0f};
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
}
void setAll() {
  setTexCoord();
  setColour();
  setNormal();
  setMaterial();
}

struct DrawnFrame {
  testgl::FrameBuffers buffers;
  std::vector<testgl::GlStateEntry> state;
  std::vector<Step> order;
  bool skyLast() const { return !order.empty() && order.front() != Step::kSky; }
};

// One frame as display() draws it (without the swap, so that it stays in the back buffer to be
// read), from what `c` makes the frame inherit; null members leave the state as it is.
DrawnFrame drawFrame(const Inherited& c) {
  DrawnFrame frame;
  if (c.beforeFrame) {
    c.beforeFrame();
  }
  beginFrame();
  if (c.inFrame) {
    c.inFrame();
  }
  myWorld.drawObject(textures, [&frame](Step step) { frame.order.push_back(step); });
  frame.buffers = testgl::readFrame();
  frame.state = testgl::captureGlState();
  return frame;
}

// The frames of `view` drawn literally and fast, each from the view's own start and each frame
// from what its entry of `inherited` sets; answers what differs, or an empty string, and the fast
// frames' orders.
std::string compareFrames(const testgl::ViewCase& view, const std::vector<Inherited>& inherited,
                          std::vector<DrawnFrame>* fastFrames = nullptr) {
  std::vector<DrawnFrame> literal, fast;
  for (bool isLiteral : {true, false}) {
    testgl::setUpScene(testgl::sceneView(view));
    DrawCache::shared().literal = isLiteral;
    for (const Inherited& c : inherited) {
      (isLiteral ? literal : fast).push_back(drawFrame(c));
    }
    DrawCache::shared().literal = false;
  }
  std::ostringstream report;
  for (std::size_t f = 0; f < inherited.size(); f++) {
    const testgl::PixelDifferences pixels =
        testgl::comparePixels(literal[f].buffers, fast[f].buffers);
    const std::string state = testgl::stateDifferences(literal[f].state, fast[f].state);
    if (!pixels.any() && state.empty()) {
      continue;
    }
    report << view.name << ", frame " << f + 1 << " (" << inherited[f].name << ", the sky "
           << (fast[f].skyLast() ? "last" : "first") << "): " << pixels.colour
           << " pixels differ in colour, " << pixels.depth << " in depth, " << pixels.stencil
           << " in stencil\n";
    if (!state.empty()) {
      report << "  state (literal -> fast):\n" << state;
    }
    if (pixels.any() && gPicturesKept < kPicturesKept) {
      gPicturesKept++;
      report << "  pictures: "
             << testgl::saveComparison(
                    literal[f].buffers, fast[f].buffers,
                    std::string("sky_inherited_") + view.name + "_frame" + std::to_string(f + 1))
             << "\n";
    }
  }
  if (fastFrames != nullptr) {
    *fastFrames = fast;
  }
  return report.str();
}

const testgl::ViewCase& fixedView(const std::string& name) {
  for (const testgl::ViewCase& v : testgl::kFixedViews) {
    if (name == v.name) {
      return v;
    }
  }
  ADD_FAILURE() << "no fixed view " << name;
  return testgl::kFixedViews[0];
}

// Set once the first fast frame has been drawn: that frame compiles the sky's list and learns the
// texture coordinate it leaves, once for the program's life.
bool gFastFrameDrawn = false;

class SkyInheritedState : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool prepared = false;
    if (!prepared) {
      testgl::reopenWindow(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH | GLUT_STENCIL);
      init();  // the program's GL settings and its seven textures, from ./texture/
      prepared = true;
    }
  }
  void TearDown() override {
    DrawCache::shared().literal = false;
    gFastFrameDrawn = true;
    testgl::setUpScene(testgl::sceneView(testgl::kFixedViews[0]));
  }
};

// The program's first fast frames, from a state of their own: the first, whose sky is drawn
// first (its list's texture coordinate is not known yet) and compiles its list with another
// texture coordinate and colour current; the next from what it left, the sky now last; and one
// more from the state of its own again. Lit, the material too is another.
TEST_F(SkyInheritedState, TheFirstFastFramesFromAStateOfTheirOwnAreTheLiteralOnes) {
  ASSERT_FALSE(gFastFrameDrawn) << "this case needs the program's first fast frame: run it first";
  const Inherited own = {
      "a texture coordinate, colour, normal and material of its own, the "
      "depth test off before beginFrame",
      [] {
        setAll();
        glDisable(GL_DEPTH_TEST);
      },
      nullptr, false};
  const Inherited left = {"what the frame before left", nullptr, nullptr, true};
  std::vector<DrawnFrame> fast;
  const std::string differences = compareFrames(fixedView("lit"), {own, left, own}, &fast);
  EXPECT_EQ(differences, "");
  ASSERT_EQ(fast.size(), 3u);
  EXPECT_FALSE(fast[0].skyLast()) << "the first fast frame drew the sky last";
  EXPECT_TRUE(fast[1].skyLast()) << "the second fast frame kept the sky first";
  EXPECT_TRUE(fast[2].skyLast()) << "the third fast frame kept the sky first";
}

class LaterFrames : public SkyInheritedState, public ::testing::WithParamInterface<Inherited> {
 protected:
  void SetUp() override {
    if (!gFastFrameDrawn) {
      // A fast frame first, so that the sky's list is known and the frames below put it last.
      testgl::setUpScene(testgl::sceneView(testgl::kFixedViews[0]));
      beginFrame();
      myWorld.drawObject(textures);
      glFinish();
      gFastFrameDrawn = true;
    }
  }
};

// Each frame of the program's own views from the state the case sets, two frames each way.
TEST_P(LaterFrames, FromAnInheritedStateAreTheLiteralOnes) {
  const Inherited& c = GetParam();
  std::string differences;
  for (const char* name : {"start", "lit", "flying_lit"}) {
    std::vector<DrawnFrame> fast;
    differences += compareFrames(fixedView(name), {c, c}, &fast);
    for (const DrawnFrame& frame : fast) {
      EXPECT_EQ(frame.skyLast(), c.skyLast)
          << name << ": the sky drawn " << (frame.skyLast() ? "last" : "first");
    }
  }
  EXPECT_EQ(differences, "");
}

// clang-format off
const Inherited kLaterStates[] = {
    {"texture_coordinate",        setTexCoord, nullptr, true},
    {"colour",                    setColour,   nullptr, true},
    {"normal",                    setNormal,   nullptr, true},
    {"material",                  setMaterial, nullptr, true},
    // beginFrame() switches the depth test on: the sky still goes last.
    {"depth_test_off_before",     [] { glDisable(GL_DEPTH_TEST); }, nullptr, true},
    // Drawn without a depth test every fragment lands in the order it comes: the sky stays first.
    {"depth_test_off_in_frame",   nullptr, [] { glDisable(GL_DEPTH_TEST); }, false},
    {"all_of_them",               [] { setAll(); glDisable(GL_DEPTH_TEST); }, nullptr, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(States, LaterFrames, ::testing::ValuesIn(kLaterStates),
                         [](const ::testing::TestParamInfo<Inherited>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
