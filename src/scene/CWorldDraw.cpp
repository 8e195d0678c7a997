// Drawing the whole scene: the sky sphere, the helicopter, the ground of coloured squares, the six
// trees and, while lighting is on, the light. All of it is drawn anew every frame.
//
// Unless DrawCache is literal, the quadrics come from display lists compiled on first use
// (CDrawCache.h), the ground sends only the squares that can make pixels (CGroundCache.h) and
// the sky may be drawn after the ground (drawObject says when), with the same pixels and state
// as the immediate calls in the old order.
#include <GL/glu.h>

#include <cmath>

#include "core/CDrawCache.h"
#include "core/texturetable.h"
#include "scene/CGroundCache.h"
#include "scene/CWorld.h"

namespace {

// The sky: a sphere about the world origin, seen from inside, its axis the world z axis.
constexpr GLdouble kSkyRadius = 100.0;
constexpr GLint kSkySlices = 18;
constexpr GLint kSkyStacks = 10;
// The sky is drawn last only while no point of it can come this close to window depth 1 (the
// cleared depth), in window depth units (1 is the whole depth range): far wider than GL's
// single-precision transform, the rasteriser's depth interpolation and the 24-bit depth buffer
// round; with the program's near and far planes (1 and 180) it is some 3.2 units of distance.
constexpr GLdouble kFarDepthMargin = 1e-4;

// The ground is the plane y = -1; square (i, j) spans x i..i+1 and z j-1..j, for i and j each in
// this range, both ends included.
constexpr GLfloat kGroundY = World::kGroundY;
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

// True if GL is set up as the program draws: filled into the framebuffer (not feedback or
// selection), depth test on with GL_LESS and depth writes, depth range 0..1 cleared to 1, and
// nothing that makes a pixel depend on the order of the fragments that pass the depth test
// (blending, logic op, stencil), nor an alpha test.
bool drawnAsTheProgramDraws() {
  GLint renderMode = GL_RENDER, depthFunction = GL_LESS;
  GLboolean depthWrites = GL_TRUE;
  GLfloat depthRange[2] = {0, 1}, clearDepth = 1;
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  glGetFloatv(GL_DEPTH_RANGE, depthRange);
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
  return renderMode == GL_RENDER && glIsEnabled(GL_DEPTH_TEST) && depthFunction == GL_LESS &&
         depthWrites == GL_TRUE && depthRange[0] == 0 && depthRange[1] == 1 && clearDepth == 1 &&
         !glIsEnabled(GL_BLEND) && !glIsEnabled(GL_COLOR_LOGIC_OP) && !glIsEnabled(GL_ALPHA_TEST) &&
         !glIsEnabled(GL_STENCIL_TEST);
}

// True if no point of the sky sphere, drawn with the current matrices, can come within
// kFarDepthMargin of window depth 1. A point p (with w = 1) is at window depth (z/w + 1) / 2 for
// its clip coordinates z and w, so it is that close where the linear function
// z - (1 - 2 * margin) * w of p is at least 0: over a ball that function is greatest at its
// centre plus the radius times the length of its gradient. The tessellated sphere lies inside
// the ball, and points behind the eye (w <= 0) are clipped away.
bool skyClearOfFarPlane() {
  GLdouble modelview[16], projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  GLdouble f[4];  // the function's coefficients of x, y, z and 1 (column-major matrices)
  for (int c = 0; c < 4; c++) {
    GLdouble z = 0, w = 0;
    for (int k = 0; k < 4; k++) {
      z += projection[k * 4 + 2] * modelview[c * 4 + k];
      w += projection[k * 4 + 3] * modelview[c * 4 + k];
    }
    f[c] = z - (1 - 2 * kFarDepthMargin) * w;
  }
  // The sky's centre is the origin of the frame it is drawn in.
  const GLdouble greatest = f[3] + kSkyRadius * std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  return greatest < 0;
}

}  // namespace

