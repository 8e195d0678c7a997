// The program's fast frame against its literal call-by-call drawing in windows of other sizes than
// the default 600 x 600: full HD (1920 x 1080, what the f key gives on a common screen), a wide
// shape and a tall one, their sides odd so that no half of the viewport is a whole number of
// pixels. The window is resized and the program's own reshape sets the viewport and the picture's
// proportions, as the f key or a window manager's resize does; the ground's pixel-centre test,
// the sky's far-plane test and the hand-overs then work with that viewport and that projection.
//
// At each size the fixed views and random views from fixed seeds (inside the sky, low over the
// ground towards the horizon, over its edges, from above, near the helicopter, near the sky's
// rim) are each drawn twice each way, from the same start, the fast frames with the hand-overs on
// and off: after each frame the colour, depth and stencil buffers and the GL state must be those
// of the literal frame, byte for byte. So must the frames of the program's own way, through the
// trial of both ways its first frames make. A mismatch names the view and leaves its pictures
// (literal, fast, difference) in the test output folder.
//
// The random views are a tenth of HOVERDRIFT_RANDOM_VIEWS at each size (the build sets 1,000,
// fewer under the sanitizers; the environment variable of that name overrides it).
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/platform/window.h"
#include "app/project_main.h"
#include "core/CDrawCache.h"
#include "core/CHandOverTrial.h"
#include "support/FrameIdentity.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"
#include "support/SceneViews.h"

#ifndef HOVERDRIFT_RANDOM_VIEWS
#define HOVERDRIFT_RANDOM_VIEWS 1000
#endif

namespace {

using testgl::SceneView;

struct WindowSize {
  const char* name;
  int width, height;
  std::uint32_t seed;  // of its random views, apart from the 600 x 600 test's
};

void PrintTo(const WindowSize& size, std::ostream* os) {
  *os << size.name << " " << size.width << "x" << size.height;
}

const WindowSize kSizes[] = {
    {"full_hd", 1920, 1080, 2701},
    {"wide", 1279, 311, 2702},
    {"tall", 317, 1013, 2703},
};

constexpr int kFramesPerView = 2;
constexpr int kPicturesKept = 3;
// The random views at each size are this share of HOVERDRIFT_RANDOM_VIEWS.
constexpr long kRandomViewsShare = 10;
constexpr long kMostRandomViews = 100000;

long randomViewsPerSize() {
  long total = HOVERDRIFT_RANDOM_VIEWS;
  const char* text = std::getenv("HOVERDRIFT_RANDOM_VIEWS");
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    total = (*end == '\0' && n >= 1 && n <= kMostRandomViews) ? n : -1;
  }
  return total < 1 ? -1 : std::max(1L, total / kRandomViewsShare);
}

// ---- The window at a size -----------------------------------------------------------------------

// Resizes the test window and waits until X has given it the size; then the program's reshape, as
// GLUT calls it. False, with `why`, if the window or its GL buffers did not take the size.
bool resizeTo(int width, int height, std::string* why) {
  glutReshapeWindow(width, height);
  const bool sized = testgl::pumpUntil(
      [&] { return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height; },
      std::chrono::seconds(5));
  if (!sized) {
    *why = "the window is " + std::to_string(glutGet(GLUT_WINDOW_WIDTH)) + "x" +
           std::to_string(glutGet(GLUT_WINDOW_HEIGHT)) + ", not " + std::to_string(width) + "x" +
           std::to_string(height);
    return false;
  }
  reshape(width, height);
  // Mesa's software driver takes the window's new size for its buffers at the next swap, as the
  // program's next frame gives it. Then, cleared, the far corner must read back as the clear
  // colour: outside a smaller buffer glReadPixels leaves the memory as it was.
  glutSwapBuffers();
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);
  GLubyte corner[4] = {7, 7, 7, 7};
  glReadBuffer(GL_BACK);
  glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  if (corner[0] != 255 || corner[1] != 0 || corner[2] != 0) {
    *why = "the back buffer does not reach the window's far corner";
    return false;
  }
  return true;
}

// ---- Drawing a view both ways -------------------------------------------------------------------

struct DrawnFrame {
  testgl::FrameBuffers buffers;
  std::vector<testgl::GlStateEntry> state;
};

using ExtraState = std::function<void()>;

