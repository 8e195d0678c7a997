#include "ControlInputs.h"

#include <GL/freeglut.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <string>

#include "app/flight/CHeldKeys.h"
#include "app/flight/steps.h"
#include "app/input/dispatch.h"
#include "app/input/input.h"
#include "app/project_main.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/VirtualPad.h"
#include "support/XProgram.h"

namespace controlstest {

Display* gDisplay = nullptr;
Window gWindow = 0;

namespace {

int gInputCalls = 0;    // key, button and motion events the shell's callbacks received
int gDisplayCalls = 0;  // frames drawn
// Taken as the shell's input callback returns, before freeglut runs anything else: an animation
// that a key installs takes its first step in the same turn of the event loop.
Snapshot gAfterInput;

// freeglut 3 reports the modifier keys themselves as special keys; they are no input of a row.
bool isModifierKey(int key) {
  return key >= GLUT_KEY_SHIFT_L && key <= GLUT_KEY_ALT_R;
}

}  // namespace

void countedKeyboard(unsigned char key, int x, int y) {
  keyboardAction(key, x, y);
  gAfterInput = snapshot();
  gInputCalls++;
}
void countedSpecial(int key, int x, int y) {
  processSpecialKeys(key, x, y);
  if (!isModifierKey(key)) {
    gAfterInput = snapshot();
    gInputCalls++;
  }
}
void countedMouse(int button, int state, int x, int y) {
  mouseAction(button, state, x, y);
  gAfterInput = snapshot();
  gInputCalls++;
}
void countedMotion(int x, int y) {
  mouseMotion(x, y);
  gAfterInput = snapshot();
  gInputCalls++;
}
void countedPadButton(PadButton button) {
  padButtonPressed(button);
  gAfterInput = snapshot();
  gInputCalls++;
}
void countedDisplay() {
  gDisplayCalls++;
  display();
}

bool pumpUntil(const std::function<bool()>& done) {
  return testgl::pumpUntil(done, kDeliveryLimit);
}

Input key(KeySym sym, std::vector<KeySym> mods) {
  return {Input::kKey, sym, std::move(mods), 0, 0};
}
Input hold(KeySym sym, std::vector<KeySym> mods) {
  return {Input::kHold, sym, std::move(mods), 0, 0};
}
Input leftDrag(int dx) {
  return {Input::kDrag, 0, {}, dx, 0};
}
Input button(int xButton) {
  return {Input::kButton, 0, {}, 0, xButton};
}
Input menuEntry(int entry) {
  return {Input::kMenu, 0, {}, 0, entry};
}
Input padButton(int button) {
  return {Input::kPadButton, 0, {}, 0, button};
}
Input padAxis(int axis, int value) {
  return {Input::kPadAxis, 0, {}, 0, axis, value};
}
Input stickButton(int button) {
  return {Input::kPadButton, 0, {}, 0, button, 0, true};
}
Input stickAxis(int axis, int value) {
  return {Input::kPadAxis, 0, {}, 0, axis, value, true};
}
namespace {

// Whether freeglut hands the shell's callbacks the `events` of `what` since they had `before`
// events, within kDeliveryLimit; if not, how many of them they had.
::testing::AssertionResult delivered(int before, int events, const char* what) {
  if (pumpUntil([&] { return gInputCalls == before + events; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << what << ": the shell's callbacks had " << gInputCalls - before << " of its " << events
         << " events after " << std::chrono::seconds(kDeliveryLimit).count() << " s";
}

// A key with its modifiers, pressed and released; answers when freeglut has handed it to the
// shell's callback.
void press(KeySym sym, const std::vector<KeySym>& mods) {
  const int before = gInputCalls;
  xprog::pressKey(gDisplay, sym, mods);
  ASSERT_TRUE(delivered(before, 1, "the key"));
}

void movePointer(int wx, int wy) {
  int rx, ry;
  Window child;
  XTranslateCoordinates(gDisplay, gWindow, DefaultRootWindow(gDisplay), wx, wy, &rx, &ry, &child);
  XTestFakeMotionEvent(gDisplay, DefaultScreen(gDisplay), rx, ry, CurrentTime);
  XSync(gDisplay, False);
}

// A key held down through kHoldSteps animation steps, run here one by one, then let go; answers
// the shell as it was before the release.
Snapshot holdDown(KeySym sym, const std::vector<KeySym>& mods) {
  const int before = gInputCalls;
  for (KeySym m : mods) {
    XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, m), True, CurrentTime);
  }
  XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, sym), True, CurrentTime);
  XSync(gDisplay, False);
  EXPECT_TRUE(delivered(before, 1, "the key held"));
  for (int i = 0; i < kHoldSteps; i++) {
    runStep();
  }
  const Snapshot held = snapshot();
  XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, sym), False, CurrentTime);
  for (auto m = mods.rbegin(); m != mods.rend(); ++m) {
    XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, *m), False, CurrentTime);
  }
  XSync(gDisplay, False);
  EXPECT_TRUE(pumpUntil([] { return !heldKeys().any(); }))
      << "the release never arrived: " << apptest::heldArrows();
  return held;
}

