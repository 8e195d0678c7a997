// The application shell: its globals, the frame loop and the GLUT callbacks.
//
// Controls:
//   t            take off (ignored while flying)       l   land (only while flying)
//   c            aim the camera at the helicopter      x/z widen / narrow the view
//   arrows       while flying: move forward, back, left, right along the helicopter's own axes
//   SHIFT+arrows while flying: UP/DOWN climb and descend, LEFT/RIGHT turn (the eye turns along)
//   CTRL+arrows  at any time: pan the camera target
//   left drag    orbit the eye about the helicopter
//   right button menu: " Reset ", " Turn Lights On/Off", " Quit"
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

// One-time GL settings and the seven texture loads. Needs the window's context.
void init();
// The display callback: one frame.
void display();

#endif  // HOVERDRIFT_APP_PROJECT_MAIN_H