// The view's frames as display draws them (without the swap), from the view's own start, at the
// window's size: the program's reshape is applied after setUpScene, which sets the 600 x 600
// viewport of the other tests.
std::vector<DrawnFrame> drawView(const SceneView& v, const WindowSize& size, bool literal,
                                 DrawCache::HandOvers handOvers, const ExtraState& extra) {
  testgl::setUpScene(v);
  reshape(size.width, size.height);
  if (extra) {
    extra();
  }
  DrawCache::shared().literal = literal;
  DrawCache::shared().handOvers = handOvers;
  std::vector<DrawnFrame> frames(kFramesPerView);
  for (DrawnFrame& frame : frames) {
    beginFrame();
    myWorld.drawObject(textures);
    frame.buffers = testgl::readFrame(size.width, size.height);
    frame.state = testgl::captureGlState();
  }
  DrawCache::shared().literal = false;
  DrawCache::shared().handOvers = DrawCache::HandOvers::kAuto;
  return frames;
}

struct Outcome {
  int views = 0, differing = 0, picturesKept = 0;
  std::vector<std::string> reports;
};

const struct {
  const char* name;
  DrawCache::HandOvers way;
} kHandOverWays[] = {{"hand-overs on", DrawCache::HandOvers::kOn},
                     {"hand-overs off", DrawCache::HandOvers::kOff}};

