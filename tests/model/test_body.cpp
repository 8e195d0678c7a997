// Body: how it places its cabin and fin, where each of its ten pieces lies, what it draws first and
// last, which texture goes where, and the GL state it hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/CBody.h"
#include "model/CPiece.h"
#include "model_gl.h"

namespace {

using modeltest::Vec3;

constexpr double kTol = 1e-4;  // object units, after the round trip through window coordinates
constexpr double kDegree = 3.14159265358979323846 / 180;

class BodyTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
  modeltest::TextureTable textures;
};

const Piece& piece(const char* name) {
  for (const Body::TexturedPiece& row : Body::kPieces) {
    if (std::strcmp(row.piece.name, name) == 0) {
      return row.piece;
    }
  }
  ADD_FAILURE() << "no body piece " << name;
  return Body::kPieces[0].piece;
}

void expectColumn(const Matrix& m, int col, Vec3 v, const char* what) {
  EXPECT_NEAR(m.mat[0][col], v.x, 1e-9) << what << " column " << col;
  EXPECT_NEAR(m.mat[1][col], v.y, 1e-9) << what << " column " << col;
  EXPECT_NEAR(m.mat[2][col], v.z, 1e-9) << what << " column " << col;
}

TEST_F(BodyTest, ConstructionLeavesTheCabinInPlaceAndTheFinHalfSizeOnTheTail) {
  Body body;
  struct Pose {
    const char* what;
    const Shape& shape;
    Vec3 position;
    double s;
  };
  const Pose poses[] = {{"body", body, {0, 0, 0}, 1.0},
                        {"cabin frame", *body.base, {0, 0, 0}, 1.0},
                        {"fin", *body.toprudder, {0, -0.15, -6.5}, 0.5}};
  for (const Pose& pose : poses) {
    expectColumn(pose.shape.MC, 0, {1, 0, 0}, pose.what);
    expectColumn(pose.shape.MC, 1, {0, 1, 0}, pose.what);
    expectColumn(pose.shape.MC, 2, {0, 0, 1}, pose.what);
    expectColumn(pose.shape.MC, 3, pose.position, pose.what);
    EXPECT_EQ(pose.shape.s, pose.s) << pose.what;
  }
}

TEST_F(BodyTest, PiecesLieWhereTheSheetSays) {
  // Centre (the piece's translation) and reach from it at s = 1, from the sheet's shape column.
  // The body multiplies every scale factor by its s, so the reach shrinks with s while the centre
  // stays: the body's own glScalef scales the centre as well.
  struct Extent {
    const char* name;
    Vec3 centre, reachMin, reachMax;
  };
  const Extent extents[] = {
      {"lwing", {0.9, 0, -1}, {0, -0.1, -0.6}, {1.875, 0.1, 0.6}},
      {"ltip", {2.7, 0, -0.8}, {-0.15, -0.15, -1.35}, {0.15, 0.15, 1.35}},
      {"rwing", {-0.9, 0, -1}, {-1.875, -0.1, -0.6}, {0, 0.1, 0.6}},
      {"rtip", {-2.7, 0, -0.8}, {-0.15, -0.15, -1.35}, {0.15, 0.15, 1.35}},
      {"top", {0, 0.9, -0.9}, {-0.5, -0.25, -0.9}, {0.5, 0.25, 0.9}},
      {"nose", {0, -0.4, 1.3}, {-0.96, -0.72, -1.92}, {0.96, 0.72, 1.92}},
      {"tailbase", {0, -0.2, -2.2}, {-0.975, -0.78, -1.95}, {0.975, 0.78, 1.95}},
      {"tail", {0, -0.4, -2.5}, {-0.6, -0.6, -4.75}, {0.6, 0.6, 0}},
      {"tailend", {0, -0.4, -7.1}, {-0.24, -0.24, -0.36}, {0.24, 0.24, 0.36}},
  };
  for (const double s : {1.0, 0.5}) {
    for (const Extent& e : extents) {
      SCOPED_TRACE(testing::Message() << e.name << ", s " << s);
      modeltest::orthoView(10, {3, 4, 10}, {0, 0, -2}, {0, 1, 0});
      glDisable(GL_CULL_FACE);
      const modeltest::Box box =
          modeltest::objectBounds(testgl::captureFeedback([&] { drawPiece(piece(e.name), s); }));
      EXPECT_NEAR(box.min.x, e.centre.x + s * e.reachMin.x, kTol);
      EXPECT_NEAR(box.min.y, e.centre.y + s * e.reachMin.y, kTol);
      EXPECT_NEAR(box.min.z, e.centre.z + s * e.reachMin.z, kTol);
      EXPECT_NEAR(box.max.x, e.centre.x + s * e.reachMax.x, kTol);
      EXPECT_NEAR(box.max.y, e.centre.y + s * e.reachMax.y, kTol);
      EXPECT_NEAR(box.max.z, e.centre.z + s * e.reachMax.z, kTol);
    }
  }
}

