// The application shell's one header: its globals, its constants and its functions, defined in the
// files of src/app by role (globals, startup, frame, window, pace, menu, input, flight).
//
// Controls (upper and lower case alike):
//   t             take off; ignored while flying, and during a take-off or landing it starts
//                 the take-off again from where the helicopter hangs
//   l             land; only while flying
//   c             aim the camera at the helicopter
//   x, z          widen or narrow the view by a degree, kept within 19..160 degrees
//   arrows        while flying: move along the helicopter's own axes, one unit a press
//   SHIFT+arrows  while flying: UP and DOWN climb and descend, LEFT and RIGHT turn it and the eye
//   CTRL+arrows   at any time: move the camera target
//   left drag     orbit the eye about the helicopter
//   right button  the menu: " Reset ", " Turn Lights On/Off", " Quit"
//   f, F11        full screen, and back to the window's size and place
//   h, F1         show or hide the controls over the scene
//   p             save the window's picture as hoverdrift-NNN.png in the working directory
//   Esc           quit, as the menu's " Quit" does
//
// The flight is a state machine over the one installed animation and `flight`:
//   grounded (no animation) --t--> taking off (takeOffAnimation: spin-up, then climb)
//   --climbed 4--> flying (flyingAnimation, flight true) --l--> landing (landingAnimation: descent,
//   then spin-down) --rotor stopped--> grounded. Reset goes to grounded from anywhere.
#ifndef HOVERDRIFT_APP_PROJECT_MAIN_H
#define HOVERDRIFT_APP_PROJECT_MAIN_H

#include <GL/gl.h>

#include "scene/CWorld.h"

extern GLint winWidth, winHeight;  // requested window size
extern GLdouble xeye, yeye, zeye;  // camera eye point
extern GLfloat xref, yref, zref;   // camera reference (look-at) point
extern GLfloat Vx, Vy, Vz;         // camera up vector
extern GLfloat vangle;             // vertical field of view, degrees
extern GLfloat dnear, dfar;        // clipping distances
extern GLuint textures[7];         // the texture table
extern GLint moving;               // 1 while a left-button drag is in progress
extern GLint xBegin, yBegin;       // pointer position at the previous drag event
extern bool flight;                // true while flying
extern GLfloat helispeed;          // rotor speed, degrees of rotor turn per millisecond
extern GLfloat height;             // height climbed since the last take-off began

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

// Left-button drag: rotateEye angle per motion event; the eye turns 0.7 of it, 2.1 degrees.
constexpr GLdouble kDragTurnRequest = 3.0;
constexpr GLdouble kLowestEyeHeight = 0.0;  // world y the eye never goes below while dragging

// Zoom keys x and z.
constexpr GLfloat kZoomStep = 1.0f;          // degrees
constexpr GLfloat kMinFieldOfView = 19.0f;   // degrees, after x or z
constexpr GLfloat kMaxFieldOfView = 160.0f;  // degrees, after x or z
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
int millisecondClock();

// The field of view handed to gluPerspective: vangle, but never more than
// kMaxProjectionFieldOfView.
GLdouble projectionFieldOfView();

// Chooses the one folder init() loads the seven textures from (CTextureFolder.h): `given`, the
// --textures folder, when it is not null, else the first that exists of ./texture/, texture/
// beside the program and ../share/hoverdrift/texture/ from the program's folder, which is found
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
// Keyboard callback: c, t, l, x, z, f, h, p in either case, and Esc.
void keyboardAction(unsigned char key, int x, int y);
// Special-key callback: the arrow keys, with the modifiers GLUT reports for this key event, F1
// and F11.
void processSpecialKeys(int key, int x, int y);
// Mouse-button callback: the left button starts and ends a drag.
void mouseAction(int button, int state, int x, int y);
// Motion callback: while dragging, turns the eye about the helicopter.
void mouseMotion(GLint x, GLint y);

// The animation that runs, one of the three below or none (nullptr). The keys, the menu and the
// animations themselves install and remove it; installing one replaces the one before, and the
// steps go on at kStepsPerSecond from the first step of a run, which is due at once.
using AnimationStep = void (*)();
void setAnimation(AnimationStep step);
AnimationStep installedAnimation();

// The animation steps, each one step a call. Each turns the rotors by the clock time since its
// own previous call.
// Spin-up, then climb; hands over to flyingAnimation once kTakeOffHeight is climbed.
void takeOffAnimation();
// Spins the rotors at the speed the take-off reached.
void flyingAnimation();
// Descent, then spin-down; removes itself when the rotor has stopped.
void landingAnimation();

#endif  // HOVERDRIFT_APP_PROJECT_MAIN_H
