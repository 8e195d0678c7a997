// The frame: the projection the camera's field of view gives. beginFrame() and display() are the
// program's entry points (project_main.h).
#ifndef HOVERDRIFT_APP_SHELL_FRAME_H
#define HOVERDRIFT_APP_SHELL_FRAME_H

#include <GL/gl.h>

// gluPerspective needs a field of view below 180 degrees: at 180 the matrix is degenerate, beyond
// it the picture turns inside out and at 360 GLU sets no matrix at all. Take-offs widen vangle
// without a bound, so the projection is handed at most this many degrees.
constexpr GLfloat kMaxProjectionFieldOfView = 179.0f;

// The field of view handed to gluPerspective: vangle, but never more than
// kMaxProjectionFieldOfView.
GLdouble projectionFieldOfView();

#endif  // HOVERDRIFT_APP_SHELL_FRAME_H
