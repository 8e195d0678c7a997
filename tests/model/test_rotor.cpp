// Rotor: the cap fan, where each of the twenty pieces lies and which way the caps face, the
// rotor's overall reach for the sizes the helicopter uses, its colours lit and unlit, and the GL
// state it leaves for the body drawn after it.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/CPiece.h"
#include "model/CRotor.h"
#include "model_gl.h"

namespace {

using modeltest::Vec3;

constexpr double kTol = 1e-4;  // object units, after the round trip through window coordinates

class RotorTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
  void TearDown() override {
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1};  // GL's default, which resetState keeps
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  }
  modeltest::TextureTable textures;
};

const Piece& piece(const char* name) {
  for (const Piece& p : Rotor::kPieces) {
    if (std::strcmp(p.name, name) == 0) {
      return p;
    }
  }
  ADD_FAILURE() << "no rotor piece " << name;
  return Rotor::kPieces[0];
}

// Signed area of a triangle in window coordinates: positive when counter-clockwise on screen.
double windowArea(const testgl::FeedbackPolygon& t) {
  const auto& a = t.vertices[0];
  const auto& b = t.vertices[1];
  const auto& c = t.vertices[2];
  return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

TEST_F(RotorTest, CapFanRimStepsFiveRadiansAndWindsCounterClockwiseFromPlusX) {
  modeltest::orthoView(0.3, {1, 0, 0}, {0, 0, 0}, {0, 1, 0});
  glDisable(GL_CULL_FACE);
  const auto triangles = testgl::captureFeedback(drawCapFan);
  ASSERT_EQ(triangles.size(), 71u);
  for (std::size_t i = 0; i < triangles.size(); i++) {
    EXPECT_GT(windowArea(triangles[i]), 0) << "triangle " << i << " is not counter-clockwise";
    const auto corners = modeltest::objectCorners(triangles[i]);
    EXPECT_TRUE(modeltest::contains(corners, {0, 0, 0}, kTol))
        << "triangle " << i << " misses the centre";
    for (int k = 0; k < 3; k++) {
      const bool centre = modeltest::distance(corners[k], {0, 0, 0}) < kTol;
      EXPECT_FLOAT_EQ(triangles[i].vertices[k].s, 0);
      EXPECT_FLOAT_EQ(triangles[i].vertices[k].t, centre ? 0 : 1);
    }
  }
  // The rim's first, second and third corners make the first two triangles; the last corner
  // (angle 355) closes the last one.
  const double approx = 1e-3;  // the values are given to four decimals
  const auto first = modeltest::objectCorners(triangles[0]);
  EXPECT_TRUE(modeltest::contains(first, {0, 0, 0.2}, approx));
  EXPECT_TRUE(modeltest::contains(first, {0, -0.1918, 0.0567}, approx));
  EXPECT_TRUE(
      modeltest::contains(modeltest::objectCorners(triangles[1]), {0, -0.1088, -0.1678}, approx));
  EXPECT_TRUE(
      modeltest::contains(modeltest::objectCorners(triangles[70]), {0, -0.000006, -0.2}, approx));

  // With back faces culled only the +x side shows the fan.
  glEnable(GL_CULL_FACE);
  EXPECT_EQ(testgl::captureFeedback(drawCapFan).size(), 71u);
  modeltest::orthoView(0.3, {-1, 0, 0}, {0, 0, 0}, {0, 1, 0});
  EXPECT_EQ(testgl::captureFeedback(drawCapFan).size(), 0u);
}

TEST_F(RotorTest, EveryCapFacesOutOfTheEndItClosesAndHasItsSize) {
  struct Cap {
    const char* name;
    Vec3 centre;
    Vec3 facing;
    double halfUp;      // along y, times s if sizedByS
    double halfAcross;  // along the horizontal axis in the disc's plane
    bool sizedByS;
  };
  // End caps close the connector bars and face away from the hub; root caps close the blades'
  // inner ends and face the hub.
  const Cap caps[] = {
      {"l end cap", {1.3, 0.8, 0}, {1, 0, 0}, 0.2, 0.2, false},
      {"l root cap", {1.3, 0.8, 0}, {-1, 0, 0}, 0.18, 0.54, true},
      {"r end cap", {-1.3, 0.8, 0}, {-1, 0, 0}, 0.2, 0.2, false},
      {"r root cap", {-1.3, 0.8, 0}, {1, 0, 0}, 0.18, 0.54, true},
      {"b end cap", {0, 0.8, -1.3}, {0, 0, -1}, 0.2, 0.2, false},
      {"b root cap", {0, 0.8, -1.3}, {0, 0, 1}, 0.18, 0.54, true},
      {"f end cap", {0, 0.8, 1.3}, {0, 0, 1}, 0.2, 0.2, false},
      {"f root cap", {0, 0.8, 1.3}, {0, 0, -1}, 0.18, 0.54, true},
  };
  for (const double s : {0.5, 0.2}) {
    for (const Cap& cap : caps) {
      SCOPED_TRACE(testing::Message() << cap.name << ", s " << s);
      const Piece& p = piece(cap.name);
      const Vec3 front{cap.centre.x + cap.facing.x, cap.centre.y, cap.centre.z + cap.facing.z};
      const Vec3 back{cap.centre.x - cap.facing.x, cap.centre.y, cap.centre.z - cap.facing.z};
      modeltest::orthoView(1, front, cap.centre, {0, 1, 0});
      const auto triangles = testgl::captureFeedback([&] { drawPiece(p, s); });
      ASSERT_EQ(triangles.size(), 71u) << "seen from the side it should face";

      const modeltest::Box box = modeltest::objectBounds(triangles);
      const double k = cap.sizedByS ? s : 1.0;
      const double up = cap.halfUp * k;
      const double across = cap.halfAcross * k;
      const bool acrossIsZ = cap.facing.x != 0;
      const double lo = acrossIsZ ? box.min.z - cap.centre.z : box.min.x - cap.centre.x;
      const double hi = acrossIsZ ? box.max.z - cap.centre.z : box.max.x - cap.centre.x;
      const double depth = acrossIsZ ? box.max.x - box.min.x : box.max.z - box.min.z;
      EXPECT_LT(depth, kTol) << "not flat in its plane";
      EXPECT_NEAR(acrossIsZ ? box.min.x : box.min.z, acrossIsZ ? cap.centre.x : cap.centre.z, kTol);
      // The overlapping triangles reach at least 0.191 / 0.2 of the radius in every direction.
      EXPECT_LE(box.max.y - cap.centre.y, up + kTol);
      EXPECT_GE(box.max.y - cap.centre.y, 0.955 * up);
      EXPECT_GE(cap.centre.y - box.min.y, 0.955 * up);
      EXPECT_LE(hi, across + kTol);
      EXPECT_GE(hi, 0.955 * across);
      EXPECT_GE(-lo, 0.955 * across);

      modeltest::orthoView(1, back, cap.centre, {0, 1, 0});
      EXPECT_EQ(testgl::captureFeedback([&] { drawPiece(p, s); }).size(), 0u) << "seen from behind";
    }
  }
}

TEST_F(RotorTest, QuadricPiecesLieWhereTheSheetSays) {
  struct Extent {
    const char* name;
    Vec3 min, max;  // in rotor units; entries with a factor S are multiplied by s below
    Vec3 minS, maxS;
    double tol;
  };
  // From the sheet's result column: centre +- half-axes, or a tube from one end to the other.
  // The hub cap has 18 slices, so its tessellation falls short of the half-axis along x.
  const Extent extents[] = {
      {"base", {-0.2, 0, -0.2}, {0.2, 0.8, 0.2}, {}, {}, kTol},
      {"sphere", {-0.9, 0.44, -0.45}, {0.9, 1.16, 0.45}, {}, {}, 0.02},
      {"connect1", {-0.2, 0.6, -1.3}, {0.2, 1.0, 1.3}, {}, {}, kTol},
      {"connect2", {-1.3, 0.6, -0.2}, {1.3, 1.0, 0.2}, {}, {}, kTol},
      {"lrotor", {1.3, 0.8, 0}, {1.3, 0.8, 0}, {0, -0.18, -0.6}, {15, 0.18, 0.6}, kTol},
      {"lcap", {8.72, 0.8, 0}, {8.72, 0.8, 0}, {-0.15, -0.15, -1.35}, {0.15, 0.15, 1.35}, kTol},
      {"rrotor", {-1.3, 0.8, 0}, {-1.3, 0.8, 0}, {-15, -0.18, -0.6}, {0, 0.18, 0.6}, kTol},
      {"rcap", {-8.72, 0.8, 0}, {-8.72, 0.8, 0}, {-0.15, -0.15, -1.35}, {0.15, 0.15, 1.35}, kTol},
      {"brotor", {0, 0.8, -1.3}, {0, 0.8, -1.3}, {-0.6, -0.18, -15}, {0.6, 0.18, 0}, kTol},
      {"bcap", {0, 0.8, -8.72}, {0, 0.8, -8.72}, {-1.35, -0.15, -0.15}, {1.35, 0.15, 0.15}, kTol},
      {"frotor", {0, 0.8, 1.3}, {0, 0.8, 1.3}, {-0.6, -0.18, 0}, {0.6, 0.18, 15}, kTol},
      {"fcap", {0, 0.8, 8.72}, {0, 0.8, 8.72}, {-1.35, -0.15, -0.15}, {1.35, 0.15, 0.15}, kTol},
  };
  for (const double s : {0.5, 0.2}) {
    for (const Extent& e : extents) {
      SCOPED_TRACE(testing::Message() << e.name << ", s " << s);
      modeltest::orthoView(12, {3, 4, 10}, {0, 0, 0}, {0, 1, 0});
      glDisable(GL_CULL_FACE);
      const auto polygons = testgl::captureFeedback([&] { drawPiece(piece(e.name), s); });
      ASSERT_FALSE(polygons.empty());
      const modeltest::Box box = modeltest::objectBounds(polygons);
      EXPECT_NEAR(box.min.x, e.min.x + s * e.minS.x, e.tol);
      EXPECT_NEAR(box.min.y, e.min.y + s * e.minS.y, e.tol);
      EXPECT_NEAR(box.min.z, e.min.z + s * e.minS.z, e.tol);
      EXPECT_NEAR(box.max.x, e.max.x + s * e.maxS.x, e.tol);
      EXPECT_NEAR(box.max.y, e.max.y + s * e.maxS.y, e.tol);
      EXPECT_NEAR(box.max.z, e.max.z + s * e.maxS.z, e.tol);
    }
  }
}

TEST_F(RotorTest, ReachScalesWithTheRotorsOwnSizeAndItsBlades) {
  // Blades end at 1.3 + 15 s; end plates stay centred at 8.72 and reach 0.15 s beyond it; the
  // hub runs from the foot (0) to the cap's top (1.16). All in rotor units, then times s.
  for (const double s : {0.5, 0.2, 1.0}) {
    SCOPED_TRACE(testing::Message() << "s " << s);
    Rotor rotor;
    rotor.scale_change(s - 1.0);
    modeltest::orthoView(20, {3, 4, 10}, {0, 0, 0}, {0, 1, 0});
    glDisable(GL_CULL_FACE);
    const modeltest::Box box =
        modeltest::objectBounds(testgl::captureFeedback([&] { rotor.draw(textures.names); }));
    const double reach = s * std::max(1.3 + 15 * s, 8.72 + 0.15 * s);
    const double tol = 1e-3;
    EXPECT_NEAR(box.max.x, reach, tol);
    EXPECT_NEAR(box.min.x, -reach, tol);
    EXPECT_NEAR(box.max.z, reach, tol);
    EXPECT_NEAR(box.min.z, -reach, tol);
    EXPECT_NEAR(box.min.y, 0, tol);
    EXPECT_NEAR(box.max.y, s * 1.16, tol);
  }
}

TEST_F(RotorTest, LeavesTexturingOffEntryOneBoundAndTheBladeColourCurrent) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, textures.names[4]);
  glColor4f(1, 0, 0, 0.5f);
  const GLfloat red[4] = {1, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
  glTranslatef(1, 2, 3);
  glPushMatrix();
  Rotor rotor;
  rotor.translate(0, 1, -1);
  rotor.scale_change(-0.5);
  const modeltest::MatrixState before = modeltest::matrixState();
  rotor.draw(textures.names);
  modeltest::expectMatrixStateUnchanged(before, modeltest::matrixState(), "Rotor::draw");
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(modeltest::boundTexture(), static_cast<GLint>(textures.names[1]));
  GLfloat colour[4], ambient[4], diffuse[4], backDiffuse[4];
  modeltest::currentColour(colour);
  modeltest::frontMaterial(GL_AMBIENT, ambient);
  modeltest::frontMaterial(GL_DIFFUSE, diffuse);
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, backDiffuse);
  const GLfloat blade[4] = {0.4f, 0.5f, 0.5f, 1.0f};
  for (int i = 0; i < 3; i++) {
    EXPECT_FLOAT_EQ(colour[i], blade[i]) << "colour component " << i;
  }
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(ambient[i], blade[i]) << "front ambient component " << i;
    EXPECT_FLOAT_EQ(diffuse[i], blade[i]) << "front diffuse component " << i;
    EXPECT_FLOAT_EQ(backDiffuse[i], red[i]) << "back diffuse component " << i;
  }
  glPopMatrix();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RotorTest, HubCapShowsTheShaftMaterialWhenLitAndItsOwnColourWhenNot) {
  // Entry 1 mid grey, the rest white: every rotor pixel is its colour times the steel texel, so a
  // wrong entry or texturing left off shows as well.
  const unsigned char grey = 128;
  unsigned char colours[modeltest::kTextureCount][3];
  for (auto& c : colours) {
    c[0] = c[1] = c[2] = 255;
  }
  colours[1][0] = colours[1][1] = colours[1][2] = grey;
  modeltest::TextureTable steel(colours);
  // With no light on and a white ambient light model, a lit surface shows exactly its ambient
  // material.
  const GLfloat white[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);

  const Vec3 mcolor1{0.3, 0.2, 0.3}, mcolor2{0.4, 0.5, 0.5};
  struct Spot {
    const char* what;
    Vec3 top;  // a point on the rotor's upper surface, rotor units
    Vec3 lit, unlit;
  };
  const Spot spots[] = {
      {"hub cap", {0, 1.16, 0}, mcolor1, mcolor2},
      {"connector bar beyond the cap", {1.1, 1.0, 0}, mcolor1, mcolor1},
      {"+x blade", {5, 0.98, 0}, mcolor2, mcolor2},
      {"-z blade", {0, 0.98, -5}, mcolor2, mcolor2},
  };
  for (const bool lit : {true, false}) {
    SCOPED_TRACE(lit ? "lighting on" : "lighting off");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (lit) {
      glEnable(GL_LIGHTING);
    } else {
      glDisable(GL_LIGHTING);
    }
    Rotor rotor;
    modeltest::orthoView(17, {0, 10, 0}, {0, 0, 0}, {0, 0, -1});
    rotor.draw(steel.names);
    const testgl::Image image = testgl::readBack();
    for (const Spot& spot : spots) {
      const testgl::WindowPoint w = testgl::project(spot.top.x, spot.top.y, spot.top.z);
      const unsigned char* px = image.at(static_cast<int>(w.x), static_cast<int>(w.y));
      const Vec3 c = lit ? spot.lit : spot.unlit;
      const double want[3] = {c.x * grey, c.y * grey, c.z * grey};
      for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(px[k], want[k], 3) << spot.what << ", channel " << k << "; picture "
                                       << testgl::savePng(image, lit ? "rotor_lit" : "rotor_unlit");
      }
    }
  }
  glDisable(GL_LIGHTING);
}

}  // namespace
