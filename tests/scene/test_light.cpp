// Light: its start values, what its draw hands to GL_LIGHT0 (the position taken in the caller's
// frame), the colour it leaves, and its marker sphere.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "scene/CLight.h"
#include "support/Feedback.h"
#include "support/GlTestWindow.h"

namespace {

constexpr float kTol = 1e-5f;

void expectRgba(const GLfloat* got, const float (&want)[4], const char* what, float tol = kTol) {
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
  }
}

class LightTest : public testing::Test {
 protected:
  void SetUp() override { testgl::resetState(); }
};

TEST_F(LightTest, NewLight) {
  const Light light;
  EXPECT_FLOAT_EQ(light.P, 0.8f);
  EXPECT_FLOAT_EQ(light.B, 0.3f);
  const float ones[4] = {1, 1, 1, 1};
  expectRgba(light.Ka, ones, "Ka", 0);
  expectRgba(light.Kd, ones, "Kd", 0);
  const float position[4] = {2.5f, 2.5f, 2.5f, 0};
  expectRgba(light.position, position, "position", 0);
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(light.MC.mat[i][j], i == j ? 1.0 : 0.0);
    }
  }
  EXPECT_DOUBLE_EQ(light.s, 0.2);
}

TEST_F(LightTest, DrawHandsAmbientAndDiffuseAndLeavesWhite) {
  Light light;
  glColor3f(0.1f, 0.2f, 0.3f);
  light.draw(nullptr);

  GLfloat ambient[4], diffuse[4], colour[4];
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  const float wantAmbient[4] = {0.3f, 0.3f, 0.3f, 0.3f};
  const float wantDiffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
  const float white[4] = {1, 1, 1, 1};
  expectRgba(ambient, wantAmbient, "ambient");
  expectRgba(diffuse, wantDiffuse, "diffuse");
  expectRgba(colour, white, "current colour");
  // Switching lighting on is the menu's business, not the light's.
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

// GL keeps the position in eye coordinates, transformed by the modelview current at the call.
struct CameraCase {
  const char* name;
  void (*camera)();
  float w;        // the light's position[3]
  float want[4];  // GL_POSITION read back
};

const CameraCase kCameraCases[] = {
    {"identity", [] {}, 0, {2.5f, 2.5f, 2.5f, 0}},
    // A direction does not move with the camera's translation...
    {"translated", [] { glTranslatef(5, 6, 7); }, 0, {2.5f, 2.5f, 2.5f, 0}},
    // ...a point does.
    {"translated, w = 1", [] { glTranslatef(5, 6, 7); }, 1, {7.5f, 8.5f, 9.5f, 1}},
    // glRotatef's sense: +90 about y takes +x to -z.
    {"quarter turn about y", [] { glRotatef(90, 0, 1, 0); }, 0, {2.5f, 2.5f, -2.5f, 0}},
};

TEST_F(LightTest, PositionIsTakenInTheCallersFrame) {
  for (const CameraCase& c : kCameraCases) {
    SCOPED_TRACE(c.name);
    testgl::resetState();
    Light light;
    // The marker's own place must not take part in the position.
    light.translate(0, 40, 0);
    light.position[3] = c.w;
    c.camera();
    light.draw(nullptr);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    expectRgba(position, c.want, "position");
  }
}

TEST_F(LightTest, PositionUnderTheStartCamera) {
  gluLookAt(3.0, 3.5, 7.0, 0, 0, 0, 0, 1, 0);
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  Light light;
  light.draw(nullptr);
  GLfloat position[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  // w = 0: only the camera's rotation acts (column-major m).
  const double d[3] = {2.5, 2.5, 2.5};
  for (int row = 0; row < 3; row++) {
    const double want = m[row] * d[0] + m[4 + row] * d[1] + m[8 + row] * d[2];
    EXPECT_NEAR(position[row], want, 1e-5) << "row " << row;
  }
  EXPECT_EQ(position[3], 0.0f);
  // The direction towards the light keeps its length of 2.5 * sqrt(3).
  const double length =
      std::sqrt(position[0] * position[0] + position[1] * position[1] + position[2] * position[2]);
  EXPECT_NEAR(length, 2.5 * std::sqrt(3.0), 1e-5);
}

TEST_F(LightTest, DrawLeavesTheMatrixStack) {
  gluLookAt(3.0, 3.5, 7.0, 0, 0, 0, 0, 1, 0);
  GLfloat before[16], after[16];
  GLint depthBefore = 0, depthAfter = 0;
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  Light light;
  light.translate(1, 2, 3);
  light.draw(nullptr);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(after[i], before[i]) << "element " << i;
  }
}

TEST_F(LightTest, MarkerIsSphereOfRadiusPointTwoAtTheShapesPlace) {
  // An orthographic view, so window coordinates map back linearly.
  glMatrixMode(GL_PROJECTION);
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  Light light;
  light.translate(0.3, -0.2, 0.1);

  const auto polygons = testgl::captureFeedback([&] { light.draw(nullptr); });
  ASSERT_GT(polygons.size(), 50u);

  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (const auto& polygon : polygons) {
    for (const auto& v : polygon.vertices) {
      double p[3];
      gluUnProject(v.x, v.y, v.z, model, proj, viewport, &p[0], &p[1], &p[2]);
      const double r = std::sqrt((p[0] - 0.3) * (p[0] - 0.3) + (p[1] + 0.2) * (p[1] + 0.2) +
                                 (p[2] - 0.1) * (p[2] - 0.1));
      EXPECT_NEAR(r, 0.2, 1e-4);
      for (int k = 0; k < 3; k++) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
      // Drawn in white.
      EXPECT_EQ(v.r, 1.0f);
      EXPECT_EQ(v.g, 1.0f);
      EXPECT_EQ(v.b, 1.0f);
    }
  }
  // Culling keeps the half facing the viewer (+z); across the view it is whole.
  EXPECT_NEAR(lo[0], 0.1, 1e-3);
  EXPECT_NEAR(hi[0], 0.5, 1e-3);
  EXPECT_NEAR(lo[1], -0.4, 1e-3);
  EXPECT_NEAR(hi[1], 0.0, 1e-3);
  EXPECT_NEAR(hi[2], 0.3, 1e-3);
}

}  // namespace
