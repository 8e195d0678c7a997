// The program's fast frame (display lists, the culled ground, the sky drawn after what hides it)
// against its literal call-by-call drawing, over the fixed views and a thousand views drawn from
// fixed seeds: from inside the sky, low over the ground, over the ground's edge, from above, near
// the helicopter and near the sky's rim; lit and unlit, the helicopter moved and turned. Each view
// is drawn twice each way, from the same start, and after each frame the colour, depth and
// stencil buffers and the GL state must be the same, byte for byte. The fast frame is drawn both
// with and without the hand-overs to the rasteriser (DrawCache::handOver), whatever the program
// would choose on this machine, and each must match the literal drawing. Then the frame under GL
// states in which the sky must stay first: feedback, blending, a logic op, stencil and alpha
// tests, other depth functions, no depth writes.
//
// The random views are as many as HOVERDRIFT_RANDOM_VIEWS says (the build sets 1,000, fewer under
// the sanitizers; the environment variable of that name overrides it). The first views of each
// kind are the same in every build, so a smaller run draws a part of a larger one. A mismatch
// names the view and leaves its pictures (literal, fast, difference) in the test output folder.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/project_main.h"
#include "core/CDrawCache.h"
#include "support/Feedback.h"
#include "support/FrameIdentity.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"
#include "support/SceneViews.h"

#ifndef HOVERDRIFT_RANDOM_VIEWS
#define HOVERDRIFT_RANDOM_VIEWS 1000
#endif

namespace {

using testgl::SceneView;
using Step = World::Step;

constexpr int kFramesPerView = 2;
// Pictures are kept for this many mismatching views per test, not for all of them.
constexpr int kPicturesKept = 3;
// An override of the view count beyond this is refused: the run would not end in any CI budget.
constexpr long kMostRandomViews = 100000;

// The random view count, or -1 (with `error` set) if the environment's is not a whole number
// from 1 to kMostRandomViews.
long randomViewCount(std::string* error) {
  const char* text = std::getenv("HOVERDRIFT_RANDOM_VIEWS");
  if (text == nullptr || *text == '\0') {
    return HOVERDRIFT_RANDOM_VIEWS;
  }
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || n < 1 || n > kMostRandomViews) {
    *error = std::string("HOVERDRIFT_RANDOM_VIEWS must be a whole number from 1 to ") +
             std::to_string(kMostRandomViews) + ", not \"" + text + "\"";
    return -1;
  }
  return n;
}

// ---- Drawing a view both ways ------------------------------------------------------------------

const char* stepName(Step step) {
  switch (step) {
    case Step::kSky:
      return "sky";
    case Step::kHelicopter:
      return "helicopter";
    case Step::kGround:
      return "ground";
    case Step::kTrees:
      return "trees";
    case Step::kLight:
      return "light";
  }
  return "?";
}

struct DrawnFrame {
  testgl::FrameBuffers buffers;
  std::vector<testgl::GlStateEntry> state;
  std::vector<Step> order;  // the steps in the order drawObject drew them
  bool skyLast() const { return !order.empty() && order.front() != Step::kSky; }
};

// GL set up for a case beyond the view itself (blending, the current attributes a frame starts
// with, and so on); called after setUpScene.
using ExtraState = std::function<void()>;

// The two ways the fast frame is handed to the rasteriser.
const struct {
  const char* name;
  DrawCache::HandOvers way;
} kHandOverWays[] = {{"hand-overs on", DrawCache::HandOvers::kOn},
                     {"hand-overs off", DrawCache::HandOvers::kOff}};

// The view's frames as display draws them (without the swap, so each stays in the back buffer
// to be read), from the view's own start; the fast frames handed over the way `handOvers` says.
std::vector<DrawnFrame> drawView(const SceneView& v, bool literal, ExtraState extra,
                                 DrawCache::HandOvers handOvers = DrawCache::HandOvers::kAuto) {
  testgl::setUpScene(v);
  if (extra) {
    extra();
  }
  DrawCache::shared().literal = literal;
  DrawCache::shared().handOvers = handOvers;
  std::vector<DrawnFrame> frames(kFramesPerView);
  for (DrawnFrame& frame : frames) {
    beginFrame();
    myWorld.drawObject(textures, [&frame](Step step) { frame.order.push_back(step); });
    frame.buffers = testgl::readFrame();
    frame.state = testgl::captureGlState();
  }
  DrawCache::shared().literal = false;
  DrawCache::shared().handOvers = DrawCache::HandOvers::kAuto;
  return frames;
}

