// The mouse wheel with real X input: wheel notches made by the X server's XTEST extension on the
// test window (X's buttons 4 and 5), delivered by freeglut to the shell's mouse callback, zoom as
// the z and x keys, also made by XTEST, do: the same field of view and the same frame, byte for
// byte, within the same 19..160 degrees. Other buttons leave the view as it is.
//
// The window is moved to the bottom-right of the screen, away from where other test programs
// open theirs, given the input focus and the pointer.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "InputWindow.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/ProgramFrames.h"
#include "support/XProgram.h"

namespace {

using inputtest::pumpUntil;

// X's own numbers of the wheel's buttons and of the horizontal scroll, which GLUT does not name.
constexpr unsigned int kXWheelForward = 4;
constexpr unsigned int kXWheelBack = 5;
constexpr unsigned int kXScrollLeft = 6;
constexpr unsigned int kXMiddle = 2;

Display* gDisplay = nullptr;
Window gWindow = 0;
int gButtonPresses = 0;
int gKeys = 0;

void countedMouse(int button, int state, int x, int y) {
  gButtonPresses += state == GLUT_DOWN;
  mouseAction(button, state, x, y);
}
void countedKeyboard(unsigned char key, int x, int y) {
  gKeys++;
  keyboardAction(key, x, y);
}

// Lets freeglut take every event the server has sent so far (the releases after the presses).
void drainEvents() {
  XSync(gDisplay, False);
  while (XPending(gDisplay) > 0) {
    glutMainLoopEvent();
  }
  glutMainLoopEvent();
}

// `count` clicks of X button `button`, each a press and a release, as a wheel sends a notch.
void clickButton(unsigned int button, int count) {
  const int before = gButtonPresses;
  for (int i = 0; i < count; i++) {
    XTestFakeButtonEvent(gDisplay, button, True, CurrentTime);
    XTestFakeButtonEvent(gDisplay, button, False, CurrentTime);
  }
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gButtonPresses == before + count; }))
      << "button " << button << " reached the mouse callback " << gButtonPresses - before
      << " times of " << count;
  drainEvents();
}

void pressKey(KeySym key, int count) {
  const int before = gKeys;
  const KeyCode code = XKeysymToKeycode(gDisplay, key);
  for (int i = 0; i < count; i++) {
    XTestFakeKeyEvent(gDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(gDisplay, code, False, CurrentTime);
  }
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gKeys == before + count; }))
      << "the key reached the keyboard callback " << gKeys - before << " times of " << count;
  drainEvents();
}

using apptest::programFrame;

class AppWheel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(xprog::currentInputWindow(&gDisplay, &gWindow), "");
    testgl::resetState();
    init();

    glutMouseFunc(countedMouse);
    glutKeyboardFunc(countedKeyboard);

    inputtest::moveAwayFromOthers(gDisplay, gWindow);
  }

  void SetUp() override { inputtest::startWithFocus(gDisplay, gWindow); }
  void TearDown() override { apptest::resetApp(); }
};

struct WheelCase {
  const char* name;
  GLfloat startAngle;   // degrees
  unsigned int button;  // X's number
  int notches;
  KeySym key;             // what the notches do, or 0 for nothing
  GLfloat expectedAngle;  // degrees
};

void PrintTo(const WheelCase& c, std::ostream* os) {
  *os << c.name;
}

class WheelNotches : public AppWheel, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelNotches, DrawTheFrameTheKeysDraw) {
  const WheelCase c = GetParam();
  vangle = c.startAngle;
  const testgl::Image before = programFrame();
  ASSERT_NO_FATAL_FAILURE(clickButton(c.button, c.notches));
  EXPECT_EQ(vangle, c.expectedAngle);
  EXPECT_EQ(moving, 0) << "a wheel notch started a drag";
  const testgl::Image byWheel = programFrame();

  apptest::resetApp();
  vangle = c.startAngle;
  if (c.key != 0) {
    ASSERT_NO_FATAL_FAILURE(pressKey(c.key, c.notches));
  }
  EXPECT_EQ(vangle, c.expectedAngle);
  const testgl::Image byKeys = programFrame();
  EXPECT_TRUE(testgl::samePixels(byWheel, byKeys))
      << "the wheel's frame is not the keys': "
      << testgl::savePng(byWheel, std::string(c.name) + "_wheel") << " "
      << testgl::savePng(byKeys, std::string(c.name) + "_keys");
  if (c.expectedAngle == c.startAngle) {
    EXPECT_TRUE(testgl::samePixels(byWheel, before)) << "the frame changed";
  } else {
    EXPECT_FALSE(testgl::samePixels(byWheel, before)) << "the frame did not change";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Notches, WheelNotches,
    ::testing::Values(WheelCase{"five_forward", 50, kXWheelForward, 5, XK_z, 45},
                      WheelCase{"five_back", 50, kXWheelBack, 5, XK_x, 55},
                      WheelCase{"forward_to_the_narrowest", 21, kXWheelForward, 5, XK_z, 19},
                      WheelCase{"back_to_the_widest", 158, kXWheelBack, 5, XK_x, 160},
                      // A take-off leaves the view wider than x may make it: a notch brings it
                      // back within the bounds, as x does.
                      WheelCase{"back_beyond_the_widest", 166, kXWheelBack, 1, XK_x, 160},
                      WheelCase{"scroll_sideways", 50, kXScrollLeft, 5, 0, 50},
                      WheelCase{"middle_button", 50, kXMiddle, 3, 0, 50}),
    [](const ::testing::TestParamInfo<WheelCase>& param) { return std::string(param.param.name); });

}  // namespace
