// The scene root: owns the helicopter and the light, holds the lighting flag, moves the helicopter
// inside its flight limits, spins its rotors, carries the camera eye with it, and draws the whole
// scene. No constructor calls OpenGL: the one World is built before any GL context exists.
#ifndef HOVERDRIFT_SCENE_CWORLD_H
#define HOVERDRIFT_SCENE_CWORLD_H

#include <functional>
#include <memory>

#include <GL/gl.h>

#include "model/CHelicopter.h"
#include "scene/CLight.h"

class World {
 public:
  std::unique_ptr<Helicopter> myHelicopter;
  std::unique_ptr<Light> myLight;
  GLdouble xeye, yeye, zeye;  // a copy of the eye; the camera itself is the shell's globals
  GLfloat xref, yref, zref;   // a copy of the reference point
  GLint lightsOn;             // 1 while lighting is on; the light is drawn only then
  GLuint textures[1];         // unused

  // The flight limit: a move must end strictly inside this horizontal distance from the vertical
  // axis through the middle of the ground.
  static constexpr GLfloat kMaxHorizontalDistance = 86.0f;  // world units
  // And it must end between these heights, both inclusive.
  static constexpr GLdouble kMinHeight = 1.0;   // world units
  static constexpr GLdouble kMaxHeight = 10.0;  // world units
  // The ground is the plane y = kGroundY (world units); everything else of the scene but the sky
  // stands above it.
  static constexpr GLfloat kGroundY = -1.0f;

  World();

  // Fresh helicopter and light (marker at (2.5, 2.5, 2.5)), eye copy (3, 3, 7), lightsOn 0.
  void resetWorld();

  // Steps the helicopter along its own axes; takes the step back and answers false if it would end
  // at a horizontal distance of 86 or more from the vertical axis, or outside heights 1..10.
  bool moveHelicopter(GLdouble tx, GLdouble ty, GLdouble tz);
  // Steps the helicopter along the world axes, with no flight limits.
  void translate(GLdouble nx, GLdouble ny, GLdouble nz);
  // Turns the helicopter in place about its own axis `axis` (0, 1 or 2).
  void modelRotate(GLint axis, GLdouble angle);
  // Spins both rotors by `angle` degrees about their hub axes.
  void animate(GLdouble angle);
  // v[0..2] += the world displacement that moveHelicopter(tx, ty, tz) gives the helicopter.
  void translateEye(GLdouble* v, GLdouble tx, GLdouble ty, GLdouble tz);
  // Turns the point v (4 components) by 0.7 * theta degrees about the line through the
  // helicopter's position parallel to world axis `axis`; other axes leave it unchanged.
  void rotateEye(GLdouble* v, GLdouble theta, GLint axis);
  void updateEye(GLdouble x, GLdouble y, GLdouble z);
  void updateRef(GLfloat x, GLfloat y, GLfloat z);
  // Carries the helicopter's position about a world axis through the origin.
  void rotate(GLdouble rx, GLdouble ry, GLdouble rz, GLdouble angle);
  void modelScale(GLdouble s);
  // Turns the light's position and its marker about an axis through the world origin.
  void lightRotate(GLdouble rx, GLdouble ry, GLdouble rz, GLdouble angle);
  // Shifts the light's position and its marker.
  void lightTranslate(GLdouble nx, GLdouble ny, GLdouble nz);
  // Adds val to one group: 1 ambient colour, 2 ambient factor, 3 diffuse colour, 4 diffuse factor.
  void lightValueUpdate(GLint type, GLfloat val);
  // 1 becomes 0, anything else 1. Changes no GL state.
  void toggleLight();
  // Lighting on or off: lightsOn and GL's GL_LIGHTING and GL_LIGHT0 switched together, the one
  // way the program turns it (the menu's entry and its Reset both come here).
  void switchLighting(bool on);

  // Everything of the world a flight changes: the helicopter's transform and its rotors', the
  // light's marker and position, the copies of the eye and the reference point, and the lighting
  // flag. A recording of the flight starts from it, and a replay puts it back.
  struct State {
    Matrix helicopter, mainRotor, tailRotor;
    Matrix lightMarker;
    GLfloat lightPosition[4];
    GLdouble eye[3];
    GLfloat ref[3];
    GLint lightsOn;
  };
  State state() const;
  // Puts back every value of `state` but the lighting flag, which switchLighting sets with GL's
  // own state.
  void restoreState(const State& state);

  // The helicopter's position: column 3 of its transform, in world units.
  struct Position {
    GLdouble x, y, z;
  };
  Position helicopterPosition() const;

  // The steps of a frame.
  enum class Step { kSky, kHelicopter, kGround, kTrees, kLight };
  // The whole scene: sky, helicopter, ground, trees and, while lightsOn is 1, the light, in that
  // order when drawn call by call; otherwise the sky may go after the ground, with the same pixels
  // and state (CWorldDraw.cpp says when and why). `stepDone`, if given, is called after each step
  // in the order the steps are drawn (the benchmark times them so).
  void drawObject(GLuint* texture, const std::function<void(Step)>& stepDone = nullptr);
  // drawObject's sky and trees (public so that a frame's cost can be taken apart): the sky sphere
  // in white, and the six trees in the colour and material that are current.
  void drawSky(GLuint* texture);
  void drawTrees(GLuint* texture);
  // The 199 x 199 coloured squares of the plane y = -1. `texture` is not used.
  void drawGround(GLuint* texture);
  // Everything of the scene that can come between an eye above the ground and the ground: the
  // helicopter, the trees and, while lightsOn is 1, the light, drawn as drawObject draws them
  // (the light sends GL_LIGHT0's parameters again). The sky cannot: the ground that shows inside
  // it is nearer than the sky wherever the eye is inside it.
  void drawOverGround(GLuint* texture);
  // Square (xval, zval): x from xval to xval + 1, z from zval - 1 to zval, facing up.
  void drawSquare(GLint xval, GLint zval);
};

#endif  // HOVERDRIFT_SCENE_CWORLD_H
