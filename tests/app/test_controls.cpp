// Every row of the program's table of controls (input/controls.h) driven through the shell's real
// callbacks with real X input: keys and buttons made by the X server's XTEST extension on the test
// window, delivered by freeglut to the callbacks the program installs (keyboardAction,
// processSpecialKeys and specialKeyReleased, mouseAction, mouseMotion) and the right-button menu. Each row has a case
// here, found by the row's input and holding the row's words: pressing what the row names makes the
// one change the row tells of, and nothing else the user can see changes with it. A row whose input
// or words are wrong, or a row without a case (a control added to the table and not here), fails; a
// control added later adds a case.
//
// The gamepad's and the flight stick's rows are driven through SDL's virtual joysticks, plugged in
// for the case and pulled out after it, read by the program's own step loop (runStep) as a pad on a
// USB port is: a button's press arrives through the function the input room hands the loop.
//
// The window is moved to the bottom-right of the screen, away from where other test programs
// open theirs, and given the input focus and the pointer, as test_input does.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/animations.h"
#include "app/flight/arrows.h"
#include "app/flight/camera.h"
#include "app/flight/steps.h"
#include "app/input/controls.h"
#include "app/input/dispatch.h"
#include "app/input/input.h"
#include "app/input/menu.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/sound.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "scene/CShadow.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/LeakCheck.h"
#include "support/RunProgram.h"
#include "support/VirtualPad.h"
#include "support/XProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kDeliveryLimit = std::chrono::seconds(10);
constexpr int kMenuEntries = 3;       // " Reset ", " Turn Lights On/Off", " Quit"
constexpr double kSameWithin = 1e-9;  // a value that moves less than this has not changed

Display* gDisplay = nullptr;
Window gWindow = 0;
int gInputCalls = 0;    // key, button and motion events the shell's callbacks received
int gDisplayCalls = 0;  // frames drawn

// What the user can see of the shell, by name.
using Values = std::vector<double>;
using Snapshot = std::map<std::string, Values>;
Snapshot snapshot();
// Taken as the shell's input callback returns, before freeglut runs anything else: an animation
// that a key installs takes its first step in the same turn of the event loop.
Snapshot gAfterInput;

// freeglut 3 reports the modifier keys themselves as special keys; they are no input of a row.
bool isModifierKey(int key) {
  return key >= GLUT_KEY_SHIFT_L && key <= GLUT_KEY_ALT_R;
}

// The shell's own callbacks, counted so the test knows when freeglut has delivered an event.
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

// The count of the program's screenshots in the working folder.
int screenshots() {
  int count = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    count += name.rfind("hoverdrift-", 0) == 0 && e.path().extension() == ".png" ? 1 : 0;
  }
  return count;
}

// --- What the user can see of the shell ----------------------------------------------------------

Snapshot snapshot() {
  const apptest::Vec3 h = apptest::helicopterPosition();
  return {
      {"phase", {static_cast<double>(FlightState::phase())}},
      {"helicopter place", {h.x, h.y, h.z}},
      {"helicopter heading", {apptest::headingDegrees(apptest::nose())}},
      {"eye", {xeye, yeye, zeye}},
      {"camera target", {xref, yref, zref}},
      {"field of view", {vangle}},
      {"full screen", {isFullScreen() ? 1.0 : 0.0}},
      {"controls shown", {helpShown() ? 1.0 : 0.0}},
      {"status line shown", {StatusLine::shown() ? 1.0 : 0.0}},
      {"sound muted", {soundMuted() ? 1.0 : 0.0}},
      {"paused", {paused() ? 1.0 : 0.0}},
      {"shadow shown", {Shadow::shown() ? 1.0 : 0.0}},
      {"lights", {static_cast<double>(myWorld.lightsOn)}},
      {"screenshots", {static_cast<double>(screenshots())}},
  };
}

std::set<std::string> changes(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const auto& [name, values] : before) {
    const Values& now = after.at(name);
    for (std::size_t i = 0; i < values.size(); i++) {
      if (std::abs(now[i] - values[i]) > kSameWithin) {
        changed.insert(name);
        break;
      }
    }
  }
  return changed;
}