void click(int xButton) {
  const int before = gInputCalls;
  XTestFakeButtonEvent(gDisplay, xButton, True, CurrentTime);
  XTestFakeButtonEvent(gDisplay, xButton, False, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(delivered(before, 2, "the button's press and release"));
}

void drag(int dx) {
  constexpr int kFrom = 300;  // window pixels, across and down
  movePointer(kFrom, kFrom);
  glutMainLoopEvent();
  const int before = gInputCalls;
  XTestFakeButtonEvent(gDisplay, 1, True, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(delivered(before, 1, "the button's press"));
  movePointer(kFrom + dx, kFrom);
  ASSERT_TRUE(delivered(before, 2, "the press and the motion"));
  XTestFakeButtonEvent(gDisplay, 1, False, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(delivered(before, 3, "the press, the motion and the release"));
}

// A virtual pad plugged in and taken up by a step of the program's step loop.
std::unique_ptr<testpad::VirtualPad> plugPad(bool flightStick) {
  auto pad = std::make_unique<testpad::VirtualPad>(
      flightStick ? "Test Stick" : "Test Pad",
      flightStick ? testpad::VirtualPad::Kind::kFlightStick : testpad::VirtualPad::Kind::kGamepad);
  runStep();
  EXPECT_EQ(gamepads().count(), 1) << "the pad was not taken up";
  return pad;
}

// The pad pulled out, and let go of, before the next case.
void pullOutPad(std::unique_ptr<testpad::VirtualPad> pad) {
  pad.reset();
  gamepads().poll();
  EXPECT_EQ(gamepads().count(), 0);
}

void padPress(const Input& input) {
  std::unique_ptr<testpad::VirtualPad> pad = plugPad(input.flightStick);
  // A button that does nothing reaches no callback: the shell as it was stands for after it.
  gAfterInput = snapshot();
  pad->click(input.entry);
  runStep();
  pullOutPad(std::move(pad));
}

// The axis held through kStickSteps of the program's steps; answers the shell as it was before
// the stick was let go.
Snapshot padHold(const Input& input) {
  std::unique_ptr<testpad::VirtualPad> pad = plugPad(input.flightStick);
  pad->setAxis(input.entry, input.value);
  for (int i = 0; i < kStickSteps; i++) {
    runStep();
  }
  const Snapshot held = snapshot();
  pullOutPad(std::move(pad));
  return held;
}

// The menu is chosen from as a user does, with clicks and a look at the menu window, while
// freeglut opens, draws and closes the menu.
void chooseFromMenu(int entry) {
  const std::string problem =
      xprog::chooseMenuEntry(gDisplay, gWindow, testgl::kWindowSize / 4, testgl::kWindowSize / 4,
                             entry, kMenuEntries, kDeliveryLimit, [] { glutMainLoopEvent(); });
  ASSERT_EQ(problem, "");
}

}  // namespace

Snapshot give(const Input& input) {
  const int frames = gDisplayCalls;
  Snapshot held;
  switch (input.kind) {
    case Input::kKey:
      press(input.key, input.mods);
      break;
    case Input::kHold:
      held = holdDown(input.key, input.mods);
      break;
    case Input::kButton:
      click(input.entry);
      break;
    case Input::kDrag:
      drag(input.dx);
      break;
    case Input::kMenu:
      chooseFromMenu(input.entry);
      break;
    case Input::kPadButton:
      padPress(input);
      break;
    case Input::kPadAxis:
      held = padHold(input);
      break;
  }
  Snapshot after = input.kind == Input::kMenu                                    ? snapshot()
                   : input.kind == Input::kHold || input.kind == Input::kPadAxis ? held
                                                                                 : gAfterInput;
  // A screenshot is taken by the frame the input asked for.
  pumpUntil([&] { return gDisplayCalls > frames; });
  after["screenshots"] = {static_cast<double>(screenshots())};
  return after;
}

}  // namespace controlstest