struct Outcome {
  int views = 0, differing = 0, picturesKept = 0;
  int fastFrames = 0, skyLastFrames = 0;  // of both ways of handing over
  std::vector<std::string> reports;       // one per differing view
};

// Draws the view literally and fast, the fast frames with hand-overs and without, and adds what
// it found to `outcome`. Answers the fast frames of both ways.
std::vector<DrawnFrame> compareView(const SceneView& v, Outcome& outcome,
                                    ExtraState extra = nullptr) {
  const std::vector<DrawnFrame> literal = drawView(v, true, extra);
  std::vector<DrawnFrame> allFast;
  std::ostringstream report;
  for (const auto& handOver : kHandOverWays) {
    const std::vector<DrawnFrame> fast = drawView(v, false, extra, handOver.way);
    allFast.insert(allFast.end(), fast.begin(), fast.end());
    for (int f = 0; f < kFramesPerView; f++) {
      const testgl::PixelDifferences pixels =
          testgl::comparePixels(literal[f].buffers, fast[f].buffers);
      const std::string state = testgl::stateDifferences(literal[f].state, fast[f].state);
      outcome.fastFrames++;
      outcome.skyLastFrames += fast[f].skyLast() ? 1 : 0;
      if (!pixels.any() && state.empty()) {
        continue;
      }
      report << "  frame " << f + 1 << ", " << handOver.name << " (fast order:";
      for (Step step : fast[f].order) {
        report << " " << stepName(step);
      }
      report << "): " << pixels.colour << " pixels differ in colour, " << pixels.depth
             << " in depth, " << pixels.stencil << " in stencil\n";
      if (!state.empty()) {
        report << "  state (literal -> fast):\n" << state;
      }
      if (pixels.any() && outcome.picturesKept < kPicturesKept) {
        report << "  pictures:\n  "
               << testgl::saveComparison(
                      literal[f].buffers, fast[f].buffers,
                      "frame_identity_" + v.name + "_frame" + std::to_string(f + 1) +
                          (handOver.way == DrawCache::HandOvers::kOn ? "_on" : "_off"))
               << "\n";
        outcome.picturesKept++;
      }
    }
  }
  outcome.views++;
  const std::string text = report.str();
  if (!text.empty()) {
    outcome.differing++;
    std::ostringstream head;
    head << v.name << ": eye (" << v.eye[0] << ", " << v.eye[1] << ", " << v.eye[2] << "), ref ("
         << v.ref[0] << ", " << v.ref[1] << ", " << v.ref[2] << "), fov " << v.fieldOfView
         << ", helicopter moved (" << v.move[0] << ", " << v.move[1] << ", " << v.move[2]
         << ") turned " << v.turn << ", " << (v.lit ? "lit" : "unlit") << "\n";
    outcome.reports.push_back(head.str() + text);
  }
  return allFast;
}

void expectAllIdentical(const Outcome& outcome, const std::string& what) {
  std::printf(
      "%s: %d of %d views identical; the sky drawn last in %d of %d fast frames (with hand-overs "
      "and without)\n",
      what.c_str(), outcome.views - outcome.differing, outcome.views, outcome.skyLastFrames,
      outcome.fastFrames);
  std::string listed;
  for (std::size_t i = 0; i < outcome.reports.size() && i < 20; i++) {
    listed += outcome.reports[i];
  }
  EXPECT_EQ(outcome.differing, 0) << outcome.differing << " of " << outcome.views
                                  << " views differ (up to 20 listed):\n"
                                  << listed;
}

// One window for the whole program, with a stencil buffer so that the stencil case counts
// fragments; the program's GL settings and textures in its context.
class FrameIdentity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool prepared = false;
    if (!prepared) {
      testgl::reopenWindow(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH | GLUT_STENCIL);
      init();  // the program's GL settings and its seven textures, from ./texture/
      // A first fast frame: it compiles the lists and learns the sky's last texture coordinate,
      // so every fast frame of the tests can put the sky last.
      testgl::setUpScene(testgl::sceneView(testgl::kFixedViews[0]));
      beginFrame();
      myWorld.drawObject(textures);
      glFinish();
      prepared = true;
    }
  }
  void TearDown() override {
    DrawCache::shared().literal = false;
    DrawCache::shared().handOvers = DrawCache::HandOvers::kAuto;
    testgl::setUpScene(testgl::sceneView(testgl::kFixedViews[0]));
  }
};