// --- The inputs ----------------------------------------------------------------------------------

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
Input key(KeySym sym, std::vector<KeySym> mods = {}) {
  return {Input::kKey, sym, std::move(mods), 0, 0};
}
// The key held down for the hold delay and a second of steps more, then let go.
Input hold(KeySym sym, std::vector<KeySym> mods = {}) {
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
// A gamepad's button (SDL_GameControllerButton), pressed and let go.
Input padButton(int button) {
  return {Input::kPadButton, 0, {}, 0, button};
}
// A gamepad's axis (SDL_GameControllerAxis) held at `value` for kStickSteps steps, then let go.
Input padAxis(int axis, int value) {
  return {Input::kPadAxis, 0, {}, 0, axis, value};
}
// The same of a flight stick's button (from 0) and axis.
Input stickButton(int button) {
  return {Input::kPadButton, 0, {}, 0, button, 0, true};
}
Input stickAxis(int axis, int value) {
  return {Input::kPadAxis, 0, {}, 0, axis, value, true};
}
// X numbers the wheel's notches as buttons 4 (forward) and 5 (back).
constexpr int kXWheelForward = 4;
constexpr int kXWheelBack = 5;
// The steps of a hold: the delay, then one second of held motion.
constexpr int kHoldSteps = kHoldDelaySteps + kStepsPerSecond;
// The steps a pad's stick is held: a second. A stick has no delay: it moves from its first step.
constexpr int kStickSteps = kStepsPerSecond;

// A key with its modifiers, pressed and released; answers when freeglut has handed it to the
// shell's callback.
void press(KeySym sym, const std::vector<KeySym>& mods) {
  const int before = gInputCalls;
  xprog::pressKey(gDisplay, sym, mods);
  ASSERT_TRUE(pumpUntil([&] { return gInputCalls == before + 1; }))
      << "the key never reached the shell's callbacks";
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
  EXPECT_TRUE(pumpUntil([&] { return gInputCalls == before + 1; }))
      << "the key never reached the shell's callbacks";
  for (int i = 0; i < kHoldSteps; i++) {
    runStep();
  }
  const Snapshot held = snapshot();
  XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, sym), False, CurrentTime);
  for (auto m = mods.rbegin(); m != mods.rend(); ++m) {
    XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, *m), False, CurrentTime);
  }
  XSync(gDisplay, False);
  EXPECT_TRUE(pumpUntil([] { return !heldKeys().any(); })) << "the release never arrived";
  return held;
}

void click(int xButton) {
  const int before = gInputCalls;
  XTestFakeButtonEvent(gDisplay, xButton, True, CurrentTime);
  XTestFakeButtonEvent(gDisplay, xButton, False, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gInputCalls == before + 2; })) << "no press and release";
}

void drag(int dx) {
  constexpr int kFrom = 300;  // window pixels, across and down
  movePointer(kFrom, kFrom);
  glutMainLoopEvent();
  const int before = gInputCalls;
  XTestFakeButtonEvent(gDisplay, 1, True, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gInputCalls == before + 1; })) << "no button press";
  movePointer(kFrom + dx, kFrom);
  ASSERT_TRUE(pumpUntil([&] { return gInputCalls == before + 2; })) << "no motion";
  XTestFakeButtonEvent(gDisplay, 1, False, CurrentTime);
  XSync(gDisplay, False);
  ASSERT_TRUE(pumpUntil([&] { return gInputCalls == before + 3; })) << "no button release";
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

// Gives the input and answers the shell as it left it: as the input callback returned, or for the
// menu, once the menu has closed; with the screenshots the frame after it saved.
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

// --- The cases -----------------------------------------------------------------------------------

// Flying at (0, 4, 0), nose along +z, the eye behind and above it and the camera on it.
void flying() {
  apptest::resetApp();
  apptest::flyAtWithCameraOn({0, 4, 0});
}
// Flying, and paused (Space): the keys that fly do nothing, the camera's keys still act.
void flyingPaused() {
  flying();
  setPaused(true);
}

using Check = std::function<void(const Snapshot& before, const Snapshot& after)>;

