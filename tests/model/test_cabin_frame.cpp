// Cabin frame: the polygons it sends, which of them survive back-face culling, its texture, and the
// GL state it hands back.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <set>
#include <string>
#include <vector>

#include "model/CFrame.h"
#include "model_gl.h"

namespace {

using modeltest::Vec3;

constexpr double kTol = 1e-4;  // object units, after the round trip through window coordinates

// The cabin as the model sheet gives it, written out here independently of the code.
const Vec3 kCorners[12] = {{-1, -1, -2.5}, {-1, 0.5, -2.5}, {1, -1, -2.5}, {1, 0.5, -2.5},
                           {1, 1, -1.75},  {-1, 1, -1.75},  {-0.8, -1, 2}, {-0.8, 0.25, 2},
                           {0.8, -1, 2},   {0.8, 0.25, 2},  {1, 1, 0},     {-1, 1, 0}};

struct Face {
  const char* name;
  std::vector<int> corners;
};
const Face kFaces[8] = {
    {"back wall", {0, 1, 3, 2}},      {"rear slope", {3, 1, 5, 4}},     {"roof", {5, 11, 10, 4}},
    {"windscreen", {11, 7, 9, 10}},   {"nose wall", {6, 8, 9, 7}},      {"floor", {0, 2, 8, 6}},
    {"-x side", {0, 6, 7, 11, 5, 1}}, {"+x side", {2, 3, 4, 10, 9, 8}},
};
const GLfloat kFourTex[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
const GLfloat kSixTex[6][2] = {{0, 0}, {0, 0.75f}, {0.25f, 1}, {0.8f, 1}, {1, 0.6f}, {1, 0}};

class FrameTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
  modeltest::TextureTable textures;
};

// The face whose corners include every corner of the polygon (so a polygon GL split into
// triangles still names its face), or "?".
std::string faceOf(const std::vector<Vec3>& polygon) {
  for (const Face& face : kFaces) {
    bool all = true;
    for (const Vec3& p : polygon) {
      bool found = false;
      for (int c : face.corners) {
        found = found || modeltest::distance(p, kCorners[c]) < kTol;
      }
      all = all && found;
    }
    if (all) {
      return face.name;
    }
  }
  return "?";
}

struct Placement {
  const char* what;
  GLdouble s;
  Vec3 translation;
};

TEST_F(FrameTest, SendsEightPolygonsInTableOrderWithTheirTexCoords) {
  // A corner p lands at MC * (s * p): the translation is not scaled. Half size and moved by
  // (1, 2, 3), corner 6 lands at (-0.4 + 1, -0.5 + 2, 1 + 3).
  const Placement placements[] = {{"identity", 1.0, {0, 0, 0}},
                                  {"half size, moved", 0.5, {1, 2, 3}}};
  for (const Placement& placement : placements) {
    SCOPED_TRACE(placement.what);
    Frame frame;
    frame.translate(placement.translation.x, placement.translation.y, placement.translation.z);
    frame.scale_change(placement.s - 1.0);
    modeltest::orthoView(6, {3, 4, 10}, {0, 0, 0}, {0, 1, 0});
    glDisable(GL_CULL_FACE);
    const auto polygons = modeltest::reassemblePolygons(
        testgl::captureFeedback([&] { frame.draw(textures.names); }), {4, 4, 4, 4, 4, 4, 6, 6});
    ASSERT_EQ(polygons.size(), 8u);
    for (int f = 0; f < 8; f++) {
      const Face& face = kFaces[f];
      const auto corners = modeltest::objectCorners(polygons[f]);
      ASSERT_EQ(corners.size(), face.corners.size()) << face.name;
      for (std::size_t k = 0; k < corners.size(); k++) {
        const Vec3 c = kCorners[face.corners[k]];
        const Vec3 expected{placement.s * c.x + placement.translation.x,
                            placement.s * c.y + placement.translation.y,
                            placement.s * c.z + placement.translation.z};
        EXPECT_LT(modeltest::distance(corners[k], expected), kTol) << face.name << " corner " << k;
        const GLfloat(*tex)[2] = f < 6 ? kFourTex : kSixTex;
        EXPECT_FLOAT_EQ(polygons[f].vertices[k].s, tex[k][0]) << face.name << " corner " << k;
        EXPECT_FLOAT_EQ(polygons[f].vertices[k].t, tex[k][1]) << face.name << " corner " << k;
      }
    }
  }
}

TEST_F(FrameTest, BackFaceCullingKeepsOnlyTheFacesTurnedToTheEye) {
  struct Case {
    Vec3 eye, up;
    std::set<std::string> faces;
  };
  const Case cases[] = {
      {{0, 0, 10}, {0, 1, 0}, {"nose wall", "windscreen"}},
      {{0, 0, -10}, {0, 1, 0}, {"back wall", "rear slope"}},
      {{10, 0, 0}, {0, 1, 0}, {"+x side"}},
      {{0, 10, 0}, {0, 0, -1}, {"roof", "rear slope", "windscreen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "eye (" << c.eye.x << ", " << c.eye.y << ", " << c.eye.z << ")");
    Frame frame;
    modeltest::perspectiveView(45, 1, 100, c.eye, {0, 0, 0}, c.up);
    const auto polygons = testgl::captureFeedback([&] { frame.draw(textures.names); });
    std::set<std::string> drawn;
    for (const auto& polygon : polygons) {
      drawn.insert(faceOf(modeltest::objectCorners(polygon)));
    }
    EXPECT_EQ(drawn, c.faces);
  }
}

TEST_F(FrameTest, IsTexturedWithEntryTwo) {
  Frame frame;
  modeltest::perspectiveView(45, 1, 100, {0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  // The middle of the nose wall.
  modeltest::expectTexturedWithEntry([&](GLuint* t) { frame.draw(t); }, 2, {0, -0.375, 2},
                                     "frame_texture");
}

TEST_F(FrameTest, LeavesTexturingOffEntryTwoBoundAndTexCoordOneZero) {
  Frame frame;
  modeltest::expectMeshLeavesState([&](GLuint* t) { frame.draw(t); });
}

}  // namespace