// The frame's order, and what each step takes over from the step before it.
//
// Drawn call by call (DrawCache literal) the order is sky, helicopter, ground, trees, light, and
// each step inherits state that it does not set itself:
//  - the sky sets white but no material: lit, it shows the front material current at the frame's
//    start, which is what the previous frame's last ground square left (GL's default, or what
//    else was drawn before, on the first frame);
//  - the main rotor draws its shaft textured but without texture coordinates: it shows the texel
//    at the sky's last texture coordinate;
//  - the ground sends no normal: lit, its squares take the helicopter's last normal;
//  - the trees set no colour or material: they take the last ground square's, and so does the
//    light's marker (lit only; it sets white first).
//
// Otherwise the sky goes after the ground: helicopter, ground, sky, trees, light. The helicopter
// and the ground hide most of the sky, and Mesa's llvmpipe does not texture a fragment that fails
// the depth test, so drawn after them the sky, the largest textured area, costs the rasteriser a
// fraction of what it costs drawn first. The pixels, the depths and the state stay those of the
// old order because:
//  - The sky is drawn with GL_LEQUAL. With depth writes on and nothing that combines a fragment
//    with what lies under it, every pixel ends as its nearest fragment, the earliest of equals in
//    a tie. Drawn first with GL_LESS the sky keeps the ties (where it meets the ground, a fragment
//    at exactly its depth comes later and loses); drawn last with GL_LEQUAL it still wins them.
//  - The cleared depth 1 comes before the sky in both orders, and there GL_LEQUAL would let a sky
//    fragment at depth 1 (clamped to the far plane) pass where GL_LESS rejected it. So the old
//    order is kept whenever any point of the sky could come within kFarDepthMargin of depth 1:
//    with the program's planes (1 and 180), when the sky reaches more than some 177 units ahead of
//    the eye, which takes an eye some 77 units or more from the sky's centre.
//  - What each step inherits is put back as the old order leaves it: the sky's last texture
//    coordinate before the helicopter, the front material of the frame's start before the sky,
//    the last ground square's colour and material after it. The normal the ground takes comes from
//    the helicopter in both orders; the sky sends its own normals and texture coordinates.
//  - Only while GL is set up as the program draws (drawnAsTheProgramDraws): in feedback and
//    selection the primitives would be reported in another order, and blending, a logic op, a
//    stencil test, another depth function or no depth writes make a pixel depend on the order of
//    its fragments. An alpha test drops a fragment by its own alpha whatever the order, but it is
//    left to the old order too: nothing above accounts for it. Otherwise, and until the sky's list
//    has been drawn once (which tells its last texture coordinate), the old order is kept.
// The rasteriser is handed what has been sent (DrawCache::handOver) right after the clear,
// between the helicopter's parts and between the steps, so that with few rasteriser threads it
// fills while this thread sends the next part instead of waiting for the whole helicopter; where
// that does not pay (CHandOverRule.h) the calls do nothing.
void World::drawObject(GLuint* texture, const std::function<void(Step)>& stepDone) {
  DrawCache& cache = DrawCache::shared();
  auto done = [&stepDone](Step step) {
    if (stepDone) {
      stepDone(step);
    }
  };
  cache.frameBegins();
  // The frame's clear, sent before anything of this frame is drawn.
  cache.handOver();
  GLfloat skyTexCoord[4];
  const bool skyLast = !cache.literal && cache.texCoordLeftBy(kSkySphere, skyTexCoord) &&
                       drawnAsTheProgramDraws() && skyClearOfFarPlane();
  // Each part of the helicopter switches texturing on and off around its own faces.
  auto drawHelicopterAndGround = [&] {
    myHelicopter->draw(texture);
    done(Step::kHelicopter);
    cache.handOver();
    drawGround(texture);
    done(Step::kGround);
    cache.handOver();
  };
  if (skyLast) {
    GLfloat frameAmbient[4], frameDiffuse[4];
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, frameAmbient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, frameDiffuse);
    // The shaft of the main rotor shows the sky's last texture coordinate.
    glTexCoord4fv(skyTexCoord);
    drawHelicopterAndGround();
    // The lit sky shows the material of the frame's start.
    glMaterialfv(GL_FRONT, GL_AMBIENT, frameAmbient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, frameDiffuse);
    glDepthFunc(GL_LEQUAL);
    drawSky(texture);
    glDepthFunc(GL_LESS);
    // The trees and the marker show the last ground square's colour and material.
    GLfloat last[4];
    groundColour(kGroundLast, kGroundLast, last);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, last);
    glColor3f(last[0], last[1], last[2]);
    done(Step::kSky);
  } else {
    drawSky(texture);
    done(Step::kSky);
    cache.handOver();
    drawHelicopterAndGround();
  }
  drawTrees(texture);
  done(Step::kTrees);
  // Last in the frame: the light's parameters it sends take effect from the next frame on.
  if (lightsOn == 1) {
    myLight->draw(texture);
    done(Step::kLight);
  }
  cache.frameEnds();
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

void World::drawOverGround(GLuint* texture) {
  myHelicopter->draw(texture);
  drawTrees(texture);
  if (lightsOn == 1) {
    myLight->draw(texture);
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