// Where a point of the canopy's surface sits on its own unit sphere: 1 on the surface.
double canopyRadius(Vec3 p) {
  // The canopy: centre (0, 0.6, 0.9), turned 23 degrees about x (front tipped down), half-axes
  // 0.66, 0.36, 0.96 along its own axes.
  const double c = std::cos(23 * kDegree), s = std::sin(23 * kDegree);
  const Vec3 d{p.x, p.y - 0.6, p.z - 0.9};
  const Vec3 own{d.x, c * d.y + s * d.z, -s * d.y + c * d.z};
  return std::sqrt((own.x / 0.66) * (own.x / 0.66) + (own.y / 0.36) * (own.y / 0.36) +
                   (own.z / 0.96) * (own.z / 0.96));
}

TEST_F(BodyTest, CanopyIsTippedDownAtTheFront) {
  modeltest::orthoView(4, {3, 4, 10}, {0, 0, 0}, {0, 1, 0});
  glDisable(GL_CULL_FACE);
  const auto polygons = testgl::captureFeedback([&] { drawPiece(piece("cockpit"), 1.0); });
  ASSERT_FALSE(polygons.empty());
  // The sphere's poles lie on its own z axis: the front one 23 degrees below the horizontal.
  const double c = std::cos(23 * kDegree), s = std::sin(23 * kDegree);
  const Vec3 poles[] = {{0, 0.6 - 0.96 * s, 0.9 + 0.96 * c}, {0, 0.6 + 0.96 * s, 0.9 - 0.96 * c}};
  for (const Vec3& pole : poles) {
    double nearest = 1e9;
    for (const auto& polygon : polygons) {
      for (const Vec3& p : modeltest::objectCorners(polygon)) {
        nearest = std::min(nearest, modeltest::distance(p, pole));
      }
    }
    EXPECT_LT(nearest, kTol) << "no corner at the pole (" << pole.y << ", " << pole.z << ")";
  }
  for (const auto& polygon : polygons) {
    for (const Vec3& p : modeltest::objectCorners(polygon)) {
      EXPECT_NEAR(canopyRadius(p), 1.0, 1e-3);
    }
  }
  const modeltest::Box box = modeltest::objectBounds(polygons);
  EXPECT_NEAR(box.min.x, -0.66, kTol);
  EXPECT_NEAR(box.max.x, 0.66, kTol);
}

TEST_F(BodyTest, DrawsCabinAndFinFirstCanopyLastAllInTheCurrentColour) {
  Body body;
  modeltest::orthoView(10, {3, 4, 10}, {0, 0, -2}, {0, 1, 0});
  glDisable(GL_CULL_FACE);
  glColor4f(0.7f, 0.6f, 0.1f, 1);
  const auto polygons = testgl::captureFeedback([&] { body.draw(textures.names); });
  // The cabin's 8 faces come as 20 triangles, the fin's 6 as 12.
  ASSERT_GT(polygons.size(), 32u);
  const std::vector<testgl::FeedbackPolygon> meshTriangles(polygons.begin(), polygons.begin() + 32);
  const auto meshes =
      modeltest::reassemblePolygons(meshTriangles, {4, 4, 4, 4, 4, 4, 6, 6, 4, 4, 4, 4, 4, 4});
  ASSERT_EQ(meshes.size(), 14u);
  // The cabin's back wall starts at its corner 0, the fin's base at its corner 0.
  EXPECT_LT(modeltest::distance(modeltest::objectCorners(meshes[0])[0], {-1, -1, -2.5}), kTol);
  EXPECT_LT(modeltest::distance(modeltest::objectCorners(meshes[8])[0], {-0.175, -0.15, -7.5}),
            kTol);
  // The last thing drawn lies on the canopy.
  for (const Vec3& p : modeltest::objectCorners(polygons.back())) {
    EXPECT_NEAR(canopyRadius(p), 1.0, 1e-3);
  }
  // No piece sets a colour of its own.
  for (const auto& polygon : polygons) {
    for (const auto& v : polygon.vertices) {
      ASSERT_FLOAT_EQ(v.r, 0.7f);
      ASSERT_FLOAT_EQ(v.g, 0.6f);
      ASSERT_FLOAT_EQ(v.b, 0.1f);
    }
  }
}

