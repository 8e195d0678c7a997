// The application shell's one header: its globals, its constants and its functions, defined in the
// files of src/app by role (globals, startup, frame, window, pace, menu, input, flight).
//
// The controls, what each key, button and drag does, are listed once, in kControls
// (src/app/controls.cpp); the callbacks below carry them out.
//
// The flight is a state machine over the one installed animation and `flight`:
//   grounded (no animation) --t--> taking off (takeOffAnimation: spin-up, then climb)
//   --climbed 4--> flying (flyingAnimation, flight true) --l--> landing (landingAnimation: descent,
//   then spin-down) --rotor stopped--> grounded. Reset goes to grounded from anywhere.
#ifndef HOVERDRIFT_APP_PROJECT_MAIN_H
#define HOVERDRIFT_APP_PROJECT_MAIN_H

#include <GL/gl.h>

#include <cstdint>

#include "core/texturetable.h"
#include "scene/CWorld.h"

class HeldKeys;
class DemoFlight;

extern GLint winWidth, winHeight;  // requested window size
extern GLdouble xeye, yeye, zeye;  // camera eye point
extern GLfloat xref, yref, zref;   // camera reference (look-at) point
extern GLfloat Vx, Vy, Vz;         // camera up vector
extern GLfloat vangle;             // vertical field of view, degrees
extern GLfloat dnear, dfar;        // clipping distances
extern GLint moving;               // 1 while a left-button drag is in progress
extern GLint xBegin, yBegin;       // pointer position at the previous drag event
extern bool flight;                // true while flying
extern GLfloat helispeed;          // rotor speed, degrees of rotor turn per millisecond
extern GLfloat height;             // height climbed since the last take-off began

// The texture table: its slots and their files are named in scene/texturetable.h.
extern GLuint textures[kTextureCount];

extern World myWorld;

extern const char* const kWindowTitle;
// The line printed at start that tells how to see the controls.
extern const char* const kControlsHint;
constexpr int kWindowX = 100, kWindowY = 100;  // where the window opens, in screen pixels

// The window's width / height, set on every resize: the projection keeps the picture's proportions
// whatever the window's shape. 1.0 until the first resize, and at the default 600 x 600.
extern GLdouble windowAspect;

// --- The constants of flying, each with its unit -------------------------------------------------

// Clock: the animations' elapsed time is counted in ticks of one millisecond. A step after a longer
// pause than this counts only this many, so the rotors do not jump by more than this many ticks.
constexpr int kMaxTicksPerStep = 1500;  // milliseconds

// Rotor speed: helispeed is in degrees of rotor turn per millisecond.
constexpr GLfloat kTakeOffStartSpeed = 0.05f;  // degrees per millisecond, set by `t`
constexpr double kSpinUpEndSpeed = 0.6;        // degrees per millisecond: spin-up while at or below
constexpr double kSpinUpGrowthPerStep = 0.01;  // fraction of helispeed added per spin-up step
constexpr double kSpinDownPerStep = 0.005;     // degrees per millisecond taken off per step

// Climb and descent of the take-off and landing: a fixed distance per step, so their pace is the
// pace of the steps (kStepsPerSecond); only the rotors follow the clock.
constexpr double kLiftStep = 0.05;             // world units per take-off or landing step
constexpr double kTakeOffHeight = 4.0;         // world units climbed before flying starts
constexpr double kClimbWideningPerStep = 0.2;  // degrees of field of view added per climb step

// The pace of the animations: steps per second of wall-clock time whatever the frame rate, so a
// take-off's 331 steps take about 5.5 s on any machine. A machine that draws slower runs several
// steps before a frame, at most this many: 60 steps a second hold down to 15 frames a second, and
// a longer stall is not caught up.
constexpr int kStepsPerSecond = 60;   // animation steps per second
constexpr int kMaxStepsPerFrame = 4;  // animation steps run before one frame, at most

// Arrow keys while flying.
constexpr GLdouble kFlyStep = 1.0;              // world units along the helicopter's own axes
constexpr GLdouble kShiftClimbStep = 0.05;      // world units up or down with SHIFT
constexpr GLdouble kShiftTurn = 3.0;            // degrees the helicopter turns with SHIFT
constexpr GLdouble kShiftEyeTurnRequest = 4.0;  // rotateEye angle; the eye turns 0.7 of it
constexpr GLfloat kPanStep = 1.0f;              // world units the target moves with CTRL

