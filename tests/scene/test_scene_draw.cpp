// Scene drawing: what World::drawObject sends (sky, ground, trees, light marker, seen through GL's
// feedback mode), the GL state it leaves for the next drawing, and the ground's pixels.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scene/CWorld.h"
#include "support/Feedback.h"
#include "support/GlState.h"
#include "support/GlTestWindow.h"

namespace {

struct Point {
  double x, y, z;
};

// A texture table of seven small textures, each its own solid colour, so that the scene can bind
// every entry it wants without the program's image files.
struct TextureTable {
  GLuint names[7] = {};
  TextureTable() {
    glGenTextures(7, names);
    for (int i = 0; i < 7; i++) {
      const unsigned char texel[3] = {static_cast<unsigned char>(30 * i), 200, 100};
      unsigned char image[4 * 4 * 3];
      for (int k = 0; k < 16; k++) {
        std::copy(texel, texel + 3, image + 3 * k);
      }
      glBindTexture(GL_TEXTURE_2D, names[i]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  ~TextureTable() { glDeleteTextures(7, names); }
};

// Looking straight down from high above, orthographic, with the whole scene inside the volume:
// nothing is clipped and window coordinates map back to the world exactly. Screen up is -z.
void topDownCamera(double halfWidth = 120, double centreX = 0, double centreZ = 0) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-halfWidth, halfWidth, -halfWidth, halfWidth, 1, 300);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(centreX, 150, centreZ, centreX, 0, centreZ, 0, 0, -1);
}

// Maps feedback polygons back to world coordinates with the matrices current now.
struct WorldPolygon {
  std::vector<Point> points;
  std::vector<testgl::FeedbackVertex> raw;
};

std::vector<WorldPolygon> toWorld(const std::vector<testgl::FeedbackPolygon>& polygons) {
  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::vector<WorldPolygon> out;
  for (const auto& polygon : polygons) {
    WorldPolygon w;
    for (const auto& v : polygon.vertices) {
      Point p{};
      gluUnProject(v.x, v.y, v.z, model, proj, viewport, &p.x, &p.y, &p.z);
      w.points.push_back(p);
      w.raw.push_back(v);
    }
    out.push_back(w);
  }
  return out;
}

bool allOnGround(const WorldPolygon& p) {
  return std::all_of(p.points.begin(), p.points.end(),
                     [](const Point& q) { return std::fabs(q.y + 1) < 1e-3; });
}

bool isSky(const WorldPolygon& p) {
  return !allOnGround(p) && std::all_of(p.points.begin(), p.points.end(), [](const Point& q) {
    return std::fabs(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z) - 100) < 0.01;
  });
}

bool isNear(const WorldPolygon& p, Point c, double radius) {
  return std::all_of(p.points.begin(), p.points.end(), [&](const Point& q) {
    const double dx = q.x - c.x, dy = q.y - c.y, dz = q.z - c.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < radius;
  });
}

// The six trees' base centres on the ground, as the scene places them.
const Point kTreeBases[6] = {{20, -1, 10}, {12, -1, 15},  {5, -1, 23},
                             {70, -1, 45}, {-58, -1, 45}, {-29, -1, -30}};

bool isTreeOf(const WorldPolygon& p, const Point& base) {
  if (allOnGround(p)) {
    return false;
  }
  return std::all_of(p.points.begin(), p.points.end(), [&](const Point& q) {
    const double dx = q.x - base.x, dz = q.z - base.z;
    return std::sqrt(dx * dx + dz * dz) < 2.001 && q.y > -1.001 && q.y < 3.001;
  });
}

class SceneDrawTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
  TextureTable textures;
  World world;
};

// ---- GL state left behind -------------------------------------------------------------------

TEST_F(SceneDrawTest, LeavesTexturingOffTreeTextureBoundAndLastSquaresColour) {
  gluLookAt(3.0, 3.5, 7.0, 0, 0, 0, 0, 1, 0);
  GLfloat before[16], after[16];
  GLint depthBefore = 0, depthAfter = 0;
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

  world.drawObject(textures.names);

  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), textures.names[6]);

  // Square (98, 98): even row, k = 3, (0.5, 1.1, 0.5). Mesa hands both back unclamped, green 1.1
  // included: the current colour as glColor3f set it, the material as glMaterialfv set it.
  GLfloat colour[4], ambient[4], diffuse[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  const float want[4] = {0.5f, 1.1f, 0.5f, 1};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(colour[i], want[i]) << "current colour " << i;
    EXPECT_FLOAT_EQ(ambient[i], want[i]) << "front ambient " << i;
    EXPECT_FLOAT_EQ(diffuse[i], want[i]) << "front diffuse " << i;
  }

  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(after[i], before[i]) << "modelview element " << i;
  }
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// ---- The light, only while lightsOn is exactly 1 ------------------------------------------------