TEST_F(BodyTest, MultipliesEveryPieceScaleByItsOwnSize) {
  // Seen whole: the left pod reaches 2.7 + 0.15 s and the nose 1.3 + 1.92 s (the cabin's nose
  // wall at 2 lies behind it), all times s again for the body's own glScalef.
  for (const double s : {1.0, 0.5}) {
    SCOPED_TRACE(testing::Message() << "s " << s);
    Body body;
    body.scale_change(s - 1.0);
    modeltest::orthoView(10, {3, 4, 10}, {0, 0, -2}, {0, 1, 0});
    glDisable(GL_CULL_FACE);
    const modeltest::Box box =
        modeltest::objectBounds(testgl::captureFeedback([&] { body.draw(textures.names); }));
    EXPECT_NEAR(box.max.x, s * (2.7 + 0.15 * s), kTol);
    EXPECT_NEAR(box.min.x, -s * (2.7 + 0.15 * s), kTol);
    EXPECT_NEAR(box.max.z, s * (1.3 + 1.92 * s), kTol);
    // The fin's tip, at its own half size: -6.5 - 0.5 * 3, times the body's s.
    EXPECT_NEAR(box.min.z, s * -8, kTol);
  }
}

TEST_F(BodyTest, CanopyAloneShowsTheGlassTexture) {
  Body body;
  // From above: at x = 0, z = 0.9 the canopy is the top surface, at z = 2.8 the nose.
  struct Spot {
    const char* what;
    Vec3 point;
    int entry;
  };
  const Spot spots[] = {{"canopy", {0, 0, 0.9}, 3},
                        {"nose", {0, 0, 2.8}, 2},
                        {"engine housing", {0, 0, -0.9}, 2},
                        {"left wing", {1.8, 0, -1}, 2}};
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    modeltest::orthoView(5, {0, 10, 0}, {0, 0, 0}, {0, 0, -1});
    std::string picture = std::string("body_texture_") + spot.what;
    std::replace(picture.begin(), picture.end(), ' ', '_');
    modeltest::expectTexturedWithEntry([&](GLuint* t) { body.draw(t); }, spot.entry, spot.point,
                                       picture);
  }
}

TEST_F(BodyTest, LeavesTexturingOffEntryThreeBoundAndColourAndMaterialAsBefore) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, textures.names[4]);
  const GLfloat colourBefore[4] = {0.4f, 0.5f, 0.5f, 1};
  const GLfloat materialBefore[4] = {0.3f, 0.2f, 0.3f, 1};
  glColor4fv(colourBefore);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, materialBefore);
  glTranslatef(1, 2, 3);
  glPushMatrix();
  Body body;
  const modeltest::MatrixState before = modeltest::matrixState();
  body.draw(textures.names);
  modeltest::expectMatrixStateUnchanged(before, modeltest::matrixState(), "Body::draw");
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(modeltest::boundTexture(), static_cast<GLint>(textures.names[3]));
  GLfloat colour[4], ambient[4], diffuse[4];
  modeltest::currentColour(colour);
  modeltest::frontMaterial(GL_AMBIENT, ambient);
  modeltest::frontMaterial(GL_DIFFUSE, diffuse);
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(colour[i], colourBefore[i]) << "colour component " << i;
    EXPECT_FLOAT_EQ(ambient[i], materialBefore[i]) << "ambient component " << i;
    EXPECT_FLOAT_EQ(diffuse[i], materialBefore[i]) << "diffuse component " << i;
  }
  glPopMatrix();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
