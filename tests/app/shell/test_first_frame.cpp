// The real program's frame: init() with the textures the build makes in <build>/texture/, then
// display(), read back from the front buffer after its swap. Checks the ground's exact colours
// where the start camera puts the squares, a textured sky, the helicopter at the origin, and the
// light's marker only while lighting is on.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/project_main.h"
#include "support/Feedback.h"
#include "support/GlTestWindow.h"

namespace {

struct Point {
  double x, y, z;
};

// The camera globals as the program starts with them.
void startCamera() {
  xeye = 3.0;
  yeye = 3.5;
  zeye = 7.0;
  xref = yref = zref = 0;
  Vx = 0;
  Vy = 1;
  Vz = 0;
  vangle = 50;
  dnear = 1;
  dfar = 180;
}

// Loads GL with the projection and camera of the globals as they are now, independently of
// display(), for projecting world points into the window.
void loadCamera() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(vangle, 1.0, dnear, dfar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(xeye, yeye, zeye, xref, yref, zref, Vx, Vy, Vz);
}

struct Pixel {
  int x, y;
};

Pixel pixelOf(Point p) {
  loadCamera();
  const testgl::WindowPoint w = testgl::project(p.x, p.y, p.z);
  return {static_cast<int>(std::floor(w.x)), static_cast<int>(std::floor(w.y))};
}

// One frame of the program as the user sees it. display() swaps; Mesa's software driver keeps
// the finished frame in the back buffer after the swap, and reading the front buffer of a window
// under Xvfb gives black, so the frame is read from the back.
testgl::Image programFrame() {
  display();
  return testgl::readBack(GL_BACK);
}

// Where the ray through the centre of pixel (x, y) meets the ground plane y = -1, if it does.
bool groundBehind(int x, int y, Point* hit) {
  loadCamera();
  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  Point a{}, b{};
  gluUnProject(x + 0.5, y + 0.5, 0, model, proj, viewport, &a.x, &a.y, &a.z);
  gluUnProject(x + 0.5, y + 0.5, 1, model, proj, viewport, &b.x, &b.y, &b.z);
  const Point d{b.x - a.x, b.y - a.y, b.z - a.z};
  if (d.y >= 0) {
    return false;
  }
  const double t = (-1 - a.y) / d.y;
  *hit = {a.x + t * d.x, -1, a.z + t * d.z};
  return true;
}

// The ground shade of square (i, j) as it shows on screen: even rows k = i % 5 from 0.2 / 0.8,
// odd rows k = i % 3 from 0.4 / 0.7, in steps of 0.1, clamped to 0..1 by GL.
std::vector<int> shownGroundColour(int i, int j) {
  const bool even = j % 2 == 0;
  const int k = i % (even ? 5 : 3);
  const double base[3] = {even ? 0.2 : 0.4, even ? 0.8 : 0.7, even ? 0.2 : 0.4};
  std::vector<int> rgb;
  for (double c : base) {
    const double v = std::min(1.0, std::max(0.0, c + 0.1 * k));
    rgb.push_back(static_cast<int>(std::lround(v * 255)));
  }
  return rgb;
}

bool near(const unsigned char* px, const std::vector<int>& rgb, int tol) {
  for (int k = 0; k < 3; k++) {
    if (std::abs(px[k] - rgb[k]) > tol) {
      return false;
    }
  }
  return true;
}

// Pixels the helicopter covers under the current globals: it alone, drawn the same way, on a
// magenta background, grown by `grow` pixels so that its antialiased-free edges keep clear.
std::vector<bool> helicopterMask(int grow) {
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);
  loadCamera();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  myWorld.myHelicopter->draw(textures);
  const testgl::Image image = testgl::readBack(GL_BACK);
  const int n = image.width;
  std::vector<bool> covered(static_cast<std::size_t>(n) * n, false);
  for (int y = 0; y < n; y++) {
    for (int x = 0; x < n; x++) {
      const unsigned char* px = image.at(x, y);
      if (px[0] == 255 && px[1] == 0 && px[2] == 255) {
        continue;
      }
      for (int dy = -grow; dy <= grow; dy++) {
        for (int dx = -grow; dx <= grow; dx++) {
          const int gx = x + dx, gy = y + dy;
          if (gx >= 0 && gy >= 0 && gx < n && gy < n) {
            covered[static_cast<std::size_t>(gy) * n + gx] = true;
          }
        }
      }
    }
  }
  return covered;
}

bool inWindow(Pixel p) {
  return p.x >= 0 && p.y >= 0 && p.x < testgl::kWindowSize && p.y < testgl::kWindowSize;
}

class FirstFrameTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    testgl::resetState();
    // ctest runs in the build folder, where the build draws texture/*.bmp; a missing or broken
    // file ends the program (and this test) here.
    init();
  }

  void SetUp() override {
    startCamera();
    myWorld.lightsOn = 0;
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
  }
};

