// The camera: its eye, reference point, up vector, field of view and clipping distances (the
// globals of project_main.h) are written here alone. The keys, the drag, the animations and Reset
// move it through these functions; the frame reads the globals.
#ifndef HOVERDRIFT_APP_FLIGHT_CAMERA_H
#define HOVERDRIFT_APP_FLIGHT_CAMERA_H

#include <GL/gl.h>

// Left-button drag: rotateEye angle per motion event; the eye turns 0.7 of it, 2.1 degrees.
constexpr GLdouble kDragTurnRequest = 3.0;
constexpr GLdouble kLowestEyeHeight = 0.0;  // world y the eye never goes below while dragging

// Zoom keys x and z, and the mouse wheel: a notch forward narrows the view as z does, a notch
// back widens it as x does.
constexpr GLfloat kZoomStep = 1.0f;          // degrees
constexpr GLfloat kMinFieldOfView = 19.0f;   // degrees, after x or z
constexpr GLfloat kMaxFieldOfView = 160.0f;  // degrees, after x or z

// The camera after a menu Reset; the eye is not the start value (3, 3.5, 7).
constexpr GLdouble kResetEye[3] = {3.0, 3.0, 7.0};
constexpr GLfloat kResetFieldOfView = 50.0f;  // degrees
constexpr GLfloat kResetNear = 1.0f;
constexpr GLfloat kResetFar = 180.0f;

// The camera looks at the helicopter: the reference point becomes its position.
void setReferenceToHelicopter();

// Moves the eye by the world displacement that the helicopter's step (tx, ty, tz) along its own
// axes gives it, so the eye keeps its place relative to the helicopter.
void moveEyeWithHelicopter(GLdouble tx, GLdouble ty, GLdouble tz);

// Turns the eye about the line through the helicopter parallel to world axis `axis` (0 or 1).
void turnEyeAboutHelicopter(GLdouble theta, GLint axis);

// One motion event of a drag, each of thetax and thetay -1, 0 or 1: the eye turns about the line
// through the helicopter parallel to the world x axis by thetay, then about the vertical one by
// thetax, kDragTurnRequest a unit, never going below kLowestEyeHeight; the world's copy of the eye
// follows each turn.
void orbitEye(GLdouble thetax, GLdouble thetay);

// Moves the reference point by `distance` along world axis `axis` (0 for x, 2 for z), the
// helicopter staying where it is.
void moveTarget(GLint axis, GLfloat distance);

// Adds `degrees` to the field of view and keeps it within kMinFieldOfView..kMaxFieldOfView: the
// zoom keys and the wheel.
void zoom(GLfloat degrees);
// Adds `degrees` to the field of view with no bound: the take-off's climb.
void widenView(GLdouble degrees);

// The camera as a menu Reset leaves it.
void resetCamera();

// The whole camera, as a recording of the flight starts from it and a replay puts it back.
struct CameraPlace {
  GLdouble eye[3];
  GLfloat reference[3];
  GLfloat up[3];
  GLfloat fieldOfView, nearPlane, farPlane;
};
CameraPlace cameraPlace();
void setCameraPlace(const CameraPlace& place);

#endif  // HOVERDRIFT_APP_FLIGHT_CAMERA_H