// The value `name` moved by `by`.
Check movedBy(const std::string& name, Values by, double within = 1e-6) {
  return [=](const Snapshot& before, const Snapshot& after) {
    for (std::size_t i = 0; i < by.size(); i++) {
      EXPECT_NEAR(after.at(name)[i] - before.at(name)[i], by[i], within)
          << name << " [" << i << "]";
    }
  };
}
// The value `name` moved by `by` or farther the same way, by no more than `slack` beyond: a hold's
// steps are counted from its press, and freeglut's timer may run a few more than the test's own.
Check movedAtLeast(const std::string& name, Values by, double slack) {
  return [=](const Snapshot& before, const Snapshot& after) {
    for (std::size_t i = 0; i < by.size(); i++) {
      const double moved = after.at(name)[i] - before.at(name)[i];
      if (by[i] == 0) {
        EXPECT_NEAR(moved, 0, 1e-6) << name << " [" << i << "]";
      } else {
        const double sign = by[i] > 0 ? 1 : -1;
        EXPECT_GE(sign * moved, sign * by[i] - 1e-6) << name << " [" << i << "]";
        EXPECT_LE(sign * moved, sign * by[i] + slack) << name << " [" << i << "]";
      }
    }
  };
}
// The value `name` is now `value`.
Check becomes(const std::string& name, Values value, double within = 1e-6) {
  return [=](const Snapshot&, const Snapshot& after) {
    for (std::size_t i = 0; i < value.size(); i++) {
      EXPECT_NEAR(after.at(name)[i], value[i], within) << name << " [" << i << "]";
    }
  };
}
Check phaseBecomes(FlightPhase phase) {
  return becomes("phase", {static_cast<double>(phase)}, 0);
}
// The camera target is now where the helicopter is.
Check targetOnHelicopter() {
  return [](const Snapshot&, const Snapshot& after) {
    const Values& h = after.at("helicopter place");
    const Values& t = after.at("camera target");
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(t[i], h[i], 1e-5) << "camera target [" << i << "]";
    }
  };
}
// The eye turned about the helicopter, at the same distance and height.
Check eyeOrbits() {
  return [](const Snapshot& before, const Snapshot& after) {
    const Values& e0 = before.at("eye");
    const Values& e1 = after.at("eye");
    EXPECT_NEAR(std::hypot(e1[0], e1[2]), std::hypot(e0[0], e0[2]), 1e-5);
    EXPECT_NEAR(e1[1], e0[1], 1e-5);
  };
}

struct Press {
  const char* what;
  std::function<void()> prepare;  // before the input, or nothing
  Input input;
  std::set<std::string> changed;  // what changes; nothing else does
  std::vector<Check> checks;      // how
};

struct ControlCase {
  const char* input;   // the row's input ...
  const char* effect;  // ... and its effect, as the table must say them
  std::vector<Press> presses;
  bool quits;  // the input ends the program, with status 0, after the presses
  Input quitInput;
};

const std::set<std::string> kPlace = {"helicopter place", "eye", "camera target"};

