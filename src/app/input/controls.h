// The program's controls: the one table of them (the row's shape is in app/controls.h). Each row
// is a control as the user reads of it, with its words for the README, --help, the manual page
// and the help panel, its kind (what the pause and the demo make of it), the inputs that give it
// and the function each runs. Every callback finds its input here (input/dispatch.h); nothing
// else in the program lists keys or buttons. A control is added, changed or taken away here, and
// the README's row with it: test_readme_controls holds the README to this table row by row, and
// test_key_controls, test_mouse_controls and test_pad_controls drive every row's input through the
// real callbacks to see it do what it says.
#ifndef HOVERDRIFT_APP_INPUT_CONTROLS_H
#define HOVERDRIFT_APP_INPUT_CONTROLS_H

#include <GL/gl.h>

#include <string>

#include "app/controls.h"

// The codes of the inputs GLUT has no names for.
// The character GLUT delivers for the Esc key.
constexpr unsigned char kEscapeKey = 27;
// The key that pauses and resumes: Space.
constexpr unsigned char kPauseKey = ' ';
// freeglut hands a wheel notch to the mouse callback as these buttons (X's buttons 4 and 5).
constexpr int kWheelForwardButton = 3;
constexpr int kWheelBackButton = 4;
// Values of the right-button menu's entries (input/menu.h).
constexpr GLint kMenuReset = 1;
constexpr GLint kMenuLights = 2;
constexpr GLint kMenuQuit = 3;

// The numbers the rows' words quote, each the program's constant of it.
struct ControlNumbers {
  double takeOffHeight;    // world units a take-off climbs
  double heldFlySpeed;     // world units a second a held arrow flies
  double heldClimbSpeed;   // world units a second a held arrow climbs
  double heldTurnSpeed;    // degrees a second a held arrow turns
  double heldPanSpeed;     // world units a second a held arrow pans the target
  double narrowestView;    // degrees, the zoom's bound
  double widestView;       // degrees, the zoom's other bound
  double range;            // world units from the middle the helicopter may fly
  double deadZonePercent;  // a stick's travel that counts as nothing unless --dead-zone sets it
};
ControlNumbers programNumbers();
// The table with its words built from `numbers`: the program's is built from programNumbers().
ControlTable buildControls(const ControlNumbers& numbers);

// The table the program has.
const ControlTable& programControls();
// The table every callback, --help and the help panel read: the program's, unless a test has
// handed another (a row added, say); nullptr hands the program's back.
const ControlTable& controls();
void useControls(const ControlTable* table);

// A number as the controls' words write it: the fewest digits that say it, "25" or "1.25".
std::string controlNumber(double value);

#endif  // HOVERDRIFT_APP_INPUT_CONTROLS_H
