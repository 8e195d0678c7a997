// Helicopter assembly: where the constructor puts the rotors, that spinning leaves them in place,
// the drawing order and the colour the body inherits, the GL state left behind, and pictures of
// the whole aircraft with pixel checks that each part stands where it belongs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/texturetable.h"
#include "model/CHelicopter.h"
#include "model_gl.h"
#include "scene/auxdib.h"

namespace {

using modeltest::Vec3;

constexpr double kFloat = 1e-6;  // float precision of the single-precision rotation

class HelicopterTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
  modeltest::TextureTable textures;
};

void expectColumn(const Matrix& m, int col, Vec3 v, double tol, const char* what) {
  EXPECT_NEAR(m.mat[0][col], v.x, tol) << what << " column " << col;
  EXPECT_NEAR(m.mat[1][col], v.y, tol) << what << " column " << col;
  EXPECT_NEAR(m.mat[2][col], v.z, tol) << what << " column " << col;
}

TEST_F(HelicopterTest, ConstructionPlacesTheRotorsOnTheBody) {
  Helicopter h;
  struct Pose {
    const char* what;
    const Shape& shape;
    Vec3 x, y, z, position;
    double s;
  };
  // The tail rotor is turned 90 degrees about z: its own x points down, its hub axis (own y) to
  // the aircraft's left.
  const Pose poses[] = {
      {"helicopter", h, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 1.0},
      {"body", *h.base, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 1.0},
      {"main rotor", *h.mainRotor, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, -1}, 0.5},
      {"tail rotor", *h.tailRotor, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0.15, -0.4, -7.1}, 0.2},
  };
  for (const Pose& pose : poses) {
    expectColumn(pose.shape.MC, 0, pose.x, kFloat, pose.what);
    expectColumn(pose.shape.MC, 1, pose.y, kFloat, pose.what);
    expectColumn(pose.shape.MC, 2, pose.z, kFloat, pose.what);
    expectColumn(pose.shape.MC, 3, pose.position, 1e-12, pose.what);
    EXPECT_DOUBLE_EQ(pose.shape.s, pose.s) << pose.what;
  }
}

TEST_F(HelicopterTest, SpinningLeavesTheRotorsOnTheirHubs) {
  Helicopter h;
  // As the world spins them: each about its hub axis, given in the helicopter's coordinates.
  for (int i = 0; i < 5000; i++) {
    const double angle = 3.0 + 0.41 * (i % 13);
    h.mainRotor->rotate_mc(0, 1, 0, angle);
    h.tailRotor->rotate_mc(1, 0, 0, angle);
  }
  expectColumn(h.mainRotor->MC, 3, {0, 1, -1}, 1e-12, "main rotor");
  expectColumn(h.tailRotor->MC, 3, {0.15, -0.4, -7.1}, 1e-12, "tail rotor");
  expectColumn(h.mainRotor->MC, 1, {0, 1, 0}, kFloat, "main rotor hub axis");
  expectColumn(h.tailRotor->MC, 1, {1, 0, 0}, kFloat, "tail rotor hub axis");
  EXPECT_DOUBLE_EQ(h.mainRotor->s, 0.5);
  EXPECT_DOUBLE_EQ(h.tailRotor->s, 0.2);
}

