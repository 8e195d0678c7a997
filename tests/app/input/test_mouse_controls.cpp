// The mouse's rows of the table of controls (input/controls.h), each driven through the shell's
// real callbacks with real X input: the wheel's notches and the left button's drag made by the X
// server's XTEST extension on the test window and delivered by freeglut to the callbacks the
// program installs (mouseAction, mouseMotion), and the right-button menu chosen from with clicks.
// Each mouse row has a case here, found by the row's input and holding the row's words
// (ControlRows.h).
//
// The window is moved to the bottom-right of the screen, away from where other test programs
// open theirs, and given the input focus and the pointer, as test_input does.

// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "ControlRows.h"
#include "app/flight/camera.h"
#include "app/input/controls.h"
#include "app/project_main.h"

namespace {

using namespace controlstest;

std::vector<ControlCase> cases() {
  const Input none{};
  return {
      {"wheel",
       "narrow / widen the view, as z / x",
       {
           {"a notch forward",
            nullptr,
            button(kXWheelForward),
            {"field of view"},
            {movedBy("field of view", {-kZoomStep})}},
           {"a notch back",
            nullptr,
            button(kXWheelBack),
            {"field of view"},
            {movedBy("field of view", {kZoomStep})}},
       },
       false,
       none},
      {"left drag",
       "orbit the camera",
       {
           {"drag right", nullptr, leftDrag(20), {"eye"}, {eyeOrbits()}},
           {"drag left", nullptr, leftDrag(-20), {"eye"}, {eyeOrbits()}},
           {"drag right while paused", flyingPaused, leftDrag(20), {"eye"}, {eyeOrbits()}},
       },
       false,
       none},
      {"right button",
       "menu: reset, lights, quit",
       {
           {"lights on", nullptr, menuEntry(1), {"lights"}, {becomes("lights", {1}, 0)}},
           {"lights off", nullptr, menuEntry(1), {"lights"}, {becomes("lights", {0}, 0)}},
           {"reset",
            [] { vangle = 70; },
            menuEntry(0),
            {"field of view"},
            {becomes("field of view", {kResetFieldOfView})}},
       },
       true,
       menuEntry(2)},
  };
}

class MouseControls : public AppControls {
 protected:
  static void SetUpTestSuite() { setUpSuite("mouse_controls"); }
};

TEST_P(MouseControls, TheRowsInputDoesWhatTheRowSays) {
  static const std::vector<ControlCase> all = cases();
  runRow(GetParam(), all);
}

INSTANTIATE_TEST_SUITE_P(MouseRows, MouseControls, ::testing::ValuesIn(rowsOf(RowKind::kMouse)),
                         rowName);

TEST(MouseControlsCases, EveryCaseIsARowOfTheTable) {
  EXPECT_TRUE(everyCaseIsARow(RowKind::kMouse, cases()));
}

}  // namespace