std::vector<ControlCase> cases() {
  using P = FlightPhase;
  const Input none{};
  return {
      {"t",
       "take off",
       {
           {"t on the ground", nullptr, key(XK_t), {"phase"}, {phaseBecomes(P::TakingOff)}},
           {"T on the ground",
            apptest::resetApp,
            key(XK_t, {XK_Shift_L}),
            {"phase"},
            {phaseBecomes(P::TakingOff)}},
           {"t while flying", flying, key(XK_t), {}, {}},
           {"t while paused",
            [] {
              apptest::resetApp();
              setPaused(true);
            },
            key(XK_t),
            {},
            {}},
       },
       false,
       none},
      {"l",
       "land (while flying)",
       {
           {"l while flying", flying, key(XK_l), {"phase"}, {phaseBecomes(P::Landing)}},
           {"L while flying",
            flying,
            key(XK_l, {XK_Shift_L}),
            {"phase"},
            {phaseBecomes(P::Landing)}},
           {"l on the ground", apptest::resetApp, key(XK_l), {}, {}},
       },
       false,
       none},
      {"arrows",
       "fly forward, back, left, right",
       {
           {"up while flying",
            flying,
            key(XK_Up),
            kPlace,
            {movedBy("helicopter place", {0, 0, 1}), targetOnHelicopter()}},
           {"up while flying and paused", flyingPaused, key(XK_Up), {}, {}},
           {"down while flying",
            flying,
            key(XK_Down),
            kPlace,
            {movedBy("helicopter place", {0, 0, -1}), targetOnHelicopter()}},
           {"left while flying",
            flying,
            key(XK_Left),
            kPlace,
            {movedBy("helicopter place", {1, 0, 0}), targetOnHelicopter()}},
           {"right while flying",
            flying,
            key(XK_Right),
            kPlace,
            {movedBy("helicopter place", {-1, 0, 0}), targetOnHelicopter()}},
           {"up on the ground", apptest::resetApp, key(XK_Up), {}, {}},
       },
       false,
       none},
      {"SHIFT+UP/DOWN",
       "climb / descend",
       {
           {"shift up while flying",
            flying,
            key(XK_Up, {XK_Shift_L}),
            kPlace,
            {movedBy("helicopter place", {0, kShiftClimbStep, 0})}},
           {"shift down while flying",
            flying,
            key(XK_Down, {XK_Shift_L}),
            kPlace,
            {movedBy("helicopter place", {0, -kShiftClimbStep, 0})}},
       },
       false,
       none},
      {"SHIFT+LEFT/RIGHT",
       "turn left / right",
       {
           {"shift left while flying",
            flying,
            key(XK_Left, {XK_Shift_L}),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {kShiftTurn}, 1e-4)}},
           {"shift right while flying",
            flying,
            key(XK_Right, {XK_Shift_L}),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {-kShiftTurn}, 1e-4)}},
       },
       false,
       none},
      {"CTRL+arrows",
       "move the camera target",
       {
           {"ctrl up",
            nullptr,
            key(XK_Up, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {0, 0, kPanStep})}},
           {"ctrl down",
            nullptr,
            key(XK_Down, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {0, 0, -kPanStep})}},
           {"ctrl left",
            nullptr,
            key(XK_Left, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {kPanStep, 0, 0})}},
           {"ctrl right while flying",
            flying,
            key(XK_Right, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {-kPanStep, 0, 0})}},
           {"ctrl right while paused",
            flyingPaused,
            key(XK_Right, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {-kPanStep, 0, 0})}},
       },
       false,
       none},
      {"held arrows",
       "glide on steadily, combined",
       {
           {"up held while flying",
            flying,
            hold(XK_Up),
            kPlace,
            {movedAtLeast("helicopter place", {0, 0, kFlyStep + kHeldFlySpeed}, 2)}},
           {"shift right held while flying",
            flying,
            hold(XK_Right, {XK_Shift_L}),
            {"helicopter heading", "eye"},
            {movedAtLeast("helicopter heading", {-(kShiftTurn + kHeldTurnSpeed)}, 6)}},
           {"ctrl left held on the ground",
            apptest::resetApp,
            hold(XK_Left, {XK_Control_L}),
            {"camera target"},
            {movedAtLeast("camera target", {kPanStep + kHeldPanSpeed, 0, 0}, 2)}},
           {"up held on the ground", apptest::resetApp, hold(XK_Up), {}, {}},
       },
       false,
       none},
      {"c",
       "aim the camera at the helicopter",
       {
           {"c",
            [] { xref = yref = zref = 5; },
            key(XK_c),
            {"camera target"},
            {targetOnHelicopter()}},
           {"C while flying",
            [] {
              flying();
              xref = -5;
            },
            key(XK_c, {XK_Shift_L}),
            {"camera target"},
            {targetOnHelicopter()}},
       },
       false,
       none},
      {"x / z",
       "widen / narrow the view",
       {
           {"x", nullptr, key(XK_x), {"field of view"}, {movedBy("field of view", {kZoomStep})}},
           {"X",
            nullptr,
            key(XK_x, {XK_Shift_L}),
            {"field of view"},
            {movedBy("field of view", {kZoomStep})}},
           {"z", nullptr, key(XK_z), {"field of view"}, {movedBy("field of view", {-kZoomStep})}},
           {"Z",
            nullptr,
            key(XK_z, {XK_Shift_L}),
            {"field of view"},
            {movedBy("field of view", {-kZoomStep})}},
           {"x while paused",
            flyingPaused,
            key(XK_x),
            {"field of view"},
            {movedBy("field of view", {kZoomStep})}},
       },
       false,
       none},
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
      {"f / F11",
       "full screen on / off",
       {
           {"f", nullptr, key(XK_f), {"full screen"}, {becomes("full screen", {1}, 0)}},
           {"F11", nullptr, key(XK_F11), {"full screen"}, {becomes("full screen", {0}, 0)}},
           {"F11 again", nullptr, key(XK_F11), {"full screen"}, {becomes("full screen", {1}, 0)}},
           {"F",
            nullptr,
            key(XK_f, {XK_Shift_L}),
            {"full screen"},
            {becomes("full screen", {0}, 0)}},
       },
       false,
       none},
      {"p",
       "save a screenshot (PNG)",
       {
           {"p", nullptr, key(XK_p), {"screenshots"}, {movedBy("screenshots", {1}, 0)}},
           {"P",
            nullptr,
            key(XK_p, {XK_Shift_L}),
            {"screenshots"},
            {movedBy("screenshots", {1}, 0)}},
       },
       false,
       none},
      {"h / F1",
       "show / hide these controls",
       {
           {"h", nullptr, key(XK_h), {"controls shown"}, {becomes("controls shown", {1}, 0)}},
           {"F1", nullptr, key(XK_F1), {"controls shown"}, {becomes("controls shown", {0}, 0)}},
           {"F1 again",
            nullptr,
            key(XK_F1),
            {"controls shown"},
            {becomes("controls shown", {1}, 0)}},
           {"H",
            nullptr,
            key(XK_h, {XK_Shift_L}),
            {"controls shown"},
            {becomes("controls shown", {0}, 0)}},
       },
       false,
       none},
      {"i",
       "show / hide the status line",
       {
           {"i", nullptr, key(XK_i), {"status line shown"}, {becomes("status line shown", {1}, 0)}},
           {"I",
            nullptr,
            key(XK_i, {XK_Shift_L}),
            {"status line shown"},
            {becomes("status line shown", {0}, 0)}},
       },
       false,
       none},
      {"m",
       "mute / unmute the rotor sound",
       {
           {"m", nullptr, key(XK_m), {"sound muted"}, {becomes("sound muted", {1}, 0)}},
           {"M",
            nullptr,
            key(XK_m, {XK_Shift_L}),
            {"sound muted"},
            {becomes("sound muted", {0}, 0)}},
       },
       false,
       none},
      {"s",
       "show / hide the shadow",
       {
           {"s", nullptr, key(XK_s), {"shadow shown"}, {becomes("shadow shown", {1}, 0)}},
           {"S",
            nullptr,
            key(XK_s, {XK_Shift_L}),
            {"shadow shown"},
            {becomes("shadow shown", {0}, 0)}},
           {"s while flying",
            flying,
            key(XK_s),
            {"shadow shown"},
            {becomes("shadow shown", {1}, 0)}},
       },
       false,
       none},
      {"Space",
       "pause / resume",
       {
           {"Space", nullptr, key(XK_space), {"paused"}, {becomes("paused", {1}, 0)}},
           {"Space again", nullptr, key(XK_space), {"paused"}, {becomes("paused", {0}, 0)}},
       },
       false,
       none},
      {"pad left stick",
       "fly forward, back, left, right",
       {
           {"forward while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, 0, kHeldFlySpeed}, 1e-4), targetOnHelicopter()}},
           {"back while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMax),
            kPlace,
            {movedBy("helicopter place", {0, 0, -kHeldFlySpeed}, 1e-4)}},
           {"left while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTX, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {kHeldFlySpeed, 0, 0}, 1e-4)}},
           {"right half-way while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTX, testpad::axisAt(0.5)),
            kPlace,
            {movedBy("helicopter place",
                     {-kHeldFlySpeed * (0.5 - Gamepads::kDefaultDeadZone) /
                          (1 - Gamepads::kDefaultDeadZone),
                      0, 0},
                     1e-3)}},
           {"forward while flying and paused",
            flyingPaused,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin),
            {},
            {}},
           {"forward inside the dead zone while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::axisAt(-0.1)),
            {},
            {}},
           {"forward on the ground",
            apptest::resetApp,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin),
            {},
            {}},
       },
       false,
       none},
      {"pad right stick",
       "turn / climb, descend",
       {
           {"right while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {-kHeldTurnSpeed}, 1e-3)}},
           {"left while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMin),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {kHeldTurnSpeed}, 1e-3)}},
           {"forward while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTY, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, kHeldClimbSpeed, 0}, 1e-4)}},
           {"back while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTY, testpad::kAxisMax),
            kPlace,
            {movedBy("helicopter place", {0, -kHeldClimbSpeed, 0}, 1e-4)}},
           {"right on the ground",
            apptest::resetApp,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax),
            {},
            {}},
       },
       false,
       none},
      {"pad triggers",
       "climb / descend",
       {
           {"right while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, testpad::triggerAt(1)),
            kPlace,
            {movedBy("helicopter place", {0, kHeldClimbSpeed, 0}, 1e-4)}},
           {"left while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, testpad::triggerAt(1)),
            kPlace,
            {movedBy("helicopter place", {0, -kHeldClimbSpeed, 0}, 1e-4)}},
           {"right on the ground",
            apptest::resetApp,
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, testpad::triggerAt(1)),
            {},
            {}},
       },
       false,
       none},
      {"pad A / B",
       "take off / land, as t / l",
       {
           {"A on the ground",
            apptest::resetApp,
            padButton(SDL_CONTROLLER_BUTTON_A),
            {"phase"},
            {phaseBecomes(P::TakingOff)}},
           {"A while flying", flying, padButton(SDL_CONTROLLER_BUTTON_A), {}, {}},
           {"B while flying",
            flying,
            padButton(SDL_CONTROLLER_BUTTON_B),
            {"phase"},
            {phaseBecomes(P::Landing)}},
           {"B on the ground", apptest::resetApp, padButton(SDL_CONTROLLER_BUTTON_B), {}, {}},
           {"A while paused",
            [] {
              apptest::resetApp();
              setPaused(true);
            },
            padButton(SDL_CONTROLLER_BUTTON_A),
            {},
            {}},
       },
       false,
       none},
      {"pad Y",
       "aim the camera, as c",
       {
           {"Y while flying",
            [] {
              flying();
              xref = -5;
            },
            padButton(SDL_CONTROLLER_BUTTON_Y),
            {"camera target"},
            {targetOnHelicopter()}},
       },
       false,
       none},
      {"pad shoulders",
       "narrow / widen the view, as z / x",
       {
           {"left",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
            {"field of view"},
            {movedBy("field of view", {-kZoomStep})}},
           {"right",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
            {"field of view"},
            {movedBy("field of view", {kZoomStep})}},
       },
       false,
       none},
      {"pad Back",
       "show / hide these controls, as h",
       {
           {"Back",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_BACK),
            {"controls shown"},
            {becomes("controls shown", {1}, 0)}},
           {"Back again",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_BACK),
            {"controls shown"},
            {becomes("controls shown", {0}, 0)}},
       },
       false,
       none},
      {"pad Start",
       "pause / resume, as Space",
       {
           {"Start",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_START),
            {"paused"},
            {becomes("paused", {1}, 0)}},
           {"Start again",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_START),
            {"paused"},
            {becomes("paused", {0}, 0)}},
           {"Start while flying",
            flying,
            padButton(SDL_CONTROLLER_BUTTON_START),
            {"paused"},
            {becomes("paused", {1}, 0)}},
       },
       false,
       none},
      {"flight stick",
       "fly, turn, climb, take off, land",
       {
           {"forward while flying",
            flying,
            stickAxis(1, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, 0, kHeldFlySpeed}, 1e-4)}},
           {"right while flying",
            flying,
            stickAxis(0, testpad::kAxisMax),
            kPlace,
            {movedBy("helicopter place", {-kHeldFlySpeed, 0, 0}, 1e-4)}},
           {"twisted left while flying",
            flying,
            stickAxis(2, testpad::kAxisMin),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {kHeldTurnSpeed}, 1e-3)}},
           {"throttle forward while flying",
            flying,
            stickAxis(3, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, kHeldClimbSpeed, 0}, 1e-4)}},
           {"button 1 on the ground",
            apptest::resetApp,
            stickButton(0),
            {"phase"},
            {phaseBecomes(P::TakingOff)}},
           {"button 2 while flying", flying, stickButton(1), {"phase"}, {phaseBecomes(P::Landing)}},
           {"button 3 while flying", flying, stickButton(2), {}, {}},
       },
       false,
       none},
      {"Esc", "quit", {}, true, key(XK_Escape)},
  };
}