// Arrow keys held down: after the hold delay (about X's own) they go on moving every animation
// step, at the speed a default X desktop's auto-repeat of 25 presses a second gave: the same on
// every machine, whatever its repeat rate or frame rate.
constexpr double kHoldDelaySeconds = 0.5;  // seconds an arrow is held before it moves every step
constexpr int kHoldDelaySteps = 30;        // kHoldDelaySeconds in animation steps
static_assert(kHoldDelaySteps == kHoldDelaySeconds * kStepsPerSecond,
              "the hold delay in steps follows the delay in seconds");
constexpr double kHeldFlySpeed = 25.0;    // world units per second along the helicopter's axes
constexpr double kHeldClimbSpeed = 1.25;  // world units per second up or down with SHIFT
constexpr double kHeldTurnSpeed = 75.0;   // degrees per second the helicopter turns with SHIFT
constexpr double kHeldPanSpeed = 25.0;    // world units per second the target moves with CTRL

// What one arrow does once: a press, or one step of a hold. The eye turns 0.7 of eyeTurnRequest
// (rotateEye's angle) as the helicopter turns by `turn`.
struct ArrowAmounts {
  GLdouble fly;             // world units along the helicopter's own axes
  GLdouble climb;           // world units up or down with SHIFT
  GLdouble turn;            // degrees the helicopter turns with SHIFT
  GLdouble eyeTurnRequest;  // rotateEye angle that goes with the turn
  GLfloat pan;              // world units the target moves with CTRL
};

// Left-button drag: rotateEye angle per motion event; the eye turns 0.7 of it, 2.1 degrees.
constexpr GLdouble kDragTurnRequest = 3.0;
constexpr GLdouble kLowestEyeHeight = 0.0;  // world y the eye never goes below while dragging

// Zoom keys x and z, and the mouse wheel: a notch forward narrows the view as z does, a notch
// back widens it as x does.
constexpr GLfloat kZoomStep = 1.0f;          // degrees
constexpr GLfloat kMinFieldOfView = 19.0f;   // degrees, after x or z
constexpr GLfloat kMaxFieldOfView = 160.0f;  // degrees, after x or z
// freeglut hands a wheel notch to the mouse callback as these buttons (X's buttons 4 and 5).
constexpr int kWheelForwardButton = 3;
constexpr int kWheelBackButton = 4;
// gluPerspective needs a field of view below 180 degrees: at 180 the matrix is degenerate, beyond
// it the picture turns inside out and at 360 GLU sets no matrix at all. Take-offs widen vangle
// without a bound, so the projection is handed at most this many degrees.
constexpr GLfloat kMaxProjectionFieldOfView = 179.0f;

// The camera after a menu Reset; the eye is not the start value (3, 3.5, 7).
constexpr GLdouble kResetEye[3] = {3.0, 3.0, 7.0};
constexpr GLfloat kResetFieldOfView = 50.0f;  // degrees
constexpr GLfloat kResetNear = 1.0f;
constexpr GLfloat kResetFar = 180.0f;

// The character GLUT delivers for the Esc key.
constexpr unsigned char kEscapeKey = 27;

// Values of the right-button menu's entries.
constexpr GLint kMenuReset = 1;
constexpr GLint kMenuLights = 2;
constexpr GLint kMenuQuit = 3;

// --- Functions -----------------------------------------------------------------------------------

// Milliseconds of elapsed (wall-clock) time from a monotonic clock, counted from the first call.
// The animations use only differences of two readings. C's clock() would count processor time,
// which stands still while the program waits for events.
using Milliseconds = std::int64_t;
Milliseconds millisecondClock();
// Moves every later reading of millisecondClock() by `offset` milliseconds from the real elapsed
// time (0 puts it back): tests use it to run the animations months into a run.
void setMillisecondClockOffset(Milliseconds offset);

// The field of view handed to gluPerspective: vangle, but never more than
// kMaxProjectionFieldOfView.
GLdouble projectionFieldOfView();

// Chooses the one folder init() loads the seven textures from (CTextureFolder.h): `given`, the
// --textures folder, when it is not null, else the first that exists of ./texture/, texture/
// beside the program, ../share/hoverdrift/texture/ and ../share/games/hoverdrift/texture/ from
// the program's folder, which is found
// from /proc/self/exe or else argv0. When none exists, ends the program with status 1 after the
// loader's message for the first folder's grass.bmp (./texture/grass.bmp without --textures) and
// a line that tells where it looked. Needs no display.
void chooseTextureFolder(const char* given, const char* argv0);
// One-time GL settings and the seven texture loads, from ./texture/ unless chooseTextureFolder
// chose another folder. Needs the window's context.
void init();
// The start of every frame: clears it, and sets the projection and the camera from the globals
// (the field of view bounded below 180 degrees), with depth test and back-face culling on.
void beginFrame();
// The display callback: one frame, beginFrame() and the scene, then the swap.
void display();

