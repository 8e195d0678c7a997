// Fin: the polygons it sends, where the body puts it, which faces survive back-face culling, its
// texture, and the GL state it hands back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/CBody.h"
#include "model/CRudder.h"
#include "model_gl.h"

namespace {

using modeltest::Vec3;

constexpr double kTol = 1e-4;  // object units, after the round trip through window coordinates

// The fin as the model sheet gives it, written out here independently of the code.
const Vec3 kCorners[8] = {{-0.35, 0, -2}, {-0.35, 0, 0},  {0.35, 0, -2},   {0.35, 0, 0},
                          {0.1, 1.5, -2}, {0.1, 1.5, -3}, {-0.1, 1.5, -2}, {-0.1, 1.5, -3}};
struct Face {
  const char* name;
  int corners[4];
};
const Face kFaces[6] = {{"base", {0, 2, 3, 1}},    {"leading", {3, 4, 6, 1}},
                        {"tip", {7, 6, 4, 5}},     {"trailing", {0, 7, 5, 2}},
                        {"-x side", {0, 1, 6, 7}}, {"+x side", {2, 5, 4, 3}}};
const GLfloat kTex[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

class RudderTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
  modeltest::TextureTable textures;
};

std::vector<testgl::FeedbackPolygon> finPolygons(Rudder& fin, GLuint* textures) {
  glDisable(GL_CULL_FACE);
  return modeltest::reassemblePolygons(testgl::captureFeedback([&] { fin.draw(textures); }),
                                       {4, 4, 4, 4, 4, 4});
}

TEST_F(RudderTest, SendsSixPolygonsInTableOrderWithTheirTexCoords) {
  Rudder fin;
  modeltest::orthoView(4, {3, 4, 10}, {0, 0.75, -1.5}, {0, 1, 0});
  const auto polygons = finPolygons(fin, textures.names);
  ASSERT_EQ(polygons.size(), 6u);
  for (int f = 0; f < 6; f++) {
    const auto corners = modeltest::objectCorners(polygons[f]);
    for (int k = 0; k < 4; k++) {
      EXPECT_LT(modeltest::distance(corners[k], kCorners[kFaces[f].corners[k]]), kTol)
          << kFaces[f].name << " corner " << k;
      EXPECT_FLOAT_EQ(polygons[f].vertices[k].s, kTex[k][0]) << kFaces[f].name << " corner " << k;
      EXPECT_FLOAT_EQ(polygons[f].vertices[k].t, kTex[k][1]) << kFaces[f].name << " corner " << k;
    }
  }
}

TEST_F(RudderTest, TheBodyStandsItHalfSizeOnTheTail) {
  Body body;
  Rudder& fin = *body.toprudder;
  modeltest::orthoView(10, {3, 4, 10}, {0, 0, -5}, {0, 1, 0});
  const auto polygons = finPolygons(fin, textures.names);
  ASSERT_EQ(polygons.size(), 6u);
  // Every corner at (0, -0.15, -6.5) + 0.5 p: the translation is not scaled.
  for (int f = 0; f < 6; f++) {
    const auto corners = modeltest::objectCorners(polygons[f]);
    for (int k = 0; k < 4; k++) {
      const Vec3 p = kCorners[kFaces[f].corners[k]];
      EXPECT_LT(modeltest::distance(corners[k], {0.5 * p.x, -0.15 + 0.5 * p.y, -6.5 + 0.5 * p.z}),
                kTol)
          << kFaces[f].name << " corner " << k;
    }
  }
  // As the model sheet states it: base at y = -0.15, z from -7.5 to -6.5, 0.35 wide; tip at
  // y = 0.6, z from -8 to -7.5, 0.1 wide.
  struct Expected {
    int face;
    Vec3 min, max;
  };
  const Expected expected[] = {{0, {-0.175, -0.15, -7.5}, {0.175, -0.15, -6.5}},
                               {2, {-0.05, 0.6, -8}, {0.05, 0.6, -7.5}}};
  for (const Expected& e : expected) {
    const modeltest::Box box = modeltest::objectBounds({polygons[e.face]});
    EXPECT_LT(modeltest::distance(box.min, e.min), kTol) << kFaces[e.face].name;
    EXPECT_LT(modeltest::distance(box.max, e.max), kTol) << kFaces[e.face].name;
  }
}

TEST_F(RudderTest, BackFaceCullingKeepsOnlyTheFaceTurnedToTheEye) {
  struct Case {
    const char* where;
    Vec3 eye;
    std::set<std::string> faces;
  };
  const Case cases[] = {{"behind", {0, 0.75, -10}, {"trailing"}},
                        {"in front", {0, 0.75, 10}, {"leading"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Rudder fin;
    modeltest::perspectiveView(45, 1, 100, c.eye, {0, 0.75, 0}, {0, 1, 0});
    const auto triangles = testgl::captureFeedback([&] { fin.draw(textures.names); });
    std::set<std::string> drawn;
    for (const auto& triangle : triangles) {
      // Name the face that holds all three corners.
      std::string name = "?";
      for (const Face& face : kFaces) {
        bool all = true;
        for (const Vec3& p : modeltest::objectCorners(triangle)) {
          bool found = false;
          for (int corner : face.corners) {
            found = found || modeltest::distance(p, kCorners[corner]) < kTol;
          }
          all = all && found;
        }
        if (all) {
          name = face.name;
        }
      }
      drawn.insert(name);
    }
    EXPECT_EQ(drawn, c.faces);
  }
}

TEST_F(RudderTest, IsTexturedWithEntryTwo) {
  Rudder fin;
  modeltest::perspectiveView(45, 1, 100, {0, 0.75, 10}, {0, 0.75, 0}, {0, 1, 0});
  // The middle of the leading face.
  modeltest::expectTexturedWithEntry([&](GLuint* t) { fin.draw(t); }, 2, {0, 0.75, -1},
                                     "rudder_texture");
}

TEST_F(RudderTest, LeavesTexturingOffEntryTwoBoundAndTexCoordOneZero) {
  Rudder fin;
  modeltest::expectMeshLeavesState([&](GLuint* t) { fin.draw(t); });
}

}  // namespace