const ControlCase* caseFor(const char* input) {
  static const std::vector<ControlCase> all = cases();
  for (const ControlCase& c : all) {
    if (std::string(c.input) == input) {
      return &c;
    }
  }
  return nullptr;
}

class AppControls : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(xprog::currentInputWindow(&gDisplay, &gWindow), "");
    glutKeyboardFunc(countedKeyboard);
    glutSpecialFunc(countedSpecial);
    glutSpecialUpFunc(specialKeyReleased);
    glutMouseFunc(countedMouse);
    glutMotionFunc(countedMotion);
    glutDisplayFunc(countedDisplay);
    glutReshapeFunc(reshape);
    menu();
    glutAttachMenu(GLUT_RIGHT_BUTTON);
    // The pads as the program reads them, and the test's own hold on SDL's joysticks for its
    // virtual ones.
    startGamepads(Gamepads::kDefaultDeadZone);
    ASSERT_TRUE(gamepads().started());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    listenToPads();
    onPadButton(countedPadButton);
    // Screenshots go to the working folder: a folder of this test's own. The frames are drawn
    // without textures (none is loaded), which makes no difference to what is checked.
    // The child that a quitting case runs in takes the parent's folder as it is.
    const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
    const std::string folder =
        child ? testgl::outputDir() + "/app_controls" : runprog::freshFolder("app_controls");
    ASSERT_EQ(chdir(folder.c_str()), 0) << folder;
  }

  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
    int x, y;
    xprog::placeAwayFromOthers(gDisplay, testgl::kWindowSize, &x, &y);
    glutPositionWindow(x, y);
    glutReshapeWindow(testgl::kWindowSize, testgl::kWindowSize);
    ASSERT_TRUE(pumpUntil([&] {
      return glutGet(GLUT_WINDOW_X) == x && glutGet(GLUT_WINDOW_Y) == y &&
             glutGet(GLUT_WINDOW_WIDTH) == testgl::kWindowSize;
    })) << "the window did not move";
    xprog::takeFocus(gDisplay, gWindow);
  }

  void TearDown() override {
    apptest::switchOffToggles();
    if (isFullScreen()) {
      toggleFullScreen();
    }
    if (myWorld.lightsOn != 0) {
      mainMenu(kMenuLights);
    }
    apptest::resetApp();
  }
};