TEST_F(FrameIdentity, FixedViewsTwoFramesEachByteForByte) {
  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  ASSERT_GT(stencilBits, 0) << "the window has no stencil buffer";
  Outcome outcome;
  for (const testgl::ViewCase& view : testgl::kFixedViews) {
    const std::vector<DrawnFrame> fast = compareView(testgl::sceneView(view), outcome);
    // The program's own views, eye within a few units of the helicopter: the sky goes last.
    if (std::string(view.name) == "start" || std::string(view.name) == "lit" ||
        std::string(view.name) == "flying") {
      for (const DrawnFrame& frame : fast) {
        EXPECT_TRUE(frame.skyLast()) << view.name;
      }
    }
    // Outside the sky, its far side lies beyond the far plane: the old order.
    if (std::string(view.name) == "outside") {
      for (const DrawnFrame& frame : fast) {
        EXPECT_FALSE(frame.skyLast()) << view.name;
      }
    }
  }
  expectAllIdentical(outcome, "fixed views");
}

// ---- Random views -------------------------------------------------------------------------------

// Draws from a fixed seed the same on every platform: the standard fixes mt19937's output, but
// not what its distributions make of it.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(engine_() >> 8) / 16777216.0;
  }
  bool chance(double p) { return uniform(0, 1) < p; }
  // A direction, uniform over the sphere.
  void direction(double d[3]) {
    const double y = uniform(-1, 1);
    const double a = uniform(0, 2 * M_PI);
    const double r = std::sqrt(1 - y * y);
    d[0] = r * std::cos(a);
    d[1] = y;
    d[2] = r * std::sin(a);
  }

 private:
  std::mt19937 engine_;
};

// The flight area's radius and height, the sky's radius and the ground's plane and extent.
constexpr double kFlightRadius = 85;
constexpr double kHighestClimb = 9;
constexpr double kSkyRadius = 100;
constexpr double kGroundY = -1;
constexpr double kGroundLow = -100, kGroundHigh = 99;  // x; z runs from -101 to 98

// The helicopter somewhere in its flight area (or at the start), turned, its rotors turned; the
// lighting on or off, the light turned; the field of view from the zoom keys' range, now and
// then beyond it as a long take-off widens it.
void randomPose(Random& r, SceneView& v) {
  if (r.chance(0.3)) {
    v.move[0] = v.move[2] = 0;
  } else {
    const double radius = kFlightRadius * std::sqrt(r.uniform(0, 1));
    const double a = r.uniform(0, 2 * M_PI);
    v.move[0] = radius * std::cos(a);
    v.move[2] = radius * std::sin(a);
  }
  v.move[1] = r.chance(0.3) ? 0 : r.uniform(0, kHighestClimb);
  v.turn = r.uniform(-180, 180);
  v.rotorSpin = r.uniform(0, 360);
  v.lit = r.chance(0.5);
  v.lightTurn = r.chance(0.5) ? 0 : r.uniform(0, 360);
  v.fieldOfView = static_cast<GLfloat>(r.chance(0.1) ? r.uniform(160, 200) : r.uniform(19, 160));
}

void setEye(SceneView& v, double x, double y, double z) {
  v.eye[0] = x;
  v.eye[1] = y;
  v.eye[2] = z;
}

// Looking from the eye along d (scaled by `distance`).
void lookAlong(SceneView& v, const double d[3], double distance) {
  for (int k = 0; k < 3; k++) {
    v.ref[k] = static_cast<GLfloat>(v.eye[k] + distance * d[k]);
  }
}

void lookAtHelicopter(Random& r, SceneView& v, double jitter) {
  v.ref[0] = static_cast<GLfloat>(v.move[0] + r.uniform(-jitter, jitter));
  v.ref[1] = static_cast<GLfloat>(v.move[1] + r.uniform(-jitter, jitter));
  v.ref[2] = static_cast<GLfloat>(v.move[2] + r.uniform(-jitter, jitter));
}

