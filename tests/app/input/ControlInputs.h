// The inputs the tests of the table of controls give, each as a user gives it: keys and buttons
// made by the X server's XTEST extension on the test window and delivered by freeglut to the
// shell's callbacks, the right-button menu chosen from with clicks, and SDL's virtual pads read by
// the program's own step loop (runStep) as a pad on a USB port is.
#ifndef HOVERDRIFT_TESTS_APP_INPUT_CONTROLINPUTS_H
#define HOVERDRIFT_TESTS_APP_INPUT_CONTROLINPUTS_H

// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <vector>

#include "ControlEffects.h"
#include "app/flight/animations.h"
#include "app/flight/arrows.h"
#include "app/platform/CGamepads.h"

namespace controlstest {

constexpr auto kDeliveryLimit = std::chrono::seconds(10);
constexpr int kMenuEntries = 3;  // " Reset ", " Turn Lights On/Off", " Quit"

// The test window as X knows it, found by the suite's set-up.
extern Display* gDisplay;
extern Window gWindow;

// The shell's own callbacks, counted so the test knows when freeglut has delivered an event, and
// the shell as each input callback left it.
void countedKeyboard(unsigned char key, int x, int y);
void countedSpecial(int key, int x, int y);
void countedMouse(int button, int state, int x, int y);
void countedMotion(int x, int y);
void countedPadButton(PadButton button);
void countedDisplay();

bool pumpUntil(const std::function<bool()>& done);

struct Input {
  enum Kind { kKey, kHold, kDrag, kButton, kMenu, kPadButton, kPadAxis } kind;
  KeySym key;                // kKey, kHold
  std::vector<KeySym> mods;  // kKey, kHold: held while the key is pressed
  int dx;                    // kDrag: pixels the pointer moves right with the left button held
  int entry;                 // kMenu: the entry chosen, from 0 at the top; kButton: X's button;
                             // kPadButton: the pad's button; kPadAxis: the pad's axis
  int value = 0;             // kPadAxis: the axis's raw value while held
  bool flightStick = false;  // kPadButton, kPadAxis: a joystick without a mapping, not a gamepad
};
Input key(KeySym sym, std::vector<KeySym> mods = {});
// The key held down for the hold delay and a second of steps more, then let go.
Input hold(KeySym sym, std::vector<KeySym> mods = {});
Input leftDrag(int dx);
Input button(int xButton);
Input menuEntry(int entry);
// A gamepad's button (SDL_GameControllerButton), pressed and let go.
Input padButton(int button);
// A gamepad's axis (SDL_GameControllerAxis) held at `value` for kStickSteps steps, then let go.
Input padAxis(int axis, int value);
// The same of a flight stick's button (from 0) and axis.
Input stickButton(int button);
Input stickAxis(int axis, int value);
// X numbers the wheel's notches as buttons 4 (forward) and 5 (back).
constexpr int kXWheelForward = 4;
constexpr int kXWheelBack = 5;
// The steps of a hold: the delay, then one second of held motion.
constexpr int kHoldSteps = kHoldDelaySteps + kStepsPerSecond;
// The steps a pad's stick is held: a second. A stick has no delay: it moves from its first step.
constexpr int kStickSteps = kStepsPerSecond;

// Gives the input and answers the shell as it left it: as the input callback returned, or for the
// menu, once the menu has closed; with the screenshots the frame after it saved.
Snapshot give(const Input& input);

}  // namespace controlstest

#endif  // HOVERDRIFT_TESTS_APP_INPUT_CONTROLINPUTS_H
