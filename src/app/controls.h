// The shape of the program's table of controls: one row for each control the user reads of (in
// the README, --help, the manual page and the help panel), with the inputs that give it and what
// each runs. The table itself is the input room's (input/controls.h), as the functions its rows
// run belong to the rooms beneath that one; the rooms that only show the rows (the help panel,
// --help, the manual page's tool) read them through these types, handed the table.
//
// A row's kind is what the pause and the demo make of it:
//   flies      while paused it does nothing but say so; otherwise it ends the demo
//   takes over it ends the demo, and acts while paused too (the camera's own keys, the menu)
//   looks      it acts during the demo without ending it, and while paused (the panel, the zoom)
// An input no row names (a letter that does nothing, the middle button) takes over.
#ifndef HOVERDRIFT_APP_CONTROLS_H
#define HOVERDRIFT_APP_CONTROLS_H

#include <string>
#include <vector>

enum class ControlKind { kFlies, kTakesOver, kLooks };

// Where an input comes from, and what its code is:
enum class InputDevice {
  kKey,          // a character key: its character, a letter in lower case matching either case
  kSpecialKey,   // one of GLUT's special keys (GLUT_KEY_*), with the modifiers of `modifiers`
  kMouseButton,  // a press of GLUT's mouse button `code` (the wheel's notches among them)
  kDrag,         // the left button held and moved; no code
  kMenuEntry,    // an entry of the right-button menu: its value (input/menu.h)
  kPadButton,    // a gamepad's or joystick's button (PadButton, platform/CGamepads.h)
  kPadAxis,      // a stick's or trigger's share past its dead zone (PadAxis), every step
};

// The modifiers a special key's input takes, from what glutGetModifiers reports for its event.
enum class ModifierRule {
  kAny,           // whatever is held
  kShiftAlone,    // SHIFT and nothing else
  kCtrlAlone,     // CTRL and nothing else
  kNeitherAlone,  // anything but SHIFT alone or CTRL alone (nothing, ALT, SHIFT with CTRL)
};

// A pad's axes, as PadSticks (platform/CGamepads.h) holds them.
enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };

struct Control;
struct ControlInput;

// What one input hands the function it runs.
struct ControlPress {
  int modifiers = 0;         // GLUT_ACTIVE_* bits held with a special key
  double share = 1.0;        // for a stick: the share of its travel past the dead zone, sign kept
  int x = 0, y = 0;          // the pointer in the window, for the mouse
  int fromX = 0, fromY = 0;  // for a drag: where the pointer was at its motion before, or its press
};

// What an input runs: `input` is the row's input that was given.
using ControlRun = void (*)(const ControlInput& input, const ControlPress& press);

struct ControlInput {
  InputDevice device;
  int code;        // the key, the button, the entry or the axis, by device (see InputDevice)
  ControlRun run;  // what it does
  int argument;    // handed to `run` with it: an arrow key, a direction (+1, -1), a share's sign
  ModifierRule modifiers = ModifierRule::kAny;  // a special key's
  // A special key that is held as well as pressed: held, the steps carry its motion on
  // (flight/CHeldKeys.h), and the keyboard's auto-repeat of it adds nothing.
  bool holds = false;
  // Part of the flight: a recording of the flight keeps it (input/recorder.h) and its replay runs
  // it again. What acts on the window, the sound, files or the program itself (full screen, mute,
  // a screenshot, saving the flight, quitting) is no part of it.
  bool recorded = true;
};

struct Control {
  const char* input;        // the key, button or combination, as the user reads it
  const char* effect;       // what it does, in a few words
  const char* brief;        // the fewest words that say it, for a help panel in a small window
  std::string description;  // what it does in full, one sentence without its full stop
  bool pad;                 // a gamepad's or a joystick's: the help panel lists it only while one
                            // is plugged in
  ControlKind kind;
  // What gives it. A row without inputs tells of the inputs of others (held arrows, a flight
  // stick read as a pad).
  std::vector<ControlInput> inputs;
};

using ControlTable = std::vector<Control>;

#endif  // HOVERDRIFT_APP_CONTROLS_H