// Anywhere inside the sky, a few views from under the ground among them.
void insideView(Random& r, SceneView& v) {
  double p[3];
  do {
    for (double& c : p) {
      c = r.uniform(-kSkyRadius, kSkyRadius);
    }
  } while (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] > 99 * 99 || p[1] < -10);
  setEye(v, p[0], p[1], p[2]);
  if (r.chance(0.4)) {
    lookAtHelicopter(r, v, 3);
  } else {
    double d[3];
    r.direction(d);
    lookAlong(v, d, r.uniform(1, 50));
  }
}

// Low over the ground, looking along it towards the horizon, where the sky meets the ground.
void lowView(Random& r, SceneView& v) {
  const double radius = 80 * std::sqrt(r.uniform(0, 1));
  const double a = r.uniform(0, 2 * M_PI);
  setEye(v, radius * std::cos(a), kGroundY + r.uniform(0.02, 2), radius * std::sin(a));
  const double b = r.uniform(0, 2 * M_PI);
  const double d[3] = {std::cos(b), r.uniform(-0.3, 0.05), std::sin(b)};
  lookAlong(v, d, 10);
}

// Low over one of the ground's four edges, just inside or beyond it, looking across the ground,
// along the edge or out.
void edgeView(Random& r, SceneView& v) {
  const int side = static_cast<int>(r.uniform(0, 4));
  const double along = r.uniform(kGroundLow, kGroundHigh);
  const double across = r.uniform(-4, 3);  // positive: beyond the edge
  const double y = kGroundY + r.uniform(0.05, 4);
  switch (side) {
    case 0:
      setEye(v, kGroundHigh + across, y, along);
      break;
    case 1:
      setEye(v, kGroundLow - across, y, along);
      break;
    case 2:
      setEye(v, along, y, 98 + across);
      break;
    default:
      setEye(v, along, y, -101 - across);
      break;
  }
  const double look = r.uniform(0, 1);
  if (look < 0.5) {
    v.ref[0] = static_cast<GLfloat>(r.uniform(-50, 50));
    v.ref[1] = static_cast<GLfloat>(kGroundY);
    v.ref[2] = static_cast<GLfloat>(r.uniform(-50, 50));
  } else {
    const double b = r.uniform(0, 2 * M_PI);
    const double d[3] = {std::cos(b), r.uniform(-0.4, 0.1), std::sin(b)};
    lookAlong(v, d, 10);
  }
}

// From high above, inside the sky, looking down at the ground or at the helicopter.
void aboveView(Random& r, SceneView& v) {
  double x, y, z;
  do {
    x = r.uniform(-kSkyRadius, kSkyRadius);
    y = r.uniform(20, 99);
    z = r.uniform(-kSkyRadius, kSkyRadius);
  } while (x * x + y * y + z * z > 99 * 99);
  setEye(v, x, y, z);
  if (r.chance(0.3)) {
    lookAtHelicopter(r, v, 2);
  } else {
    v.ref[0] = static_cast<GLfloat>(r.uniform(kGroundLow, kGroundHigh));
    v.ref[1] = static_cast<GLfloat>(kGroundY);
    v.ref[2] = static_cast<GLfloat>(r.uniform(-101, 98));
  }
}

// Close to the helicopter, looking at it.
void nearView(Random& r, SceneView& v) {
  double d[3];
  r.direction(d);
  const double distance = r.uniform(1.5, 15);
  setEye(v, v.move[0] + distance * d[0], v.move[1] + distance * d[1], v.move[2] + distance * d[2]);
  lookAtHelicopter(r, v, 1);
}

// Far from the sky's centre, where the sky's far side nears the far plane and the old order has
// to take over: mostly looking back towards the centre, some degrees off, so that the sky's far
// side lies on either side of that line.
void rimView(Random& r, SceneView& v) {
  double d[3];
  r.direction(d);
  const double distance = r.uniform(60, 99.5);
  setEye(v, distance * d[0], std::max(distance * d[1], kGroundY + 0.05), distance * d[2]);
  double look[3];
  r.direction(look);
  if (r.chance(0.7)) {
    const double off = r.uniform(0, 0.6);
    for (int k = 0; k < 3; k++) {
      look[k] = -v.eye[k] / distance + off * look[k];
    }
  }
  lookAlong(v, look, 10);
}