TEST_F(SceneDrawTest, LightIsDrawnOnlyWhenLightsOnIsOne) {
  const struct {
    GLint lightsOn;
    bool drawn;
  } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  const Point marker{0, 40, 0};  // where a new world's light marker stands
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "lightsOn " << c.lightsOn);
    testgl::resetState();
    topDownCamera();
    // A value the light's draw would overwrite.
    const GLfloat sentinel[4] = {0.9f, 0.1f, 0.2f, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, sentinel);
    world.lightsOn = c.lightsOn;

    const auto polygons =
        toWorld(testgl::captureFeedback([&] { world.drawObject(textures.names); }));
    ASSERT_FALSE(polygons.empty());
    const auto markerPolygons = std::count_if(polygons.begin(), polygons.end(), [&](const auto& p) {
      return isNear(p, marker, 0.2 + 1e-3);
    });
    GLfloat ambient[4], colour[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    if (c.drawn) {
      EXPECT_GT(markerPolygons, 20);
      // Drawn last of all.
      EXPECT_TRUE(isNear(polygons.back(), marker, 0.2 + 1e-3));
      EXPECT_FLOAT_EQ(ambient[0], 0.3f);
      // The light's draw leaves white behind instead of the last square's colour.
      EXPECT_FLOAT_EQ(colour[1], 1.0f);
      EXPECT_FLOAT_EQ(colour[0], 1.0f);
    } else {
      EXPECT_EQ(markerPolygons, 0);
      EXPECT_FLOAT_EQ(ambient[0], 0.9f);
      EXPECT_FLOAT_EQ(colour[0], 0.5f);
    }
  }
}

// ---- The light's values reach the picture a frame late -----------------------------------------

// The program's start camera: its perspective and its eye at (3, 3.5, 7) looking at the origin.
void startCamera() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(50, 1.0, 1, 180);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(3.0, 3.5, 7.0, 0, 0, 0, 0, 1, 0);
}

// One frame as the program draws it under the start camera, read back.
testgl::Image startCameraFrame(World& world, GLuint* textures) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  startCamera();
  world.drawObject(textures);
  return testgl::readBack();
}

int pixelsDiffering(const testgl::Image& a, const testgl::Image& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    if (!std::equal(&a.rgb[i], &a.rgb[i] + 3, &b.rgb[i])) {
      n++;
    }
  }
  return n;
}

