#include "core/CDrawCache.h"

#include <GL/glu.h>

#include <cstdlib>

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

void DrawCache::chooseHandOvers() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* threads = std::getenv("LP_NUM_THREADS");
  const int processors = HandOverRule::processorsAllowed();
  ruleHandsOver_ = HandOverRule::pays(renderer, threads, processors);
  ruleReason_ = HandOverRule::reason(renderer, threads, processors);
  trial_.reset();
  if (HandOverRule::worthComparing(renderer, threads, processors)) {
    trial_ = std::make_unique<HandOverTrial>(
        ruleHandsOver_, HandOverRule::worthTrying(renderer, threads, processors));
  }
  handOversChosen_ = true;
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
    chooseHandOvers();
  }
  return trial_ ? trial_->handsOver() : ruleHandsOver_;
}

void DrawCache::frameBegins() {
  countingFrame_ = false;
  timingFrame_ = false;
  if (literal || handOvers != HandOvers::kAuto) {
    return;
  }
  if (!handOversChosen_) {
    chooseHandOvers();
  }
  if (!trial_) {
    return;
  }
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] != trialViewport_[0] || viewport[3] != trialViewport_[1]) {
    // Frames of another size cost another time: what was counted at the old size is dropped.
    if (trialViewport_[0] >= 0) {
      trial_->restart();
    }
    trialViewport_[0] = viewport[2];
    trialViewport_[1] = viewport[3];
  }
  countingFrame_ = true;
  timingFrame_ = trial_->timesNextFrame();
  frameStart_ = std::chrono::steady_clock::now();
}

void DrawCache::frameEnds() {
  if (!countingFrame_) {
    return;
  }
  countingFrame_ = false;
  double took = HandOverTrial::kNotTimed;
  if (timingFrame_) {
    // The frame's time is its whole work, the rasteriser's included, with hand-overs or without.
    glFinish();
    took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_)
               .count();
  }
  timingFrame_ = false;
  const std::chrono::duration<double, std::milli> startedAt = frameStart_.time_since_epoch();
  trial_->frameDrawn(took, startedAt.count());
}

std::string DrawCache::handOverChoice() {
  if (!handOversChosen_) {
    chooseHandOvers();
  }
  if (!trial_) {
    return ruleReason_;
  }
  return trial_->outcome() + "; the rule's: " + ruleReason_;
}

void DrawCache::chooseHandOversAgain() {
  handOversChosen_ = false;
  trial_.reset();
  countingFrame_ = false;
  timingFrame_ = false;
  trialViewport_[0] = trialViewport_[1] = -1;
}

void DrawCache::handOver() {
  if (!literal && handingOver()) {
    glFlush();
  }
}