// The current attributes a frame starts from, as whatever was drawn before it left them: the
// colour, normal, texture coordinate and front material. The literal frame's sky shows that
// material when lit, and its main rotor's shaft the sky's own last texture coordinate; the fast
// frame must too. Half the views start from GL's defaults, as the program's first frame does.
struct StartState {
  bool own = false;
  GLfloat colour[4], normal[3], texCoord[4], ambient[4], diffuse[4];
  void set() const {
    if (!own) {
      return;
    }
    glColor4fv(colour);
    glNormal3fv(normal);
    glTexCoord4fv(texCoord);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  }
};

StartState randomStart(Random& r) {
  StartState s;
  s.own = r.chance(0.5);
  double n[3];
  r.direction(n);
  for (int k = 0; k < 3; k++) {
    s.colour[k] = static_cast<GLfloat>(r.uniform(0, 1));
    s.normal[k] = static_cast<GLfloat>(n[k]);
    s.ambient[k] = static_cast<GLfloat>(r.uniform(0, 1));
    s.diffuse[k] = static_cast<GLfloat>(r.uniform(0, 1));
  }
  s.colour[3] = s.ambient[3] = s.diffuse[3] = 1;
  // Not whole numbers: the textures repeat, so any whole texture coordinate shows the texel the
  // sky's last one, (0, 0), shows.
  s.texCoord[0] = static_cast<GLfloat>(r.uniform(0.1, 0.9));
  s.texCoord[1] = static_cast<GLfloat>(r.uniform(0.1, 0.9));
  s.texCoord[2] = 0;
  s.texCoord[3] = 1;
  return s;
}

struct ViewKind {
  const char* name;
  void (*place)(Random& r, SceneView& v);  // the camera, after randomPose
  std::uint32_t seed;
  // The share of fast frames that must have drawn the sky last, so that the kind tests the new
  // order at all.
  double leastSkyLastShare;
};

void PrintTo(const ViewKind& kind, std::ostream* os) {
  *os << kind.name;
}

const ViewKind kKinds[] = {
    {"inside", insideView, 1301, 0.5}, {"low", lowView, 1302, 0.5},   {"edge", edgeView, 1303, 0},
    {"above", aboveView, 1304, 0.5},   {"near", nearView, 1305, 0.5}, {"rim", rimView, 1306, 0.1},
};
constexpr int kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

class RandomViews : public FrameIdentity, public ::testing::WithParamInterface<ViewKind> {};

TEST_P(RandomViews, TwoFramesEachByteForByte) {
  const ViewKind& kind = GetParam();
  std::string error;
  const long total = randomViewCount(&error);
  ASSERT_GT(total, 0) << error;
  const long count = (total + kKindCount - 1) / kKindCount;
  Random r(kind.seed);
  Outcome outcome;
  for (long i = 0; i < count; i++) {
    SceneView v{};
    v.name = std::string(kind.name) + "_" + std::to_string(i);
    randomPose(r, v);
    kind.place(r, v);
    const StartState start = randomStart(r);
    compareView(v, outcome, [&start] { start.set(); });
  }
  expectAllIdentical(outcome, std::string(kind.name) + " views");
  EXPECT_GE(outcome.skyLastFrames, kind.leastSkyLastShare * outcome.fastFrames)
      << "too few frames drew the sky last to test that order";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandomViews, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<ViewKind>& test) {
                           return std::string(test.param.name);
                         });

// ---- GL states in which the order shows ---------------------------------------------------------

