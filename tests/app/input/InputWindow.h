// What the input tests that send their own test window real X events through XTEST share: how
// long they wait for freeglut to deliver what X was sent, the window moved once, for the whole
// program, to the bottom right of the screen away from where other test programs open theirs,
// and each test's start: the program as Reset leaves it, the window with the input focus and the
// pointer.
#ifndef HOVERDRIFT_TESTS_APP_INPUT_INPUTWINDOW_H
#define HOVERDRIFT_TESTS_APP_INPUT_INPUTWINDOW_H

// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>

#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/XProgram.h"

namespace inputtest {

// Longer than freeglut ever takes, even on a loaded machine.
constexpr std::chrono::milliseconds kDeliveryLimit{5000};

// Runs GLUT's loop until `done`; false if it is not done within kDeliveryLimit.
inline bool pumpUntil(const std::function<bool()>& done) {
  return testgl::pumpUntil(done, kDeliveryLimit);
}

// For SetUpTestSuite: the test window `w` of `dpy` moved away from other test programs' windows,
// a fatal failure if X has not moved it within kDeliveryLimit.
inline void moveAwayFromOthers(Display* dpy, Window w) {
  ASSERT_TRUE(xprog::moveAwayFromOthers(dpy, w, kDeliveryLimit));
}

// For SetUp: GL and the program as each test starts from, and the window `w` of `dpy` with the
// input focus and the pointer.
inline void startWithFocus(Display* dpy, Window w) {
  testgl::resetState();
  apptest::resetApp();
  xprog::takeFocus(dpy, w);
}

}  // namespace inputtest

#endif  // HOVERDRIFT_TESTS_APP_INPUT_INPUTWINDOW_H
