#include "core/CDrawCache.h"

#include <GL/glu.h>

namespace {

bool sameQuadric(const Quadric& a, const Quadric& b) {
  // Exact comparisons: the parameters come from constant tables, never from arithmetic.
  return a.kind == b.kind && a.radius == b.radius && a.topRadius == b.topRadius &&
         a.height == b.height && a.slices == b.slices && a.stacks == b.stacks &&
         a.orientation == b.orientation && a.texture == b.texture;
}

void drawImmediate(const Quadric& q) {
  GLUquadricObj* object = gluNewQuadric();
  gluQuadricOrientation(object, q.orientation);
  gluQuadricNormals(object, GLU_SMOOTH);
  if (q.texture) {
    gluQuadricTexture(object, GL_TRUE);
  }
  if (q.kind == Quadric::kCylinder) {
    gluCylinder(object, q.radius, q.topRadius, q.height, q.slices, q.stacks);
  } else {
    gluSphere(object, q.radius, q.slices, q.stacks);
  }
  gluDeleteQuadric(object);
}

}  // namespace

DrawCache& DrawCache::shared() {
  static DrawCache cache;
  return cache;
}

void DrawCache::drawQuadric(const Quadric& q) {
  if (literal) {
    drawImmediate(q);
    return;
  }
  for (const QuadricList& entry : quadrics_) {
    if (sameQuadric(entry.quadric, q)) {
      glCallList(entry.list);
      return;
    }
  }
  // GL_COMPILE, then a call: the first frame draws from the list like every later one.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  drawImmediate(q);
  glEndList();
  quadrics_.push_back({q, list});
  glCallList(list);
}

void DrawCache::drawFixed(void (*immediate)()) {
  if (literal) {
    immediate();
    return;
  }
  for (const FixedList& entry : fixed_) {
    if (entry.immediate == immediate) {
      glCallList(entry.list);
      return;
    }
  }
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  immediate();
  glEndList();
  fixed_.push_back({immediate, list});
  glCallList(list);
}

void DrawCache::handOver() {
  if (!literal) {
    glFlush();
  }
}