TEST_F(SceneDrawTest, LightValuesShowFromTheFrameAfterTheOneThatSendsThem) {
  // The light is drawn last, so every frame is lit with what GL_LIGHT0 held when it began: the
  // first frame after lighting is switched on with the light's values from before, the first
  // frame after a light value changes with the old value. Each differs from the steady lit frame
  // that follows. The marker stands outside this view, so only the lighting tells frames apart.
  startCamera();
  ASSERT_TRUE(testgl::captureFeedback([&] { world.myLight->draw(textures.names); }).empty())
      << "the marker must be outside the start camera's view";
  // GL_LIGHT0 as GL starts it, as in a program that has never drawn the light.
  glLoadIdentity();
  testgl::resetLight0();
  // The menu switches GL's lighting together with lightsOn; here GL's comes first, so that a
  // frame without the light shows the picture lit with the values from before.
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // Any frame leaves the material of the last ground square for the next frame's first drawing.
  startCameraFrame(world, textures.names);
  const testgl::Image earlierLight = startCameraFrame(world, textures.names);

  world.toggleLight();
  ASSERT_EQ(world.lightsOn, 1);
  const testgl::Image firstLit = startCameraFrame(world, textures.names);
  const testgl::Image lit = startCameraFrame(world, textures.names);
  const testgl::Image litAgain = startCameraFrame(world, textures.names);

  world.lightValueUpdate(2, 0.5f);  // B 0.3 -> 0.8: an ambient of 0.8 instead of 0.3
  const testgl::Image firstChanged = startCameraFrame(world, textures.names);
  const testgl::Image changed = startCameraFrame(world, textures.names);
  const testgl::Image changedAgain = startCameraFrame(world, textures.names);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);

  // Most of the window is ground or lit helicopter, and every lit pixel changes with the light.
  const int most = testgl::kWindowSize * testgl::kWindowSize / 4;
  EXPECT_EQ(pixelsDiffering(firstLit, earlierLight), 0)
      << "the first lit frame must show GL_LIGHT0's values from before";
  EXPECT_GT(pixelsDiffering(firstLit, lit), most)
      << "the first lit frame must differ from the steady lit frame";
  EXPECT_EQ(pixelsDiffering(lit, litAgain), 0) << "the lit frames after the first are steady";
  EXPECT_EQ(pixelsDiffering(firstChanged, litAgain), 0)
      << "the frame after a light value changes must show the old value";
  EXPECT_GT(pixelsDiffering(firstChanged, changed), most)
      << "the frame after a light value changes must differ from the next";
  EXPECT_EQ(pixelsDiffering(changed, changedAgain), 0) << "the changed light is steady";
  if (HasFailure()) {
    const std::pair<const char*, const testgl::Image*> frames[] = {
        {"earlier_light", &earlierLight}, {"first_lit", &firstLit}, {"lit", &lit},
        {"first_changed", &firstChanged}, {"changed", &changed},
    };
    for (const auto& [name, image] : frames) {
      std::printf("screenshot: %s\n",
                  testgl::savePng(*image, std::string("scene_light_") + name).c_str());
    }
  }
}

TEST_F(SceneDrawTest, MarkerIsDrawnOncePerLitFrameAndLast) {
  // Frame after frame, the polygons near the marker are exactly those of one marker on its own,
  // and they close the frame.
  topDownCamera();
  const Point marker{0, 40, 0};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const auto alone = toWorld(testgl::captureFeedback([&] { world.myLight->draw(textures.names); }));
  ASSERT_GT(alone.size(), 20u);
  world.lightsOn = 1;
  for (int frame = 0; frame < 3; frame++) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const auto polygons =
        toWorld(testgl::captureFeedback([&] { world.drawObject(textures.names); }));
    const auto nearMarker = std::count_if(polygons.begin(), polygons.end(), [&](const auto& p) {
      return isNear(p, marker, 0.2 + 1e-3);
    });
    EXPECT_EQ(static_cast<std::size_t>(nearMarker), alone.size());
    ASSERT_GE(polygons.size(), alone.size());
    const std::size_t tail = polygons.size() - alone.size();
    for (std::size_t k = 0; k < alone.size(); k++) {
      ASSERT_TRUE(isNear(polygons[tail + k], marker, 0.2 + 1e-3))
          << "polygon " << k << " of the frame's last " << alone.size();
    }
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
}

// ---- The ground ---------------------------------------------------------------------------------

struct SquareColour {
  GLint i, j;
  float r, g, b;  // as sent; feedback and pixels show it clamped to 0..1
};

// Named squares: both row kinds, negative i (C++'s remainder is negative there), negative odd j,
// and the far corners.
const SquareColour kSquares[] = {
    {0, 0, 0.2f, 0.8f, 0.2f},      {0, 1, 0.4f, 0.7f, 0.4f},    {1, 0, 0.3f, 0.9f, 0.3f},
    {-1, 0, 0.1f, 0.7f, 0.1f},     {-4, 0, -0.2f, 0.4f, -0.2f}, {-5, 0, 0.2f, 0.8f, 0.2f},
    {-1, 1, 0.3f, 0.6f, 0.3f},     {4, 2, 0.6f, 1.2f, 0.6f},    {2, -1, 0.6f, 0.9f, 0.6f},
    {98, -99, 0.6f, 0.9f, 0.6f},   {-98, 97, 0.2f, 0.5f, 0.2f}, {-100, -100, 0.2f, 0.8f, 0.2f},
    {-100, -99, 0.3f, 0.6f, 0.3f}, {98, 98, 0.5f, 1.1f, 0.5f},  {-99, 98, -0.2f, 0.4f, -0.2f},
    {94, 0, 0.6f, 1.2f, 0.6f},
};

float clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

