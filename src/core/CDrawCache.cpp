#include "core/CDrawCache.h"

#include <GL/glu.h>

#include "core/CHandOverRule.h"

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

template <typename Draw>
void DrawCache::callCompiled(GLuint& list, Draw draw) {
  if (list != 0 && glIsList(list) == GL_FALSE) {
    // A list the current context does not know: the context is a new one (a test closed its
    // GLUT window and opened another), and every list of the old one is gone with it.
    for (QuadricList& entry : quadrics_) {
      entry.list = 0;
    }
    for (FixedList& entry : fixed_) {
      entry.list = 0;
    }
  }
  if (list == 0) {
    // GL_COMPILE, then the call: the first frame draws from the list like every later one.
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
  }
  glCallList(list);
}

void DrawCache::drawQuadric(const Quadric& q) {
  if (literal) {
    drawImmediate(q);
    return;
  }
  auto entry = quadrics_.begin();
  while (entry != quadrics_.end() && !sameQuadric(entry->quadric, q)) {
    ++entry;
  }
  if (entry == quadrics_.end()) {
    entry = quadrics_.insert(entry, {q, 0, false, {0, 0, 0, 1}});
  }
  callCompiled(entry->list, [&q] { drawImmediate(q); });
  if (q.texture && !entry->texCoordKnown) {
    // Once per quadric in the program's life: the list has just set the current texture
    // coordinate to its last vertex's.
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, entry->texCoord);
    entry->texCoordKnown = true;
  }
}

bool DrawCache::texCoordLeftBy(const Quadric& q, GLfloat texCoord[4]) const {
  for (const QuadricList& entry : quadrics_) {
    if (sameQuadric(entry.quadric, q)) {
      if (!entry.texCoordKnown) {
        return false;
      }
      for (int i = 0; i < 4; i++) {
        texCoord[i] = entry.texCoord[i];
      }
      return true;
    }
  }
  return false;
}

void DrawCache::drawFixed(void (*immediate)()) {
  if (literal) {
    immediate();
    return;
  }
  auto entry = fixed_.begin();
  while (entry != fixed_.end() && entry->immediate != immediate) {
    ++entry;
  }
  if (entry == fixed_.end()) {
    entry = fixed_.insert(entry, {immediate, 0});
  }
  callCompiled(entry->list, immediate);
}

bool DrawCache::handingOver() {
  switch (handOvers) {
    case HandOvers::kOn:
      return true;
    case HandOvers::kOff:
      return false;
    case HandOvers::kAuto:
      break;
  }
  if (!handOversChosen_) {
    handOversPay_ = HandOverRule::paysHere();
    handOversChosen_ = true;
  }
  return handOversPay_;
}

void DrawCache::handOver() {
  if (!literal && handingOver()) {
    glFlush();
  }
}
