// The table of controls: each control's words, its kind and its inputs, each with what it runs
// (input/controlruns.h). The words that quote a constant (a speed, a bound, the dead zone) are
// built from it, so that they say what the program does.
#include "app/input/controls.h"

#include <GL/glut.h>

#include <cstdio>

#include "app/flight/animations.h"
#include "app/flight/arrows.h"
#include "app/flight/camera.h"
#include "app/input/controlruns.h"
#include "app/platform/CGamepads.h"
#include "scene/CWorld.h"

using namespace controlruns;

namespace {

// --- The inputs, by device ---

// An input that is no part of the flight (ControlInput::recorded): a recording leaves it out.
ControlInput unrecorded(ControlInput input) {
  // The parameter is a copy, so only this flag changes and the device, code, run and argument pass
  // through as given. runControl doesn't look at the flag: it hands these inputs to recordInput
  // like the others, and the flag goes along with them.
  input.recorded = false;
  return input;
}

// Letters must be given in lower case. The lookup lowers the typed character and compares it with
// this code as it stands, so a typed 'T' (84) becomes 't' (116) and finds the row, while a row
// written with 'T' would never match. Modifiers play no part in matching a key.
ControlInput key(unsigned char character, ControlRun run, int argument = 0) {
  return {InputDevice::kKey, character, run, argument};
}
// With the default rule the key matches whatever modifiers are down, so SHIFT+F1 finds the same
// row as F1.
ControlInput special(int glutKey, ControlRun run, ModifierRule modifiers = ModifierRule::kAny) {
  return {InputDevice::kSpecialKey, glutKey, run, 0, modifiers};
}
// An arrow with `modifiers`: pressed it does a step, held it goes on (flight/CHeldKeys.h).
ControlInput arrow(int glutKey, ModifierRule modifiers, ControlRun run = arrowPressed) {
  // The closing `true` is `holds`: it sends the press through holdArrow before the run, and the
  // keyboard's repeats of a held arrow stop there. The argument stays 0 because arrowPressed and
  // arrowPans take the arrow from the input's code.
  return {InputDevice::kSpecialKey, glutKey, run, 0, modifiers, true};
}
// The argument has no default, as a button here has to say which way it goes: zoomView multiplies
// its step by it, so -1 narrows and 1 widens.
ControlInput mouseButton(int glutButton, ControlRun run, int argument) {
  return {InputDevice::kMouseButton, glutButton, run, argument};
}
// The device matters as well as the value. Dispatch restarts the recording only for a menu entry
// with kMenuReset, so resetFlight run from a key would be recorded as an ordinary input instead.
ControlInput menuEntry(int value, ControlRun run) {
  return {InputDevice::kMenuEntry, value, run, 0};
}
// The button is stored as the same int that padButtonPressed casts to when it looks a press up.
// That press arrives empty, so whatever a function needs to know about the button has to be in
// `argument`.
ControlInput padButton(PadButton button, ControlRun run, int argument = 0) {
  return {InputDevice::kPadButton, static_cast<int>(button), run, argument};
}
// A stick's axis: `arrow` for its share above 0, the opposite arrow below. Axes that run the same
// function with the same arrow add their shares in a step, the sum kept within 1 (the right
// stick's climb and the triggers').
ControlInput padAxis(PadAxis axis, ControlRun run, int arrow) {
  // The arrow goes in as the argument, and the modifier comes from the function: stickFlies passes
  // none, stickTurnsOrClimbs passes SHIFT. For example, a right stick at 0.6 with UP and a left
  // trigger at 0.2 with DOWN share a function and a line, so they run once as UP with 0.6 - 0.2 =
  // 0.4; with the right trigger at 0.7 instead, 1.3 is cut to 1.
  return {InputDevice::kPadAxis, static_cast<int>(axis), run, arrow};
}

// Words for a row that has no inputs of its own, since a hold begins with a press found in one of
// the arrow rows. The speeds follow `n`, but the half second is written out in the text, so a
// change to the delay has to be made here too.
std::string heldArrowsDescription(const ControlNumbers& n) {
  return "held for half a second, an arrow goes on doing what it does every animation step, "
         "smoothly: " +
         controlNumber(n.heldFlySpeed) + " units a second along the axes, " +
         controlNumber(n.heldClimbSpeed) + " units a second up or down, " +
         controlNumber(n.heldTurnSpeed) + " degrees a second turning, " +
         controlNumber(n.heldPanSpeed) +
         " units a second of target; arrows held together combine, and SHIFT or CTRL pressed or "
         "let go during a hold changes the motion at the next step";
}

}  // namespace