TEST_F(FirstFrameTest, TexturesAreLoaded) {
  std::set<GLuint> names(textures, textures + 7);
  EXPECT_EQ(names.size(), 7u);
  EXPECT_EQ(names.count(0), 0u);
}

TEST_F(FirstFrameTest, GroundSquaresShowTheirExactColours) {
  const std::vector<bool> covered = helicopterMask(3);
  const testgl::Image frame = programFrame();
  const std::string shot = testgl::savePng(frame, "first_frame");

  // Each shade as GL shows it, on the squares round the origin that carry it: (-4, 0) is
  // (-0.2, 0.4, -0.2), clamped to (0, 0.4, 0). The helicopter hides some squares; the others of
  // the same shade (same i, j two rows on; or i five (three for odd j) columns on, same sign)
  // stand in for them.
  struct Shade {
    const char* name;
    int rgb[3];
    std::vector<std::pair<int, int>> squares;
  };
  const Shade shades[] = {
      {"square 0, 0", {51, 204, 51}, {{0, 0}, {0, 2}, {0, -2}, {0, 4}, {0, -4}, {-5, 0}, {-5, -2}}},
      {"square 1, 0", {77, 230, 77}, {{1, 0}, {1, 2}, {1, -2}, {6, 0}}},
      {"square 0, 1", {102, 179, 102}, {{0, 1}, {0, 3}, {0, -1}, {3, 1}, {3, 3}}},
      {"square -1, 0", {26, 179, 26}, {{-1, 0}, {-1, 2}, {-1, -2}, {-6, 0}, {-6, 2}}},
      {"square -4, 0", {0, 102, 0}, {{-4, 0}, {-4, 2}, {-4, -2}}},
  };
  for (const Shade& shade : shades) {
    SCOPED_TRACE(shade.name);
    int seen = 0;
    for (const auto& [i, j] : shade.squares) {
      // A 4 x 4 grid of points inside the square, clear of its edges; those the helicopter
      // hides are skipped.
      for (int a = 0; a < 4; a++) {
        for (int b = 0; b < 4; b++) {
          const Point p{i + 0.2 + 0.2 * a, -1, j - 0.8 + 0.2 * b};
          const Pixel px = pixelOf(p);
          if (!inWindow(px) ||
              covered[static_cast<std::size_t>(px.y) * testgl::kWindowSize + px.x]) {
            continue;
          }
          seen++;
          const unsigned char* c = frame.at(px.x, px.y);
          EXPECT_TRUE(near(c, {shade.rgb[0], shade.rgb[1], shade.rgb[2]}, 1))
              << "square " << i << ", " << j << " at pixel " << px.x << ", " << px.y << " is "
              << int(c[0]) << ", " << int(c[1]) << ", " << int(c[2]) << "; frame: " << shot;
        }
      }
    }
    EXPECT_GT(seen, 8) << "the helicopter hides the shade; frame: " << shot;
  }
}

TEST_F(FirstFrameTest, HelicopterStandsAtTheOrigin) {
  const testgl::Image frame = programFrame();
  const Pixel origin = pixelOf({0, 0, 0});
  ASSERT_TRUE(inWindow(origin));
  // Round the origin the picture is not the ground that lies behind it there.
  for (int dy = -2; dy <= 2; dy++) {
    for (int dx = -2; dx <= 2; dx++) {
      const int x = origin.x + dx, y = origin.y + dy;
      Point hit{};
      ASSERT_TRUE(groundBehind(x, y, &hit));
      const int i = static_cast<int>(std::floor(hit.x));
      const int j = static_cast<int>(std::floor(hit.z)) + 1;
      EXPECT_FALSE(near(frame.at(x, y), shownGroundColour(i, j), 6))
          << "pixel " << x << ", " << y << " shows ground square " << i << ", " << j
          << "; frame: " << testgl::savePng(frame, "first_frame_helicopter");
    }
  }
}

