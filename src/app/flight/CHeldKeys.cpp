/*
 * Maps GLUT's four arrow codes onto a small array and counts, for each arrow, the steps since its
 * press. Calls that take a key go through slot(), so any other key is ignored or reads as up.
 * step() ages the holds, and moving() compares that age with the delay.
 */
#include "app/flight/CHeldKeys.h"

#include <GL/glut.h>

#include <limits>

namespace {
// GLUT numbers the arrows LEFT, UP, RIGHT, DOWN one after the other.
constexpr int kFirstArrow = GLUT_KEY_LEFT;
static_assert(GLUT_KEY_UP == kFirstArrow + 1 && GLUT_KEY_RIGHT == kFirstArrow + 2 &&
                  GLUT_KEY_DOWN == kFirstArrow + 3,
              "GLUT's arrow keys are four numbers in a row");
}  // namespace

HeldKeys::HeldKeys(int delaySteps) : delaySteps_(delaySteps) {}

int HeldKeys::slot(int glutKey) {
  const int index = glutKey - kFirstArrow;
  return index >= 0 && index < kArrowCount ? index : -1;
}

bool HeldKeys::isArrow(int glutKey) {
  return slot(glutKey) >= 0;
}

bool HeldKeys::press(int glutKey) {
  const int i = slot(glutKey);
  // An auto-repeat must stop here: the assignment below would set the count back to 0, and the
  // hold might never outlast the delay.
  if (i < 0 || arrows_[i].down) {
    return false;
  }
  arrows_[i] = {true, 0};
  return true;
}

void HeldKeys::hold(int glutKey, int steps) {
  const int i = slot(glutKey);
  if (i >= 0) {
    arrows_[i] = {true, steps};
  }
}

void HeldKeys::release(int glutKey) {
  const int i = slot(glutKey);
  if (i >= 0) {
    arrows_[i] = {};
  }
}

void HeldKeys::releaseAll() {
  for (Arrow& arrow : arrows_) {
    arrow = {};
  }
  modifiers_ = 0;
}

void HeldKeys::step() {
  for (Arrow& arrow : arrows_) {
    // A key held for a year must not wrap the count round to "just pressed".
    if (arrow.down && arrow.steps < std::numeric_limits<int>::max()) {
      arrow.steps++;
    }
  }
}

bool HeldKeys::down(int glutKey) const {
  const int i = slot(glutKey);
  return i >= 0 && arrows_[i].down;
}

int HeldKeys::heldSteps(int glutKey) const {
  const int i = slot(glutKey);
  return i >= 0 ? arrows_[i].steps : 0;
}

bool HeldKeys::moving(int glutKey) const {
  // Strictly greater: with a delay of 30, a count of 30 does not move yet and 31 does.
  return heldSteps(glutKey) > delaySteps_;
}

bool HeldKeys::any() const {
  for (const Arrow& arrow : arrows_) {
    if (arrow.down) {
      return true;
    }
  }
  return false;
}
