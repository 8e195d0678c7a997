#include "scene/CShadow.h"

namespace {

bool gShown = false;

// The ground plane, a x + b y + c z + d = 0, and the light the outline is cast by: straight
// overhead, infinitely far (w = 0).
constexpr GLdouble kGroundPlane[4] = {0, 1, 0, -static_cast<GLdouble>(World::kGroundY)};
constexpr GLdouble kOverhead[4] = {0, 1, 0, 0};

// Pass 1's depth: the nearest there is, so that the outline's mark, deeper, never passes over it.
constexpr GLdouble kOverGroundDepth = 0;

// The rectangle of pass 3 covers the viewport: with both matrices the identity, clip coordinates
// run from -1 to 1.
constexpr GLfloat kViewportCorner = 1.0f;

}  // namespace

bool Shadow::shown() {
  return gShown;
}

void Shadow::toggle() {
  gShown = !gShown;
}

Matrix Shadow::groundProjection() {
  Matrix m;
  m.planarProjection(kGroundPlane, kOverhead);
  return m;
}

void Shadow::draw(World& world, GLuint* texture) {
  if (!gShown) {
    return;
  }
  // Everything below changes only what this attribute stack and the two matrix pushes put back:
  // the colour, material and texture coordinate the helicopter's parts leave current, the light
  // the light sends, switches, depth range, function and mask, colour mask and blending.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);

  // 1. What stands over the ground, at depth 0 wherever it shows. The clip plane keeps what dips
  //    below the ground (the helicopter's nose, standing) out: the ground hides that part.
  glClipPlane(GL_CLIP_PLANE0, kGroundPlane);  // in world coordinates: the camera's modelview
  glEnable(GL_CLIP_PLANE0);
  glDepthRange(kOverGroundDepth, kOverGroundDepth);
  glDepthFunc(GL_ALWAYS);
  world.drawOverGround(texture);
  glDisable(GL_CLIP_PLANE0);

  // 2. The outline, at kMarkDepth where the ground shows. The frame's back-face culling stays
  //    on: flattened, a piece's faces that look up face the eye above the ground and cover its
  //    outline (every piece is a closed surface, or a tube open at its ends), and the faces that
  //    look down, culled, would cost as much again for nothing.
  glDepthRange(kMarkDepth, kMarkDepth);
  glDepthFunc(GL_LESS);
  GLdouble projection[16];
  groundProjection().columnMajor(projection);
  glPushMatrix();
  glMultMatrixd(projection);
  world.myHelicopter->draw(texture);
  glPopMatrix();

  // 3. Each marked pixel darkened once: its colour times the grey of 1 - kDarkening.
  glDisable(GL_TEXTURE_2D);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_EQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  const GLfloat kept = 1.0f - kDarkening;
  glColor3f(kept, kept, kept);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRectf(-kViewportCorner, -kViewportCorner, kViewportCorner, kViewportCorner);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);

  glPopAttrib();
}