// Reshape callback: the viewport takes the whole window and windowAspect its proportions.
void reshape(int windowWidth, int windowHeight);
// Full screen, or back to the size and place the window had before.
void toggleFullScreen();
bool isFullScreen();
// Ends the program with status 0, as the menu's " Quit" does.
void quit();

// Builds the right-button pop-up menu, with mainMenu as its callback. Called once by main.
void menu();
// Menu callback: kMenuReset, kMenuLights or kMenuQuit; other values only redraw.
void mainMenu(GLint option);
// The window's key and button callbacks that main installs. Each ends the demo flight, then does
// what the callback it hands over to does: keyboardAction, processSpecialKeys, mouseAction. An
// arrow's press starts a hold (HeldKeys), and a press of an arrow already down (the keyboard's
// auto-repeat) does nothing at all; its release ends the hold.
void keyPressed(unsigned char key, int x, int y);
void specialKeyPressed(int key, int x, int y);
void specialKeyReleased(int key, int x, int y);
void mouseButton(int button, int state, int x, int y);
// Menu status callback: opening the menu ends the demo flight as a button does.
void menuStatus(int status, int x, int y);

// Keyboard callback: c, t, l, x, z, f, h, i, p, m, s in either case, and Esc.
void keyboardAction(unsigned char key, int x, int y);
// Special-key callback: the arrow keys, with the modifiers GLUT reports for this key event, F1
// and F11.
void processSpecialKeys(int key, int x, int y);
// One arrow's action with the modifiers `modifiers` (GLUT_ACTIVE_* bits): CTRL alone pans the
// target at any time; otherwise only while flying, SHIFT alone climbs, descends or turns, and
// anything else moves along the helicopter's axes, within the flight limits.
void arrowAction(int key, int modifiers, const ArrowAmounts& amounts);
// A press does a whole unit; a step of a hold does a 1 / kStepsPerSecond share of the speeds.
extern const ArrowAmounts kArrowPress;
extern const ArrowAmounts kArrowHeldStep;

// The arrows held down, read by the steps; filled in by the key callbacks or the demo flight.
HeldKeys& heldKeys();
// The flight --demo flies by itself.
DemoFlight& demoFlight();
// Each arrow held past the hold delay does its step of motion, with the modifiers held now.
void heldMotionStep();

// The keyboard's auto-repeat: asks X to repeat key presses without releases in between, so that a
// repeat is a press of a key already down; where X cannot, GLUT drops the repeats. Needs the
// window.
void setUpKeyRepeat();
// Brings the held arrows in line with the keyboard as X has it now: an arrow X has up is
// released (its release went to another window, which had the focus), and the modifiers are the
// ones held now. Does nothing while no arrow is held.
void syncHeldKeysWithKeyboard(HeldKeys& keys);

// Mouse-button callback: the left button starts and ends a drag; a wheel notch zooms.
void mouseAction(int button, int state, int x, int y);
// Motion callback: while dragging, turns the eye about the helicopter.
void mouseMotion(GLint x, GLint y);

// The animation that runs, one of the three below or none (nullptr). The keys, the menu and the
// animations themselves install and remove it; installing one replaces the one before, and the
// steps go on at kStepsPerSecond from the first step of a run, which is due at once. Steps also
// run while an arrow is held or the demo flies, with no animation installed.
using AnimationStep = void (*)();
void setAnimation(AnimationStep step);
AnimationStep installedAnimation();
// Starts a run of steps if none runs and something needs them (a key was pressed, the demo began).
void wakeSteps();
// One step of everything that moves: the demo flight or the keyboard's state brought into the
// held keys, the installed animation, then the held motion.
void runStep();

// The animation steps, each one step a call. Each turns the rotors by the clock time since its
// own previous call.
// Spin-up, then climb; hands over to flyingAnimation once kTakeOffHeight is climbed.
void takeOffAnimation();
// Spins the rotors at the speed the take-off reached.
void flyingAnimation();
// Descent, then spin-down; removes itself when the rotor has stopped.
void landingAnimation();

#endif  // HOVERDRIFT_APP_PROJECT_MAIN_H
