// Drawing the whole scene: the sky sphere, the helicopter, the ground of coloured squares, the six
// trees and, while lighting is on, the light. All of it is drawn anew every frame.
//
// The order matters beyond depth: nothing after the ground sets a colour or a material, so the
// trees (and, lit, the next frame's sky) show what the last ground square left.
//
// Unless DrawCache is literal, the quadrics come from display lists compiled on first use
// (CDrawCache.h) and the ground sends only the squares that can make pixels
// (CGroundCache.h), with the same pixels and state as the immediate calls.
#include <GL/glu.h>

#include "core/CDrawCache.h"
#include "scene/CGroundCache.h"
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

// Square (i, j)'s colour: mcolor[0..2] from the shade table, mcolor[3] = 1.
void groundColour(GLint i, GLint j, GLfloat mcolor[4]) {
  const GroundShade& shade = kGroundShades[j % 2 == 0 ? 0 : 1];
  const GLint k = i % shade.period;
  mcolor[0] = static_cast<GLfloat>(k * kShadeStep + shade.red);
  mcolor[1] = static_cast<GLfloat>(k * kShadeStep + shade.green);
  mcolor[2] = static_cast<GLfloat>(k * kShadeStep + shade.blue);
  mcolor[3] = 1.0f;
}

// The corners of square (i, j) as offsets (dx, dz) from (i, j), in drawing order: counter-clockwise
// seen from above, so the front face points up.
static const GLfloat kSquareCorners[4][2] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}};

// The culled ground; made (without GL) on first use, laid out on the first draw.
GroundCache& groundCache() {
  static GroundCache cache({kGroundFirst, kGroundLast, kGroundY, kSquareCorners, groundColour});
  return cache;
}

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

// The sky and the trees as the quadrics they are drawn with: smooth normals, texture generated.
constexpr Quadric kSkySphere{Quadric::kSphere, kSkyRadius, 0,          0,
                             kSkySlices,       kSkyStacks, GLU_INSIDE, true};
constexpr Quadric kTreeCone{Quadric::kCylinder, kTreeBaseRadius, kTreeTopRadius, kTreeHeight,
                            kTreeSlices,        kTreeStacks,     GLU_OUTSIDE,    true};

}  // namespace

void World::drawObject(GLuint* texture) {
  // The rasteriser can fill the sky, the largest area, while the rest is being sent.
  DrawCache& cache = DrawCache::shared();
  drawSky(texture);
  cache.handOver();
  // Each part of the helicopter switches texturing on and off around its own faces.
  myHelicopter->draw(texture);
  cache.handOver();
  drawGround(texture);
  cache.handOver();
  drawTrees(texture);
  // Last in the frame: the light's parameters it sends take effect from the next frame on.
  if (lightsOn == 1) {
    myLight->draw(texture);
  }
}

void World::drawSky(GLuint* texture) {
  // The sky is drawn in white; unlit, its texture shows as it is.
  glColor3f(1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture[kSkyTexture]);
  glPushMatrix();
  DrawCache::shared().drawQuadric(kSkySphere);
  glPopMatrix();
  glDisable(GL_TEXTURE_2D);
}

void World::drawTrees(GLuint* texture) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture[kTreeTexture]);
  // The trees set no colour or material: they take those of the last ground square, (98, 98).
  for (const TreeSpot& tree : kTrees) {
    glPushMatrix();
    glTranslated(tree.x, kTreeBaseY, tree.z);
    glRotatef(-90, 1, 0, 0);  // the cylinder's +z axis becomes the world's +y: the cone stands up
    DrawCache::shared().drawQuadric(kTreeCone);
    glPopMatrix();
  }
  glDisable(GL_TEXTURE_2D);
}

void World::drawGround(GLuint* /*texture*/) {
  if (!DrawCache::shared().literal) {
    groundCache().draw();
    return;
  }
  GLfloat mcolor[4];
  for (GLint i = kGroundFirst; i <= kGroundLast; i++) {
    for (GLint j = kGroundFirst; j <= kGroundLast; j++) {
      groundColour(i, j, mcolor);
      // The material serves while lighting is on, the colour while it is off.
      glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, mcolor);
      glColor3f(mcolor[0], mcolor[1], mcolor[2]);
      drawSquare(i, j);
    }
  }
}

void World::drawSquare(GLint xval, GLint zval) {
  // No normal is sent: lit, the square uses whatever normal the helicopter's drawing left current.
  const GLfloat x = static_cast<GLfloat>(xval);
  const GLfloat z = static_cast<GLfloat>(zval);
  glBegin(GL_POLYGON);
  for (const GLfloat* corner : kSquareCorners) {
    glVertex3f(x + corner[0], kGroundY, z + corner[1]);
  }
  glEnd();
}