struct StateCase {
  const char* name;
  ExtraState set;
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

// Each makes a pixel depend on the order of the fragments drawn into it (or, for the alpha test,
// is one the sky keeps its place under all the same). Blending adds what passes the depth test;
// the stencil counts it and lets only the first two fragments of a pixel through.
// clang-format off
const StateCase kStates[] = {
    {"blend",           [] { glEnable(GL_BLEND); glBlendFunc(GL_ONE, GL_ONE); }},
    {"logic_op",        [] { glEnable(GL_COLOR_LOGIC_OP); glLogicOp(GL_XOR); }},
    {"stencil",         [] { glClearStencil(0); glClear(GL_STENCIL_BUFFER_BIT);
                             glEnable(GL_STENCIL_TEST); glStencilFunc(GL_GREATER, 2, 0xff);
                             glStencilOp(GL_KEEP, GL_KEEP, GL_INCR); }},
    {"alpha_test",      [] { glEnable(GL_ALPHA_TEST); glAlphaFunc(GL_GREATER, 0.5f); }},
    {"depth_lequal",    [] { glDepthFunc(GL_LEQUAL); }},
    {"depth_always",    [] { glDepthFunc(GL_ALWAYS); }},
    {"no_depth_writes", [] { glDepthMask(GL_FALSE); }},
};
// clang-format on

// Put back what the cases change, for the tests after them.
void undoStates() {
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_COPY);
  glDisable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDisable(GL_ALPHA_TEST);
  glAlphaFunc(GL_ALWAYS, 0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

class OtherStates : public FrameIdentity, public ::testing::WithParamInterface<StateCase> {
 protected:
  void TearDown() override {
    undoStates();
    FrameIdentity::TearDown();
  }
};

// The program's views near the helicopter and low over the ground: with the sky drawn last they
// would differ here in hundreds of pixels.
const char* const kStateViews[] = {"start", "lit", "flying_lit", "low"};

TEST_P(OtherStates, SkyStaysFirstAndTheFramesByteForByte) {
  const StateCase& c = GetParam();
  Outcome outcome;
  for (const testgl::ViewCase& view : testgl::kFixedViews) {
    if (std::find_if(std::begin(kStateViews), std::end(kStateViews), [&](const char* name) {
          return std::string(name) == view.name;
        }) == std::end(kStateViews)) {
      continue;
    }
    const std::vector<DrawnFrame> fast = compareView(testgl::sceneView(view), outcome, c.set);
    for (const DrawnFrame& frame : fast) {
      EXPECT_FALSE(frame.skyLast()) << view.name;
    }
    undoStates();
  }
  expectAllIdentical(outcome, std::string(c.name));
}

INSTANTIATE_TEST_SUITE_P(States, OtherStates, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<StateCase>& test) {
                           return std::string(test.param.name);
                         });

// Feedback reports primitives in the order they are sent: the whole frame's report must have the
// literal drawing's steps in its order, each step reporting the same polygons (the ground's in
// another order: it sends its squares by colour).
TEST_F(FrameIdentity, FeedbackReportsTheStepsInTheLiteralOrder) {
  for (const char* name : {"start", "lit"}) {
    SCOPED_TRACE(name);
    const testgl::ViewCase* view =
        std::find_if(std::begin(testgl::kFixedViews), std::end(testgl::kFixedViews),
                     [&](const testgl::ViewCase& v) { return std::string(v.name) == name; });
    std::vector<std::vector<std::vector<GLfloat>>> steps[2];
    std::vector<GLfloat> order[2];
    for (int path = 0; path < 2; path++) {
      testgl::setUpScene(testgl::sceneView(*view));
      DrawCache::shared().literal = path == 0;
      std::vector<testgl::FeedbackMark> marks;
      beginFrame();
      const std::vector<testgl::FeedbackPolygon> polygons = testgl::captureFeedback(
          [] {
            myWorld.drawObject(textures,
                               [](Step step) { glPassThrough(static_cast<GLfloat>(step)); });
          },
          1 << 24, &marks);
      DrawCache::shared().literal = false;
      ASSERT_FALSE(polygons.empty());
      std::size_t from = 0;
      for (const testgl::FeedbackMark& mark : marks) {
        std::vector<std::vector<GLfloat>> step;
        for (std::size_t p = from; p < mark.polygonsBefore; p++) {
          std::vector<GLfloat> values;
          for (const testgl::FeedbackVertex& q : polygons[p].vertices) {
            values.insert(values.end(), {q.x, q.y, q.z, q.r, q.g, q.b, q.a, q.s, q.t, q.p, q.q});
          }
          step.push_back(values);
        }
        if (static_cast<Step>(static_cast<int>(mark.value)) == Step::kGround) {
          std::sort(step.begin(), step.end());
        }
        steps[path].push_back(step);
        order[path].push_back(mark.value);
        from = mark.polygonsBefore;
      }
    }
    ASSERT_EQ(order[0], order[1]);
    EXPECT_EQ(static_cast<Step>(static_cast<int>(order[1].front())), Step::kSky);
    for (std::size_t s = 0; s < steps[0].size(); s++) {
      SCOPED_TRACE(stepName(static_cast<Step>(static_cast<int>(order[0][s]))));
      EXPECT_EQ(steps[0][s].size(), steps[1][s].size());
      EXPECT_TRUE(steps[0][s] == steps[1][s]);
    }
  }
}

}  // namespace