void compareView(const SceneView& v, const WindowSize& size, Outcome& outcome,
                 const ExtraState& extra = nullptr) {
  const std::vector<DrawnFrame> literal =
      drawView(v, size, true, DrawCache::HandOvers::kAuto, extra);
  std::ostringstream report;
  for (const auto& handOver : kHandOverWays) {
    const std::vector<DrawnFrame> fast = drawView(v, size, false, handOver.way, extra);
    for (int f = 0; f < kFramesPerView; f++) {
      const testgl::PixelDifferences pixels =
          testgl::comparePixels(literal[f].buffers, fast[f].buffers);
      const std::string state = testgl::stateDifferences(literal[f].state, fast[f].state);
      if (!pixels.any() && state.empty()) {
        continue;
      }
      report << "  frame " << f + 1 << ", " << handOver.name << ": " << pixels.colour
             << " pixels differ in colour, " << pixels.depth << " in depth, " << pixels.stencil
             << " in stencil\n";
      if (!state.empty()) {
        report << "  state (literal -> fast):\n" << state;
      }
      if (pixels.any() && outcome.picturesKept < kPicturesKept) {
        report << "  pictures:\n  "
               << testgl::saveComparison(
                      literal[f].buffers, fast[f].buffers,
                      std::string("frame_identity_") + size.name + "_" + v.name + "_frame" +
                          std::to_string(f + 1) +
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
}

void expectAllIdentical(const Outcome& outcome, const std::string& what) {
  std::printf("%s: %d of %d views identical\n", what.c_str(), outcome.views - outcome.differing,
              outcome.views);
  std::string listed;
  for (std::size_t i = 0; i < outcome.reports.size() && i < 20; i++) {
    listed += outcome.reports[i];
  }
  EXPECT_EQ(outcome.differing, 0) << outcome.differing << " of " << outcome.views
                                  << " views differ (up to 20 listed):\n"
                                  << listed;
}

// ---- Random views -------------------------------------------------------------------------------

// The same on every platform: the standard fixes mt19937's output, not its distributions'.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(engine_() >> 8) / 16777216.0;
  }
  bool chance(double p) { return uniform(0, 1) < p; }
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

void randomPose(Random& r, SceneView& v) {
  if (!r.chance(0.3)) {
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

void lookAlong(SceneView& v, const double d[3], double distance) {
  for (int k = 0; k < 3; k++) {
    v.ref[k] = static_cast<GLfloat>(v.eye[k] + distance * d[k]);
  }
}

void lookAtHelicopter(Random& r, SceneView& v, double jitter) {
  for (int k = 0; k < 3; k++) {
    v.ref[k] = static_cast<GLfloat>(v.move[k] + r.uniform(-jitter, jitter));
  }
}

void insideView(Random& r, SceneView& v) {
  double p[3];
  do {
    for (double& c : p) {
      c = r.uniform(-kSkyRadius, kSkyRadius);
    }
  } while (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] > 99 * 99 || p[1] < -10);
  setEye(v, p[0], p[1], p[2]);
  double d[3];
  r.direction(d);
  lookAlong(v, d, r.uniform(1, 50));
}

void lowView(Random& r, SceneView& v) {
  const double radius = 80 * std::sqrt(r.uniform(0, 1));
  const double a = r.uniform(0, 2 * M_PI);
  setEye(v, radius * std::cos(a), kGroundY + r.uniform(0.02, 2), radius * std::sin(a));
  const double b = r.uniform(0, 2 * M_PI);
  const double d[3] = {std::cos(b), r.uniform(-0.3, 0.05), std::sin(b)};
  lookAlong(v, d, 10);
}

void edgeView(Random& r, SceneView& v) {
  const bool alongX = r.chance(0.5);
  const double along = r.uniform(kGroundLow, kGroundHigh);
  const double across =
      r.chance(0.5) ? kGroundHigh + r.uniform(-4, 3) : kGroundLow - r.uniform(-4, 3);
  const double y = kGroundY + r.uniform(0.05, 4);
  if (alongX) {
    setEye(v, along, y, across);
  } else {
    setEye(v, across, y, along);
  }
  const double b = r.uniform(0, 2 * M_PI);
  const double d[3] = {std::cos(b), r.uniform(-0.4, 0.1), std::sin(b)};
  lookAlong(v, d, 10);
}

void aboveView(Random& r, SceneView& v) {
  double x, y, z;
  do {
    x = r.uniform(-kSkyRadius, kSkyRadius);
    y = r.uniform(20, 99);
    z = r.uniform(-kSkyRadius, kSkyRadius);
  } while (x * x + y * y + z * z > 99 * 99);
  setEye(v, x, y, z);
  v.ref[0] = static_cast<GLfloat>(r.uniform(kGroundLow, kGroundHigh));
  v.ref[1] = static_cast<GLfloat>(kGroundY);
  v.ref[2] = static_cast<GLfloat>(r.uniform(-101, 98));
}

void nearView(Random& r, SceneView& v) {
  double d[3];
  r.direction(d);
  const double distance = r.uniform(1.5, 15);
  setEye(v, v.move[0] + distance * d[0], v.move[1] + distance * d[1], v.move[2] + distance * d[2]);
  lookAtHelicopter(r, v, 1);
}

// Far from the sky's centre, looking back towards it, where the sky's far side nears the far plane.
void rimView(Random& r, SceneView& v) {
  double d[3];
  r.direction(d);
  const double distance = r.uniform(60, 99.5);
  setEye(v, distance * d[0], std::max(distance * d[1], kGroundY + 0.05), distance * d[2]);
  double look[3];
  r.direction(look);
  const double off = r.uniform(0, 0.6);
  for (int k = 0; k < 3; k++) {
    look[k] = -v.eye[k] / distance + off * look[k];
  }
  lookAlong(v, look, 10);
}

// The current attributes a frame starts from, as whatever was drawn before it left them; half
// the views start from GL's defaults, as the program's first frame does.
ExtraState randomStart(Random& r) {
  if (!r.chance(0.5)) {
    return nullptr;
  }
  struct Start {
    GLfloat colour[4], normal[3], texCoord[4], ambient[4], diffuse[4];
  } s{};
  double n[3];
  r.direction(n);
  for (int k = 0; k < 3; k++) {
    s.colour[k] = static_cast<GLfloat>(r.uniform(0, 1));
    s.normal[k] = static_cast<GLfloat>(n[k]);
    s.ambient[k] = static_cast<GLfloat>(r.uniform(0, 1));
    s.diffuse[k] = static_cast<GLfloat>(r.uniform(0, 1));
  }
  s.colour[3] = s.ambient[3] = s.diffuse[3] = 1;
  // Not whole numbers: the textures repeat, and a whole one shows the sky's own last texel.
  s.texCoord[0] = static_cast<GLfloat>(r.uniform(0.1, 0.9));
  s.texCoord[1] = static_cast<GLfloat>(r.uniform(0.1, 0.9));
  s.texCoord[3] = 1;
  return [s] {
    glColor4fv(s.colour);
    glNormal3fv(s.normal);
    glTexCoord4fv(s.texCoord);
    glMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse);
  };
}

const struct {
  const char* name;
  void (*place)(Random& r, SceneView& v);
} kKinds[] = {{"inside", insideView}, {"low", lowView},   {"edge", edgeView},
              {"above", aboveView},   {"near", nearView}, {"rim", rimView}};
constexpr int kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

// ---- The tests ----------------------------------------------------------------------------------

// One window with a stencil buffer, as the identity test at 600 x 600 has, resized for each size
// and given back its 600 x 600 (viewport and proportions too) after each test.
class FrameIdentityAtSize : public ::testing::TestWithParam<WindowSize> {
 protected:
  static void SetUpTestSuite() {
    static bool prepared = false;
    if (!prepared) {
      testgl::reopenWindow(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH | GLUT_STENCIL);
      init();  // the program's GL settings and its seven textures, from ./texture/
      // A first fast frame compiles the lists and learns the sky's last texture coordinate.
      testgl::setUpScene(testgl::sceneView(testgl::kFixedViews[0]));
      beginFrame();
      myWorld.drawObject(textures);
      glFinish();
      prepared = true;
    }
  }
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(resizeTo(GetParam().width, GetParam().height, &why)) << why;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    ASSERT_EQ(viewport[2], GetParam().width);
    ASSERT_EQ(viewport[3], GetParam().height);
    ASSERT_EQ(windowAspect, static_cast<GLdouble>(GetParam().width) / GetParam().height);
  }
  void TearDown() override {
    std::string why;
    EXPECT_TRUE(resizeTo(testgl::kWindowSize, testgl::kWindowSize, &why)) << why;
    DrawCache::shared().literal = false;
    DrawCache::shared().handOvers = DrawCache::HandOvers::kAuto;
    testgl::setUpScene(testgl::sceneView(testgl::kFixedViews[0]));
  }
};

TEST_P(FrameIdentityAtSize, FixedViewsTwoFramesEachByteForByte) {
  Outcome outcome;
  for (const testgl::ViewCase& view : testgl::kFixedViews) {
    compareView(testgl::sceneView(view), GetParam(), outcome);
  }
  expectAllIdentical(outcome, std::string(GetParam().name) + " fixed views");
}

TEST_P(FrameIdentityAtSize, RandomViewsTwoFramesEachByteForByte) {
  const long count = randomViewsPerSize();
  ASSERT_GT(count, 0) << "HOVERDRIFT_RANDOM_VIEWS must be a whole number from 1 to "
                      << kMostRandomViews;
  Random r(GetParam().seed);
  Outcome outcome;
  for (long i = 0; i < count; i++) {
    const auto& kind = kKinds[i % kKindCount];
    SceneView v{};
    v.name = std::string(kind.name) + "_" + std::to_string(i / kKindCount);
    randomPose(r, v);
    kind.place(r, v);
    compareView(v, GetParam(), outcome, randomStart(r));
  }
  expectAllIdentical(outcome, std::string(GetParam().name) + " random views");
}

// The program's own way, through the trial of its first frames (HandOverTrial), which draws
// them with hand-overs and without in blocks and waits for each frame's end: every frame of it,
// and the frames after it, the literal frame's pixels and state. From the second frame on the
// literal drawing repeats itself: each frame starts from what the one before left.
TEST_P(FrameIdentityAtSize, TheProgramsOwnWayThroughItsTrial) {
  const SceneView v = testgl::sceneView(testgl::kFixedViews[1]);  // lit: the most state carried
  const std::vector<DrawnFrame> literal =
      drawView(v, GetParam(), true, DrawCache::HandOvers::kAuto, nullptr);
  // The trial runs with llvmpipe on a few threads (HandOverRule::worthTrying): the choice is made
  // again as if it had two, whatever this machine's processors gave it (its threads stay as they
  // are, which only the frames' times see).
  const char* threads = std::getenv("LP_NUM_THREADS");
  const std::string oldThreads = threads != nullptr ? threads : "";
  setenv("LP_NUM_THREADS", "2", 1);
  DrawCache::shared().chooseHandOversAgain();
  testgl::setUpScene(v);
  reshape(GetParam().width, GetParam().height);
  int differing = 0;
  for (int f = 0; f < HandOverTrial::kFrames + 2; f++) {
    beginFrame();
    myWorld.drawObject(textures);
    const testgl::FrameBuffers buffers = testgl::readFrame(GetParam().width, GetParam().height);
    const DrawnFrame& same = literal[std::min(f, kFramesPerView - 1)];
    const testgl::PixelDifferences pixels = testgl::comparePixels(same.buffers, buffers);
    const std::string state = testgl::stateDifferences(same.state, testgl::captureGlState());
    if (pixels.any() || !state.empty()) {
      ADD_FAILURE() << "frame " << f + 1 << ": " << pixels.colour << " pixels differ in colour, "
                    << pixels.depth << " in depth\n"
                    << state;
      if (differing++ == 0 && pixels.any()) {
        std::printf("%s\n", testgl::saveComparison(
                                same.buffers, buffers,
                                std::string("frame_identity_") + GetParam().name + "_trial")
                                .c_str());
      }
    }
  }
  std::printf("the program's way: %s\n", DrawCache::shared().handOverChoice().c_str());
  EXPECT_EQ(DrawCache::shared().handOverChoice().find("trying"), std::string::npos)
      << "the trial did not end";
  if (threads != nullptr) {
    setenv("LP_NUM_THREADS", oldThreads.c_str(), 1);
  } else {
    unsetenv("LP_NUM_THREADS");
  }
  DrawCache::shared().chooseHandOversAgain();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameIdentityAtSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<WindowSize>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