TEST_F(FirstFrameTest, SkyIsTextured) {
  const testgl::Image frame = programFrame();
  // Trees' boxes, to keep out of the sample.
  std::vector<std::pair<Pixel, Pixel>> treeBoxes;
  const Point trees[6] = {{20, 0, 10}, {12, 0, 15},  {5, 0, 23},
                          {70, 0, 45}, {-58, 0, 45}, {-29, 0, -30}};
  for (const Point& t : trees) {
    Pixel lo{100000, 100000}, hi{-100000, -100000};
    for (int corner = 0; corner < 8; corner++) {
      const Pixel p = pixelOf({t.x + ((corner & 1) ? 2.5 : -2.5), (corner & 2) ? 3.5 : -1.5,
                               t.z + ((corner & 4) ? 2.5 : -2.5)});
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    treeBoxes.push_back({{lo.x - 4, lo.y - 4}, {hi.x + 4, hi.y + 4}});
  }
  // Sky pixels: rays that do not meet the ground within 150 of the origin, far beyond the
  // ground's edge and the sky's radius of 100.
  std::set<std::tuple<int, int, int>> colours;
  int count = 0;
  for (int y = 0; y < testgl::kWindowSize; y += 2) {
    for (int x = 0; x < testgl::kWindowSize; x += 2) {
      Point hit{};
      if (groundBehind(x, y, &hit) && std::hypot(hit.x, hit.z) < 150) {
        continue;
      }
      const bool onTree = std::any_of(treeBoxes.begin(), treeBoxes.end(), [&](const auto& box) {
        return x >= box.first.x && x <= box.second.x && y >= box.first.y && y <= box.second.y;
      });
      if (onTree) {
        continue;
      }
      const unsigned char* c = frame.at(x, y);
      colours.insert({c[0], c[1], c[2]});
      count++;
    }
  }
  const std::string shot = testgl::savePng(frame, "first_frame_sky");
  // At the start the sky shows only in a band along the top of the picture.
  ASSERT_GT(count, 300) << "frame: " << shot;
  // Untextured, the white sky would be one flat colour; the clear colour would be black.
  EXPECT_GT(colours.size(), 20u) << "frame: " << shot;
  EXPECT_EQ(colours.count({0, 0, 0}), 0u) << "frame: " << shot;
}

// The marker is found as the difference between a frame with lightsOn 1 and the next frame with
// lightsOn 0: GL_LIGHT0 keeps the values the first one set, so only the marker differs.
struct MarkerSeen {
  int differing = 0;  // pixels that differ
  int outside = 0;    // of them, outside the marker's projected disc
  bool centreDiffers = false;
  double radius = 0;  // projected radius in pixels
};

MarkerSeen markerDifference(Point marker, const char* name) {
  // As the menu's lights entry does it.
  myWorld.toggleLight();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  programFrame();  // the first lit frame sets GL_LIGHT0 for the next ones
  const testgl::Image on = programFrame();
  myWorld.toggleLight();
  const testgl::Image off = programFrame();
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);

  const Pixel centre = pixelOf(marker);
  // A point 0.2 from the centre across the line of sight gives the projected radius.
  const Point toEye{xeye - marker.x, yeye - marker.y, zeye - marker.z};
  Point across{toEye.z, 0, -toEye.x};
  const double len = std::hypot(across.x, across.z);
  const Pixel edge =
      pixelOf({marker.x + 0.2 * across.x / len, marker.y, marker.z + 0.2 * across.z / len});
  MarkerSeen seen;
  seen.radius = std::hypot(edge.x - centre.x, edge.y - centre.y);
  for (int y = 0; y < on.height; y++) {
    for (int x = 0; x < on.width; x++) {
      if (std::equal(on.at(x, y), on.at(x, y) + 3, off.at(x, y))) {
        continue;
      }
      seen.differing++;
      if (std::hypot(x - centre.x, y - centre.y) > seen.radius + 3) {
        seen.outside++;
      }
    }
  }
  seen.centreDiffers = !std::equal(on.at(centre.x, centre.y), on.at(centre.x, centre.y) + 3,
                                   off.at(centre.x, centre.y));
  const std::string a = testgl::savePng(on, std::string(name) + "_lights_on");
  const std::string b = testgl::savePng(off, std::string(name) + "_lights_off");
  std::printf("marker frames: %s, %s\n", a.c_str(), b.c_str());
  return seen;
}

TEST_F(FirstFrameTest, LightMarkerShowsOnlyWhileLightsAreOn) {
  // After start the marker stands 40 above the origin: look at it from beside.
  xeye = 2;
  yeye = 39;
  zeye = 6;
  xref = 0;
  yref = 40;
  zref = 0;
  const MarkerSeen atStart = markerDifference({0, 40, 0}, "marker_start");
  EXPECT_TRUE(atStart.centreDiffers);
  EXPECT_GT(atStart.radius, 10);
  EXPECT_GT(atStart.differing, 0.5 * M_PI * atStart.radius * atStart.radius);
  EXPECT_EQ(atStart.outside, 0);

  // After a reset it stands beside the helicopter, seen from the eye the menu's Reset sets.
  myWorld.resetWorld();
  startCamera();
  yeye = 3.0;
  const MarkerSeen afterReset = markerDifference({2.5, 2.5, 2.5}, "marker_reset");
  EXPECT_TRUE(afterReset.centreDiffers);
  EXPECT_GT(afterReset.differing, 0.5 * M_PI * afterReset.radius * afterReset.radius);
  EXPECT_EQ(afterReset.outside, 0);
}

}  // namespace