TEST_P(AppControls, TheRowsInputDoesWhatTheRowSays) {
  const Control& row = programControls()[GetParam()];
  const ControlCase* c = caseFor(row.input);
  ASSERT_NE(c, nullptr) << "no case for the control \"" << row.input << "\" (\"" << row.effect
                        << "\"): add one to cases()";
  ASSERT_STREQ(row.effect, c->effect)
      << "the table says \"" << row.input << "\" does \"" << row.effect << "\"";
  for (const Press& p : c->presses) {
    SCOPED_TRACE(p.what);
    if (p.prepare) {
      p.prepare();
    }
    const Snapshot before = snapshot();
    const Snapshot after = give(p.input);
    if (HasFatalFailure()) {
      return;
    }
    EXPECT_EQ(changes(before, after), p.changed);
    for (const Check& check : p.checks) {
      check(before, after);
    }
  }
  if (c->quits) {
    // The program ends in a child that runs this test again from the start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          // The leak check gl_test_main makes at its end, made before the program ends.
          testgl::checkLeaksNow();
          give(c->quitInput);
          // Not reached when the input quits.
          std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, AppControls,
                         ::testing::Range(0, static_cast<int>(programControls().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                           std::string name;
                           for (const char* p = programControls()[i.param].input; *p != '\0'; p++) {
                             name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p
                                                                                         : '_');
                           }
                           return std::to_string(i.param) + "_" + name;
                         });

// A case whose control has left the table, or whose input is misspelt, is a row that is missing.
TEST(AppControlsCases, EveryCaseIsARowOfTheTable) {
  for (const ControlCase& c : cases()) {
    bool found = false;
    for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
      found = found || std::string(programControls()[i].input) == c.input;
    }
    EXPECT_TRUE(found) << "the table has no control \"" << c.input << "\"";
  }
}

}  // namespace