TEST_F(HelicopterTest, DrawsMainRotorFirstTailRotorLastAndTheBodyInTheRotorsColour) {
  Helicopter h;
  modeltest::orthoView(10, {3, 4, 10}, {0, 0, -2}, {0, 1, 0});
  glDisable(GL_CULL_FACE);
  glColor3f(1, 0, 0);
  const auto polygons = testgl::captureFeedback([&] { h.draw(textures.names); });
  ASSERT_FALSE(polygons.empty());
  // Nothing in the caller's colour: the body is drawn after the main rotor, in its colour.
  for (const auto& polygon : polygons) {
    for (const auto& v : polygon.vertices) {
      const bool mcolor1 = std::abs(v.r - 0.3f) < 1e-5f && std::abs(v.g - 0.2f) < 1e-5f &&
                           std::abs(v.b - 0.3f) < 1e-5f;
      const bool mcolor2 = std::abs(v.r - 0.4f) < 1e-5f && std::abs(v.g - 0.5f) < 1e-5f &&
                           std::abs(v.b - 0.5f) < 1e-5f;
      ASSERT_TRUE(mcolor1 || mcolor2)
          << "a polygon in (" << v.r << ", " << v.g << ", " << v.b << ")";
    }
  }
  // The first polygon is the main rotor's shaft: radius 0.1 about the vertical line through
  // (0, 1, -1), from height 1 to 1.4.
  for (const Vec3& p : modeltest::objectCorners(polygons.front())) {
    EXPECT_NEAR(std::hypot(p.x, p.z + 1), 0.1, 1e-4);
    EXPECT_GE(p.y, 1 - 1e-4);
    EXPECT_LE(p.y, 1.4 + 1e-4);
  }
  // The last is the tail rotor's +z end plate, centred at 8.72 rotor units from the hub along its
  // own z, which is the helicopter's z: (0.15 + 0.2 * 0.8, -0.4, -7.1 + 0.2 * 8.72).
  for (const Vec3& p : modeltest::objectCorners(polygons.back())) {
    EXPECT_LT(modeltest::distance(p, {0.31, -0.4, -7.1 + 0.2 * 8.72}), 0.06);
  }
}

TEST_F(HelicopterTest, LeavesTexturingOffEntryOneBoundAndTheBladeColour) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, textures.names[6]);
  glColor3f(1, 0, 0);
  glTranslatef(1, 2, 3);
  glPushMatrix();
  Helicopter h;
  h.translate(2, 3, 4);
  h.rotate_mc(0, 1, 0, 30);
  const modeltest::MatrixState before = modeltest::matrixState();
  h.draw(textures.names);
  modeltest::expectMatrixStateUnchanged(before, modeltest::matrixState(), "Helicopter::draw");
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(modeltest::boundTexture(), static_cast<GLint>(textures.names[1]));
  GLfloat colour[4];
  modeltest::currentColour(colour);
  EXPECT_FLOAT_EQ(colour[0], 0.4f);
  EXPECT_FLOAT_EQ(colour[1], 0.5f);
  EXPECT_FLOAT_EQ(colour[2], 0.5f);
  glPopMatrix();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// --- Pictures -------------------------------------------------------------------------------

struct View {
  const char* name;
  Vec3 eye, centre, up;
};
const View kSide{"side", {20, 0.5, -2.5}, {0, 0.5, -2.5}, {0, 1, 0}};
const View kFront{"front", {0, 0.5, 20}, {0, 0.5, 0}, {0, 1, 0}};
const View kTop{"top", {0, 20, -2}, {0, 0, -2}, {0, 0, 1}};
const View kThreeQuarter{"three_quarter", {12, 8, 12}, {0, 0, -2.5}, {0, 1, 0}};

