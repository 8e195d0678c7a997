// Drawing the whole scene: the sky sphere, the helicopter, the ground of coloured squares, the six
// trees and, while lighting is on, the light. Everything goes out in immediate mode every frame.
//
// The order matters beyond depth: nothing after the ground sets a colour or a material, so the
// trees (and, lit, the next frame's sky) show what the last ground square left.
#include <GL/glu.h>

#include "scene/CWorld.h"

namespace {

// Texture table entries this file binds.
constexpr int kSkyTexture = 4;
constexpr int kTreeTexture = 6;

// The sky: a sphere about the world origin, seen from inside, its axis the world z axis.
constexpr GLdouble kSkyRadius = 100.0;
constexpr GLint kSkySlices = 18;
constexpr GLint kSkyStacks = 10;

// The ground is the plane y = -1; square (i, j) spans x i..i+1 and z j-1..j, for i and j each in
// this range, both ends included.
constexpr GLfloat kGroundY = -1.0f;
constexpr GLint kGroundFirst = -100;
constexpr GLint kGroundLast = 98;

// Ground shades: rows of even j and rows of odd j. The shade of square (i, j) is
// k * kShadeStep + base, with k = i % period as C++ gives it (negative or zero for negative i).
// Components outside 0..1 are passed on; GL clamps them when it colours the pixels.
struct GroundShade {
  GLint period;
  GLdouble red, green, blue;
};
static const GroundShade kGroundShades[2] = {
    {5, 0.2, 0.8, 0.2},  // even j
    {3, 0.4, 0.7, 0.4},  // odd j
};
constexpr GLdouble kShadeStep = 0.1;

// Trees: upright cones from the ground (y = -1) up to y = 3, each placed from the world frame.
struct TreeSpot {
  GLdouble x, z;
};
static const TreeSpot kTrees[6] = {
    {20, 10}, {12, 15}, {5, 23}, {70, 45}, {-58, 45}, {-29, -30},
};
constexpr GLdouble kTreeBaseY = -1.0;
constexpr GLdouble kTreeBaseRadius = 2.0;
constexpr GLdouble kTreeTopRadius = 0.01;
constexpr GLdouble kTreeHeight = 4.0;
constexpr GLint kTreeSlices = 18;
constexpr GLint kTreeStacks = 10;

}  // namespace

void World::drawObject(GLuint* texture) {
  // The sky is drawn in white; unlit, its texture shows as it is.
  glColor3f(1, 1, 1);

  GLUquadricObj* sky = gluNewQuadric();
  gluQuadricOrientation(sky, GLU_INSIDE);
  gluQuadricNormals(sky, GLU_SMOOTH);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture[kSkyTexture]);
  glPushMatrix();
  gluQuadricTexture(sky, GL_TRUE);
  gluSphere(sky, kSkyRadius, kSkySlices, kSkyStacks);
  glPopMatrix();
  gluDeleteQuadric(sky);
  glDisable(GL_TEXTURE_2D);

  // Each part of the helicopter switches texturing on and off around its own faces.
  myHelicopter->draw(texture);

  drawGround(texture);

  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture[kTreeTexture]);
  // The trees set no colour or material: they take those of the last ground square, (98, 98).
  for (const TreeSpot& tree : kTrees) {
    GLUquadricObj* cone = gluNewQuadric();
    gluQuadricOrientation(cone, GLU_OUTSIDE);
    gluQuadricNormals(cone, GLU_SMOOTH);
    glPushMatrix();
    gluQuadricTexture(cone, GL_TRUE);
    glTranslated(tree.x, kTreeBaseY, tree.z);
    glRotatef(-90, 1, 0, 0);  // the cylinder's +z axis becomes the world's +y: the cone stands up
    gluCylinder(cone, kTreeBaseRadius, kTreeTopRadius, kTreeHeight, kTreeSlices, kTreeStacks);
    glPopMatrix();
    gluDeleteQuadric(cone);
  }
  glDisable(GL_TEXTURE_2D);

  // Last in the frame: the light's parameters it sends take effect from the next frame on.
  if (lightsOn == 1) {
    myLight->draw(texture);
  }
}

void World::drawGround(GLuint* /*texture*/) {
  GLfloat mcolor[4];
  mcolor[3] = 1.0f;
  for (GLint i = kGroundFirst; i <= kGroundLast; i++) {
    for (GLint j = kGroundFirst; j <= kGroundLast; j++) {
      const GroundShade& shade = kGroundShades[j % 2 == 0 ? 0 : 1];
      const GLint k = i % shade.period;
      mcolor[0] = static_cast<GLfloat>(k * kShadeStep + shade.red);
      mcolor[1] = static_cast<GLfloat>(k * kShadeStep + shade.green);
      mcolor[2] = static_cast<GLfloat>(k * kShadeStep + shade.blue);
      // The material serves while lighting is on, the colour while it is off.
      glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, mcolor);
      glColor3f(mcolor[0], mcolor[1], mcolor[2]);
      drawSquare(i, j);
    }
  }
}

void World::drawSquare(GLint xval, GLint zval) {
  // Counter-clockwise seen from above, so the front face points up. No normal is sent: lit, the
  // square uses whatever normal the helicopter's drawing left current.
  const GLfloat x = static_cast<GLfloat>(xval);
  const GLfloat z = static_cast<GLfloat>(zval);
  glBegin(GL_POLYGON);
  glVertex3f(x, kGroundY, z);
  glVertex3f(x + 1, kGroundY, z);
  glVertex3f(x + 1, kGroundY, z - 1);
  glVertex3f(x, kGroundY, z - 1);
  glEnd();
}