// What feedback shows of one ground square. Mesa hands a GL_POLYGON back as triangles, so a
// square is collected from the pieces whose centre lies in it.
struct SquareSeen {
  double area = 0;
  int pieces = 0;
  std::vector<float> colour;
  bool sameColour = true;
};

// Cell (i, j) spans x i..i+1 and z j-1..j.
std::pair<int, int> cellOf(const WorldPolygon& p) {
  double cx = 0, cz = 0;
  for (const Point& q : p.points) {
    cx += q.x / p.points.size();
    cz += q.z / p.points.size();
  }
  return {static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cz)) + 1};
}

// Area of the polygon's outline in the xz plane.
double areaXz(const WorldPolygon& p) {
  double twice = 0;
  for (std::size_t v = 0; v < p.points.size(); v++) {
    const Point& a = p.points[v];
    const Point& b = p.points[(v + 1) % p.points.size()];
    twice += a.x * b.z - b.x * a.z;
  }
  return std::fabs(twice) / 2;
}

std::map<std::pair<int, int>, SquareSeen> squaresSeen(const std::vector<WorldPolygon>& polygons) {
  std::map<std::pair<int, int>, SquareSeen> squares;
  for (const auto& p : polygons) {
    const auto cell = cellOf(p);
    SquareSeen& seen = squares[cell];
    for (const Point& q : p.points) {
      // Every vertex is a corner of its cell, on the plane y = -1.
      EXPECT_NEAR(q.y, -1, 1e-3);
      const double dx = q.x - cell.first, dz = cell.second - q.z;
      EXPECT_TRUE((std::fabs(dx) < 1e-3 || std::fabs(dx - 1) < 1e-3) &&
                  (std::fabs(dz) < 1e-3 || std::fabs(dz - 1) < 1e-3))
          << "vertex " << q.x << ", " << q.z << " in square " << cell.first << ", " << cell.second;
    }
    const std::vector<float> colour = {p.raw[0].r, p.raw[0].g, p.raw[0].b};
    if (seen.pieces > 0 && colour != seen.colour) {
      seen.sameColour = false;
    }
    seen.colour = colour;
    seen.area += areaXz(p);
    seen.pieces++;
  }
  return squares;
}

TEST_F(SceneDrawTest, GroundIsOneUnitSquarePerCellWithItsColour) {
  topDownCamera();
  const auto polygons = toWorld(testgl::captureFeedback([&] { world.drawGround(textures.names); }));
  const auto squares = squaresSeen(polygons);

  // Every cell from -100 to 98 each way, so the ground covers x -100..99 and z -101..98.
  ASSERT_EQ(squares.size(), 199u * 199u);
  EXPECT_EQ(squares.begin()->first, std::make_pair(-100, -100));
  EXPECT_EQ(squares.rbegin()->first, std::make_pair(98, 98));
  for (const auto& [cell, seen] : squares) {
    ASSERT_NEAR(seen.area, 1.0, 1e-3) << "square " << cell.first << ", " << cell.second;
    ASSERT_TRUE(seen.sameColour) << "square " << cell.first << ", " << cell.second;
  }

  for (const SquareColour& s : kSquares) {
    SCOPED_TRACE(testing::Message() << "square " << s.i << ", " << s.j);
    const auto& c = squares.at({s.i, s.j}).colour;
    EXPECT_NEAR(c[0], clamp01(s.r), 1e-6);
    EXPECT_NEAR(c[1], clamp01(s.g), 1e-6);
    EXPECT_NEAR(c[2], clamp01(s.b), 1e-6);
  }

  // The colour depends on i and the parity of j only.
  for (int i = -100; i <= 98; i++) {
    for (int j = -98; j <= 98; j++) {
      ASSERT_EQ(squares.at({i, j}).colour, squares.at({i, j - 2}).colour)
          << "square " << i << ", " << j;
    }
  }
}

TEST_F(SceneDrawTest, SquareFacesUpAndIsCulledFromBelow) {
  topDownCamera(10);
  const auto fromAbove = toWorld(testgl::captureFeedback([&] { world.drawSquare(3, -2); }));
  const auto seen = squaresSeen(fromAbove);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.begin()->first, std::make_pair(3, -2));
  EXPECT_NEAR(seen.begin()->second.area, 1.0, 1e-3);

  glLoadIdentity();
  gluLookAt(0, -150, 0, 0, 0, 0, 0, 0, -1);
  const auto fromBelow = testgl::captureFeedback([&] { world.drawSquare(3, -2); });
  EXPECT_TRUE(fromBelow.empty());
}