// The values are matched to the fields of ControlNumbers by position alone. Those fields are all
// doubles, so two swapped lines would still compile and the help would quote the wrong numbers.
// The dead zone is turned from a fraction into a percentage: 0.25 would read as 25.
ControlNumbers programNumbers() {
  return {kTakeOffHeight,
          kHeldFlySpeed,
          kHeldClimbSpeed,
          kHeldTurnSpeed,
          kHeldPanSpeed,
          kMinFieldOfView,
          kMaxFieldOfView,
          World::kMaxHorizontalDistance,
          Gamepads::kDefaultDeadZone * 100};
}

// The numbers come in as a parameter, so the words can be built from values other than the
// program's; the inputs and the functions they run don't depend on them.
ControlTable buildControls(const ControlNumbers& n) {
  using K = ControlKind;
  using M = ModifierRule;
  // This rule refuses exactly SHIFT and exactly CTRL, so a bare arrow, ALT with an arrow, and
  // SHIFT and CTRL together all fly. With kShiftAlone and kCtrlAlone it covers each combination of
  // modifiers once, so an arrow press finds one row whatever the order of the arrow rows.
  const M plain = M::kNeitherAlone;
  // Order counts: findControl returns the first match, so an input repeated in a later row is
  // never reached, and the stick sums run in table order. The flag after the three texts is true
  // for the gamepad and flight stick rows. The kind decides what runControl does first: kFlies is
  // refused while paused, and anything but kLooks ends the demo. A row with empty inputs is there
  // for its words only and can't be found by a lookup.
  return {
      {"t",
       "take off",
       "take off",
       "take off: the rotors spin up, then the helicopter climbs about " +
           controlNumber(n.takeOffHeight) + " units and flies (ignored while flying)",
       false,
       K::kFlies,
       {key('t', takeOff)}},
      {"l",
       "land (while flying)",
       "land",
       "land: it comes down and the rotors spin down (only while flying)",
       false,
       K::kFlies,
       {key('l', land)}},
      {"arrows",
       "fly forward, back, left, right",
       "fly",
       "while flying: move one unit forward, back, left or right along the helicopter's own axes",
       false,
       K::kFlies,
       {arrow(GLUT_KEY_UP, plain), arrow(GLUT_KEY_DOWN, plain), arrow(GLUT_KEY_LEFT, plain),
        arrow(GLUT_KEY_RIGHT, plain)}},
      {"SHIFT+UP/DOWN",
       "climb / descend",
       "climb / descend",
       "while flying: climb / descend",
       false,
       K::kFlies,
       {arrow(GLUT_KEY_UP, M::kShiftAlone), arrow(GLUT_KEY_DOWN, M::kShiftAlone)}},
      {"SHIFT+LEFT/RIGHT",
       "turn left / right",
       "turn",
       "while flying: turn left / right, the camera turning along",
       false,
       K::kFlies,
       {arrow(GLUT_KEY_LEFT, M::kShiftAlone), arrow(GLUT_KEY_RIGHT, M::kShiftAlone)}},
      {"CTRL+arrows",
       "move the camera target",
       "move the target",
       "at any time: move the camera's target point",
       false,
       K::kTakesOver,
       {arrow(GLUT_KEY_UP, M::kCtrlAlone, arrowPans),
        arrow(GLUT_KEY_DOWN, M::kCtrlAlone, arrowPans),
        arrow(GLUT_KEY_LEFT, M::kCtrlAlone, arrowPans),
        arrow(GLUT_KEY_RIGHT, M::kCtrlAlone, arrowPans)}},
      {"held arrows",
       "glide on steadily, combined",
       "glide on",
       heldArrowsDescription(n),
       false,
       K::kFlies,
       {}},
      {"c",
       "aim the camera at the helicopter",
       "aim at the helicopter",
       "aim the camera at the helicopter",
       false,
       K::kTakesOver,
       {key('c', aimCamera)}},
      {"x / z",
       "widen / narrow the view",
       "widen / narrow",
       "widen / narrow the view by a degree (kept between " + controlNumber(n.narrowestView) +
           " and " + controlNumber(n.widestView) + " degrees)",
       false,
       K::kLooks,
       {key('x', zoomView, 1), key('z', zoomView, -1)}},
      {"wheel",
       "narrow / widen the view, as z / x",
       "narrow / widen",
       "a notch forward narrows the view as z does, a notch back widens it as x does",
       false,
       K::kLooks,
       {mouseButton(kWheelForwardButton, zoomView, -1),
        mouseButton(kWheelBackButton, zoomView, 1)}},
      {"left drag",
       "orbit the camera",
       "orbit the camera",
       "orbit the camera about the helicopter",
       false,
       K::kLooks,
       {{InputDevice::kDrag, 0, orbit, 0}}},
      {"right button",
       "menu: reset, lights, quit",
       "menu",
       "opens the menu; click an entry: \" Reset \" (back to the start, lights off), \" Turn "
       "Lights "
       "On/Off\", \" Quit\"",
       false,
       K::kTakesOver,
       {menuEntry(kMenuReset, resetFlight), menuEntry(kMenuLights, switchLights),
        unrecorded(menuEntry(kMenuQuit, quitProgram))}},
      {"f / F11",
       "full screen on / off",
       "full screen",
       "full screen, and back to the window's size and place",
       false,
       K::kLooks,
       {unrecorded(key('f', fullScreen)), unrecorded(special(GLUT_KEY_F11, fullScreen))}},
      {"p",
       "save a screenshot (PNG)",
       "screenshot",
       "save what the window shows as hoverdrift-NNN.png in the working directory (the first free "
       "number; no file is overwritten), and say its full path in the window",
       false,
       K::kLooks,
       {unrecorded(key('p', screenshot))}},
      {"r",
       "save the flight so far",
       "save the flight",
       "save the flight so far, from the start or the last Reset, as hoverdrift-flight-NNN.txt in "
       "the working directory (the first free number; no file is overwritten), to fly again with "
       "--replay, and say its full path in the window",
       false,
       K::kLooks,
       {unrecorded(key('r', saveFlight))}},
      {"h / F1",
       "show / hide these controls",
       "these controls",
       "show / hide the controls over the scene",
       false,
       K::kLooks,
       {key('h', help), special(GLUT_KEY_F1, help)}},
      {"i",
       "show / hide the status line",
       "status line",
       "show / hide the status line at the bottom: the flight's phase (grounded, taking off, "
       "flying, landing), the height, the heading in degrees, the distance from the middle against "
       "the limit of " +
           controlNumber(n.range) +
           ", the rotor speed in revolutions a minute, and the frames a second over the last "
           "second",
       false,
       K::kLooks,
       {key('i', statusLine)}},
      {"m",
       "mute / unmute the rotor sound",
       "sound on / off",
       "mute / unmute the rotor sound (--mute starts muted)",
       false,
       K::kLooks,
       {unrecorded(key('m', mute))}},
      {"s",
       "show / hide the shadow",
       "shadow",
       "show / hide the helicopter's shadow on the ground straight below it, which shows where it "
       "is and how high (off at start)",
       false,
       K::kLooks,
       {key('s', shadow)}},
      {"Space",
       "pause / resume",
       "pause",
       "pause / resume: nothing moves while paused and the rotors fall silent, the camera can "
       "still be dragged and zoomed, and the program pauses by itself while its window is "
       "iconified or once it has stayed wholly covered for two seconds",
       false,
       K::kLooks,
       {key(kPauseKey, pause)}},
      {"pad left stick",
       "fly forward, back, left, right",
       "fly",
       "on a gamepad, while flying: fly forward, back, left or right along the helicopter's own "
       "axes, the faster the farther the stick is pushed past its dead zone (" +
           controlNumber(n.deadZonePercent) +
           " % of its travel unless --dead-zone sets it), pushed all the way as fast as held "
           "arrows",
       true,
       K::kFlies,
       {padAxis(PadAxis::kLeftY, stickFlies, GLUT_KEY_UP),
        padAxis(PadAxis::kLeftX, stickFlies, GLUT_KEY_RIGHT)}},
      {"pad right stick",
       "turn / climb, descend",
       "turn / climb",
       "on a gamepad, while flying: pushed left / right it turns left / right, pushed forward / "
       "back it climbs / descends, in proportion as the left stick flies",
       true,
       K::kFlies,
       {padAxis(PadAxis::kRightX, stickTurnsOrClimbs, GLUT_KEY_RIGHT),
        padAxis(PadAxis::kRightY, stickTurnsOrClimbs, GLUT_KEY_UP)}},
      {"pad triggers",
       "climb / descend",
       "climb / descend",
       "on a gamepad, while flying: the right trigger climbs and the left one descends, in "
       "proportion as the right stick does",
       true,
       K::kFlies,
       {padAxis(PadAxis::kRightTrigger, stickTurnsOrClimbs, GLUT_KEY_UP),
        padAxis(PadAxis::kLeftTrigger, stickTurnsOrClimbs, GLUT_KEY_DOWN)}},
      {"pad A / B",
       "take off / land, as t / l",
       "take off / land",
       "on a gamepad: A takes off as t does, B lands as l does",
       true,
       K::kFlies,
       {padButton(PadButton::kA, takeOff), padButton(PadButton::kB, land)}},
      {"pad Y",
       "aim the camera, as c",
       "aim at the helicopter",
       "on a gamepad: aim the camera at the helicopter as c does",
       true,
       K::kTakesOver,
       {padButton(PadButton::kY, aimCamera)}},
      {"pad shoulders",
       "narrow / widen the view, as z / x",
       "narrow / widen",
       "on a gamepad: the left shoulder button narrows the view as z does, the right one widens "
       "it as x does",
       true,
       K::kLooks,
       {padButton(PadButton::kLeftShoulder, zoomView, -1),
        padButton(PadButton::kRightShoulder, zoomView, 1)}},
      {"pad Back",
       "show / hide these controls, as h",
       "these controls",
       "on a gamepad: show / hide the controls over the scene as h does",
       true,
       K::kLooks,
       {padButton(PadButton::kBack, help)}},
      {"pad Start",
       "pause / resume, as Space",
       "pause",
       "on a gamepad: pause / resume as Space does",
       true,
       K::kLooks,
       {padButton(PadButton::kStart, pause)}},
      // Read as a gamepad (platform/CGamepads.h): its axes and buttons are the pad's rows'.
      {"flight stick",
       "fly, turn, climb, take off, land",
       "fly, take off, land",
       "a joystick without a gamepad's mapping: its first two axes fly as the left stick does, a "
       "twist or third axis turns and a throttle or fourth axis climbs and descends as the right "
       "stick does (its middle holds the height), button 1 takes off and button 2 lands",
       true,
       K::kFlies,
       {}},
      {"Esc",
       "quit",
       "quit",
       "quit, as the menu's \" Quit\" does",
       false,
       K::kTakesOver,
       {unrecorded(key(kEscapeKey, quitProgram))}},
  };
}

namespace {
// Null stands for the program's own table. The pointer is borrowed, and nothing here frees it.
const ControlTable* gTable = nullptr;
}  // namespace

// Six significant digits at most, with trailing zeros dropped: 25.0 gives "25". This also hides
// rounding left by arithmetic, as 0.07 * 100 is slightly above 7 in a double and still reads "7".
// From a million up the form changes to "1e+06".
std::string controlNumber(double value) {
  // Room to spare: the longest finite results, such as "-1.23457e-308", take 13 characters and the
  // terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Built at the first call and kept until the program ends, so the row and input pointers that
// findControl takes from it stay valid between calls.
const ControlTable& programControls() {
  static const ControlTable table = buildControls(programNumbers());
  return table;
}

// The choice is made afresh at each call, so a table handed to useControls counts from the next
// lookup on.
const ControlTable& controls() {
  return gTable != nullptr ? *gTable : programControls();
}

// Only the address is kept, so the caller's table must outlive its use here. Swap tables between
// inputs, not from a function an input runs: padSticksStep gathers pointers into the current table
// and then runs them one after another, and they would dangle if the old table were destroyed
// midway.
void useControls(const ControlTable* table) {
  gTable = table;
}
