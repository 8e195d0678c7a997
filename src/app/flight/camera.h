// How the camera follows the helicopter: the moves of the eye and the reference point that the
// keys, the drag and the animations share.
#ifndef HOVERDRIFT_APP_FLIGHT_CAMERA_H
#define HOVERDRIFT_APP_FLIGHT_CAMERA_H

#include <GL/gl.h>

// The camera looks at the helicopter: the reference point becomes its position.
void setReferenceToHelicopter();

// Moves the eye by the world displacement that the helicopter's step (tx, ty, tz) along its own
// axes gives it, so the eye keeps its place relative to the helicopter.
void moveEyeWithHelicopter(GLdouble tx, GLdouble ty, GLdouble tz);

// Turns the eye about the line through the helicopter parallel to world axis `axis` (0 or 1).
void turnEyeAboutHelicopter(GLdouble theta, GLint axis);

#endif  // HOVERDRIFT_APP_FLIGHT_CAMERA_H