TEST_F(SceneDrawTest, GroundPixelsShowTheColoursClamped) {
  // Zoomed in on the squares round the origin; the ground alone, so nothing covers it.
  topDownCamera(8);
  world.drawGround(textures.names);
  const testgl::Image image = testgl::readBack();
  bool ok = true;
  for (const SquareColour& s : kSquares) {
    if (std::abs(s.i) > 6 || std::abs(s.j) > 6) {
      continue;
    }
    const testgl::WindowPoint w = testgl::project(s.i + 0.5, -1, s.j - 0.5);
    const unsigned char* px = image.at(static_cast<int>(w.x), static_cast<int>(w.y));
    const float want[3] = {clamp01(s.r), clamp01(s.g), clamp01(s.b)};
    for (int k = 0; k < 3; k++) {
      const bool same = std::abs(px[k] - want[k] * 255.0f) <= 1.0f;
      ok = ok && same;
      EXPECT_TRUE(same) << "square " << s.i << ", " << s.j << " channel " << k << ": " << int(px[k])
                        << " for " << want[k];
    }
  }
  if (!ok) {
    std::printf("screenshot: %s\n", testgl::savePng(image, "scene_ground_top").c_str());
  }
}

TEST_F(SceneDrawTest, LitGroundUsesEachSquaresMaterial) {
  // Lighting on with no light enabled: a square shows the light model's ambient (0.2) times its
  // own material, so each square must set its material, not only the last one.
  topDownCamera();
  glEnable(GL_LIGHTING);
  const auto polygons = toWorld(testgl::captureFeedback([&] { world.drawGround(textures.names); }));
  glDisable(GL_LIGHTING);
  const auto squares = squaresSeen(polygons);
  ASSERT_EQ(squares.size(), 199u * 199u);
  for (const SquareColour& s : kSquares) {
    SCOPED_TRACE(testing::Message() << "square " << s.i << ", " << s.j);
    const auto& c = squares.at({s.i, s.j}).colour;
    EXPECT_NEAR(c[0], clamp01(0.2f * s.r), 1e-5);
    EXPECT_NEAR(c[1], clamp01(0.2f * s.g), 1e-5);
    EXPECT_NEAR(c[2], clamp01(0.2f * s.b), 1e-5);
  }
}

// ---- Sky and trees ------------------------------------------------------------------------------

TEST_F(SceneDrawTest, SkyIsTexturedSphereOfRadius100AboutZSeenFromInside) {
  topDownCamera();
  glColor3f(0.3f, 0.2f, 0.1f);  // the scene sets its own white first
  const auto polygons = toWorld(testgl::captureFeedback([&] { world.drawObject(textures.names); }));
  std::vector<const WorldPolygon*> sky;
  for (const auto& p : polygons) {
    if (isSky(p)) {
      sky.push_back(&p);
    }
  }
  // From above, outside, only the inside of the lower half faces the viewer: a sphere turned
  // outwards would show its upper half instead.
  ASSERT_GT(sky.size(), 50u);
  double lowest = 0;
  float sMin = 1e9f, sMax = -1e9f, tMin = 1e9f, tMax = -1e9f;
  for (const WorldPolygon* p : sky) {
    double centreY = 0;
    for (std::size_t v = 0; v < p->points.size(); v++) {
      const Point& q = p->points[v];
      centreY += q.y / p->points.size();
      // 10 stacks along the z axis: every vertex lies on one of 11 rings of constant z.
      bool onRing = false;
      for (int k = 0; k <= 10; k++) {
        onRing = onRing || std::fabs(q.z - 100 * std::cos(k * M_PI / 10)) < 0.01;
      }
      EXPECT_TRUE(onRing) << "sky vertex at z " << q.z;
      const auto& raw = p->raw[v];
      sMin = std::min(sMin, raw.s);
      sMax = std::max(sMax, raw.s);
      tMin = std::min(tMin, raw.t);
      tMax = std::max(tMax, raw.t);
      // Drawn in white, which leaves the texture as it is.
      EXPECT_EQ(raw.r, 1.0f);
      EXPECT_EQ(raw.g, 1.0f);
      EXPECT_EQ(raw.b, 1.0f);
    }
    EXPECT_LT(centreY, 1.0);
    lowest = std::min(lowest, centreY);
  }
  EXPECT_LT(lowest, -90.0);
  // Texture coordinates are generated over the sphere.
  EXPECT_GT(sMax - sMin, 0.4f);
  EXPECT_GT(tMax - tMin, 0.8f);
}

