// The program's shared ground: the globals every room of the shell reads, each with the one room
// that writes it; the few constants more than one room needs; and the program's named entry points
// (the functions GLUT calls, the one-time set-up and the three animations), each defined in the
// room named beside it. Everything else a room offers is declared in that room's own headers.
//
// The rooms of src/app, from the top down; a room includes and calls only the rooms below it:
//   shell     the program's start, its set-up and its frame
//   input     the key, button and menu callbacks
//   overlay   what is drawn over the scene: the help panel, the status line, the frame count
//   flight    the flight's state and animations, the camera, the held keys, the demo, the steps
//   platform  the window, X, the clock, screenshots, the sound device
// and beneath them this header, with globals.cpp and the table of controls (controls.h).
//
// The controls, what each key, button and drag does, are listed once, in the table of controls
// (input/controls.h), which every input callback reads.
#ifndef HOVERDRIFT_APP_PROJECT_MAIN_H
#define HOVERDRIFT_APP_PROJECT_MAIN_H

#include <GL/gl.h>

#include "core/texturetable.h"
#include "scene/CWorld.h"

// --- The globals, defined in globals.cpp -------------------------------------------------------
// Beside each: what it holds, and the room whose functions alone write it.

extern GLint winWidth, winHeight;  // requested window size; written by nothing after start
extern GLdouble xeye, yeye, zeye;  // camera eye point; flight: camera.cpp
extern GLfloat xref, yref, zref;   // camera reference (look-at) point; flight: camera.cpp
extern GLfloat Vx, Vy, Vz;         // camera up vector; flight: camera.cpp
extern GLfloat vangle;             // vertical field of view, degrees; flight: camera.cpp
extern GLfloat dnear, dfar;        // clipping distances; flight: camera.cpp
extern GLint moving;               // 1 while a left-button drag is in progress; input
extern GLint xBegin, yBegin;       // pointer position at the previous drag event; input
extern bool flight;                // true while flying; flight: CFlightState, animations
extern GLfloat helispeed;          // rotor speed, degrees of rotor turn per millisecond; the same
extern GLfloat height;             // height climbed since the last take-off began; the same

// The texture table: its slots and their files are named in core/texturetable.h. Filled by init().
extern GLuint textures[kTextureCount];

// The scene: the helicopter, the light and the lighting flag, written through its own operations
// (by the flight's rooms, and the lighting by World::switchLighting alone).
extern World myWorld;

// The window's width / height, set on every resize (platform: window.cpp): the projection keeps
// the picture's proportions whatever the window's shape. 1.0 until the first resize, and at the
// default 600 x 600.
extern GLdouble windowAspect;

extern const char* const kWindowTitle;
constexpr int kWindowX = 100, kWindowY = 100;  // where the window opens, in screen pixels

// --- The program's entry points ----------------------------------------------------------------

// shell: startup.cpp. One-time GL settings and the seven texture loads, from ./texture/ unless
// chooseTextureFolder (shell/startup.h) chose another folder. Needs the window's context.
void init();
// shell: frame.cpp. The start of every frame: clears it, and sets the projection and the camera
// from the globals (the field of view bounded below 180 degrees), with depth test and back-face
// culling on.
void beginFrame();
// shell: frame.cpp. The display callback: one frame, beginFrame() and the scene, then the swap.
void display();

// input: menu.cpp. Builds the right-button pop-up menu, with mainMenu as its callback. Called once
// by main.
void menu();
// input: menu.cpp. The menu has opened, or closed (the menu-status callback): once open, its
// window is drawn again shortly after it is shown, as the first frame freeglut draws it misses.
void menuOpened();
void menuClosed();
// input: menu.cpp. Menu callback: the entry's row of the table of controls, run; other values
// only redraw.
void mainMenu(GLint option);
// input: input.cpp. Keyboard callback: the key's row of the table of controls, run, in either
// case for a letter (a key no row names takes the controls from the demo).
void keyboardAction(unsigned char key, int x, int y);
// input: input.cpp. Special-key callback: the key's row, with the modifiers GLUT reports for this
// key event; an arrow held starts its hold, and the keyboard's repeat of it adds nothing.
void processSpecialKeys(int key, int x, int y);
// input: input.cpp. Mouse-button callback: the left button starts and ends a drag, and a click
// ends the demo; a wheel notch's row is run.
void mouseAction(int button, int state, int x, int y);
// input: input.cpp. Motion callback: while dragging, the drag's row turns the eye about the
// helicopter.
void mouseMotion(GLint x, GLint y);

// flight: animations.cpp. The animation steps, each one step a call, installed one at a time
// (flight/animations.h). Each turns the rotors by the clock time since its own previous call.
// The flight is a state machine over the installed animation and `flight`:
//   grounded (no animation) --t--> taking off (takeOffAnimation: spin-up, then climb)
//   --climbed 4--> flying (flyingAnimation, flight true) --l--> landing (landingAnimation: descent,
//   then spin-down) --rotor stopped--> grounded. Reset goes to grounded from anywhere.
// Spin-up, then climb; hands over to flyingAnimation once the take-off height is climbed.
void takeOffAnimation();
// Spins the rotors at the speed the take-off reached.
void flyingAnimation();
// Descent, then spin-down; removes itself when the rotor has stopped.
void landingAnimation();

#endif  // HOVERDRIFT_APP_PROJECT_MAIN_H