testgl::Image render(Helicopter& h, GLuint* texture, const View& view) {
  testgl::resetState();
  modeltest::perspectiveView(40, 1, 100, view.eye, view.centre, view.up);
  h.draw(texture);
  return testgl::readBack();
}

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Steel, camouflage and glass from the program's own texture folder when the build made it;
// otherwise simple stand-ins drawn here.
void loadPictureTextures(modeltest::TextureTable& table) {
  const char* binary = std::getenv("HOVERDRIFT_BINARY_DIR");
  for (const TextureFile& s : {kTextureFiles[kSteelTexture], kTextureFiles[kCamouflageTexture],
                               kTextureFiles[kGlassTexture]}) {
    const std::string path = std::string(binary != nullptr ? binary : ".") + "/texture/" + s.file;
    AUX_RGBImageRec* image = fileExists(path) ? auxDIBImageLoadA(path.c_str()) : nullptr;
    if (image != nullptr) {
      table.load(s.slot, image->sizeX, image->sizeY, image->data);
      dibFree(image);
      continue;
    }
    constexpr int n = 64;
    std::vector<unsigned char> rgb(3 * n * n);
    for (int y = 0; y < n; y++) {
      for (int x = 0; x < n; x++) {
        unsigned char* p = &rgb[3 * (y * n + x)];
        if (s.slot == kSteelTexture) {  // brushed grey
          const int v = 170 + static_cast<int>(40 * std::sin(x * 0.7 + y * 0.05));
          p[0] = p[1] = p[2] = static_cast<unsigned char>(v);
        } else if (s.slot == kCamouflageTexture) {  // green and brown blotches
          const double b = std::sin(x * 0.3) + std::sin(y * 0.23 + x * 0.1);
          p[0] = b > 0.5 ? 140 : 90;
          p[1] = b > 0.5 ? 110 : 150;
          p[2] = b > 0.5 ? 60 : 70;
        } else {  // pale blue panes in a dark frame
          const bool frame = x % 32 < 3 || y % 32 < 3;
          p[0] = frame ? 40 : 170;
          p[1] = frame ? 40 : 220;
          p[2] = frame ? 50 : 255;
        }
      }
    }
    table.load(s.slot, n, n, rgb.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(HelicopterTest, PicturesFromFourSides) {
  Helicopter h;
  modeltest::TextureTable pictureTextures;
  loadPictureTextures(pictureTextures);
  for (const View* view : {&kSide, &kFront, &kTop, &kThreeQuarter}) {
    const testgl::Image image = render(h, pictureTextures.names, *view);
    const std::string path = testgl::savePng(image, std::string("helicopter_") + view->name);
    int lit = 0;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
      lit += (image.rgb[i] | image.rgb[i + 1] | image.rgb[i + 2]) != 0;
    }
    // The aircraft fills a good part of every view.
    EXPECT_GT(lit, 5000) << view->name << ": " << path;
  }
}

TEST_F(HelicopterTest, EveryPartStandsWhereItBelongs) {
  // White textures, so every surface shows the rotor colours and only the background is black.
  Helicopter h;
  struct Probe {
    const View* view;
    const char* what;
    Vec3 point;  // helicopter coordinates
    bool covered;
  };
  const Probe probes[] = {
      // From the left side.
      {&kSide, "tail boom", {0, -0.4, -5}, true},
      {&kSide, "clear air above the tail boom", {0, 0.3, -5}, false},
      {&kSide, "fin", {0, 0.3, -7.45}, true},
      {&kSide, "main rotor blade over the nose", {0, 1.4, 1.5}, true},
      {&kSide, "gap between canopy and blade", {0, 1.25, 1.5}, false},
      {&kSide, "clear air above the blade", {0, 1.6, 1.5}, false},
      {&kSide, "tail rotor blade below the boom", {0.31, -1.0, -7.1}, true},
      {&kSide, "clear air behind the tail", {0, -0.4, -9.5}, false},
      // From the front.
      {&kFront, "left tip pod", {2.7, 0, -0.8}, true},
      {&kFront, "right tip pod", {-2.7, 0, -0.8}, true},
      {&kFront, "left wing", {1.8, 0, -1}, true},
      {&kFront, "right wing", {-1.8, 0, -1}, true},
      {&kFront, "clear air beyond the left pod", {3.2, 0, -0.8}, false},
      {&kFront, "clear air above the left wing", {2.0, 0.4, -1}, false},
      // From above.
      {&kTop, "main rotor +x blade", {3.5, 1.4, -1}, true},
      {&kTop, "main rotor -x blade", {-3.5, 1.4, -1}, true},
      {&kTop, "main rotor +z blade", {0, 1.4, 2.5}, true},
      {&kTop, "main rotor -z blade", {0, 1.4, -4.5}, true},
      {&kTop, "clear air between the blades", {3.5, 1.4, 1.5}, false},
      {&kTop, "tail boom beyond the blade", {0, -0.4, -6}, true},
  };
  const View* views[] = {&kSide, &kFront, &kTop};
  for (const View* view : views) {
    const testgl::Image image = render(h, textures.names, *view);
    const std::string path = testgl::savePng(image, std::string("helicopter_white_") + view->name);
    for (const Probe& probe : probes) {
      if (probe.view != view) {
        continue;
      }
      const testgl::WindowPoint w = testgl::project(probe.point.x, probe.point.y, probe.point.z);
      const unsigned char* px = image.at(static_cast<int>(w.x), static_cast<int>(w.y));
      const bool covered = (px[0] | px[1] | px[2]) != 0;
      EXPECT_EQ(covered, probe.covered)
          << view->name << " view, " << probe.what << " at pixel (" << int(w.x) << ", " << int(w.y)
          << "): (" << int(px[0]) << ", " << int(px[1]) << ", " << int(px[2]) << "); picture "
          << path;
    }
  }
}

}  // namespace