TEST_F(SceneDrawTest, SixUprightTexturedConesInTheLastSquaresColour) {
  topDownCamera();
  const auto polygons = toWorld(testgl::captureFeedback([&] { world.drawObject(textures.names); }));
  for (const Point& base : kTreeBases) {
    SCOPED_TRACE(testing::Message() << "tree at " << base.x << ", " << base.z);
    double top = -10, bottom = 10, widest = 0, radiusAtTop = 10;
    float tMin = 1e9f, tMax = -1e9f;
    int count = 0;
    for (const auto& p : polygons) {
      if (!isTreeOf(p, base)) {
        continue;
      }
      count++;
      for (std::size_t v = 0; v < p.points.size(); v++) {
        const Point& q = p.points[v];
        const double r = std::hypot(q.x - base.x, q.z - base.z);
        top = std::max(top, q.y);
        bottom = std::min(bottom, q.y);
        widest = std::max(widest, r);
        if (q.y > 2.999) {
          radiusAtTop = std::min(radiusAtTop, r);
        }
        // The trees set no colour: square (98, 98)'s (0.5, 1.1, 0.5), clamped.
        EXPECT_NEAR(p.raw[v].r, 0.5f, 1e-6);
        EXPECT_NEAR(p.raw[v].g, 1.0f, 1e-6);
        EXPECT_NEAR(p.raw[v].b, 0.5f, 1e-6);
        tMin = std::min(tMin, p.raw[v].t);
        tMax = std::max(tMax, p.raw[v].t);
      }
    }
    // 18 slices by 10 stacks, all facing up and out, so all seen from above.
    EXPECT_GE(count, 180);
    EXPECT_NEAR(bottom, -1, 1e-3);
    EXPECT_NEAR(top, 3, 1e-3);
    EXPECT_NEAR(widest, 2, 1e-3);
    EXPECT_NEAR(radiusAtTop, 0.01, 1e-3);
    EXPECT_NEAR(tMin, 0, 1e-6);
    EXPECT_NEAR(tMax, 1, 1e-6);
  }
}

// Which texture table entry shows where: every entry is its own solid colour here.
TEST_F(SceneDrawTest, SkyShowsEntryFourAndTreesEntrySixModulatedByTheLastSquare) {
  struct View {
    const char* name;
    Point eye, centre, up;
    Point probe;        // a point of the surface to look at
    float modulate[3];  // the colour the surface is drawn in
    int entry;
  };
  // Looking straight up from inside the sky, which fills the view; and at tree 1 from 6 units in
  // front of it: the probe lies on its near side, at y = 0.5 where the radius is 1.254.
  const View views[] = {
      {"sky", {0, 50, 0}, {0, 100, 0}, {0, 0, -1}, {0, 99, 0}, {1, 1, 1}, 4},
      {"tree", {20, 1, 16}, {20, 1, 10}, {0, 1, 0}, {20, 0.5, 11.2}, {0.5f, 1, 0.5f}, 6},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    testgl::resetState();
    glMatrixMode(GL_PROJECTION);
    gluPerspective(50, 1, 1, 180);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(v.eye.x, v.eye.y, v.eye.z, v.centre.x, v.centre.y, v.centre.z, v.up.x, v.up.y,
              v.up.z);
    world.drawObject(textures.names);
    const testgl::Image image = testgl::readBack();
    const testgl::WindowPoint w = testgl::project(v.probe.x, v.probe.y, v.probe.z);
    const unsigned char* px = image.at(static_cast<int>(w.x), static_cast<int>(w.y));
    const unsigned char texel[3] = {static_cast<unsigned char>(30 * v.entry), 200, 100};
    bool ok = true;
    for (int k = 0; k < 3; k++) {
      const float want = texel[k] * v.modulate[k];
      ok = ok && std::fabs(px[k] - want) <= 2;
      EXPECT_NEAR(px[k], want, 2) << "channel " << k;
    }
    if (!ok) {
      std::printf("screenshot: %s\n",
                  testgl::savePng(image, std::string("scene_texture_") + v.name).c_str());
    }
  }
}

}  // namespace
