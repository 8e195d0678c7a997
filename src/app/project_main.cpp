// The application shell: globals, frame loop, menu, input handlers and the flight animations.
// The controls and the flight's state machine are described in project_main.h.
#include "app/project_main.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "scene/bmpload.h"

GLint winWidth = 600, winHeight = 600;
GLdouble xeye = 3.0, yeye = 3.5, zeye = 7.0;
GLfloat xref = 0, yref = 0, zref = 0;
GLfloat Vx = 0, Vy = 1.0, Vz = 0;
GLfloat vangle = 50.0;
GLfloat dnear = 1.0, dfar = 180.0;
GLuint textures[7] = {0, 0, 0, 0, 0, 0, 0};
GLint moving = 0;
GLint xBegin = 0, yBegin = 0;
bool flight = false;
GLfloat helispeed = 0.05f;
GLfloat height = 0;

World myWorld;

const char* const kWindowTitle = "Hoverdrift: By Brenvik and Qualtro";

namespace {
// Texture table slots in load order; a failing slot ends the program before later ones are tried.
const char* const kTexturePaths[7] = {
    "./texture/grass.bmp",       // 0: loaded, never bound
    "./texture/steel.bmp",       // 1: rotors
    "./texture/camo2.bmp",       // 2: body, cabin, fin
    "./texture/glassframe.bmp",  // 3: canopy
    "./texture/skypoof.bmp",     // 4: sky
    "./texture/grass2.bmp",      // 5: loaded, never bound
    "./texture/tree.bmp",        // 6: trees
};

// The camera looks at the helicopter: the reference point becomes its position.
void setReferenceToHelicopter() {
  const auto& m = myWorld.myHelicopter->MC.mat;
  xref = static_cast<GLfloat>(m[0][3]);
  yref = static_cast<GLfloat>(m[1][3]);
  zref = static_cast<GLfloat>(m[2][3]);
}

// Moves the eye by the world displacement that the helicopter's step (tx, ty, tz) along its own
// axes gives it, so the eye keeps its place relative to the helicopter.
void moveEyeWithHelicopter(GLdouble tx, GLdouble ty, GLdouble tz) {
  GLdouble v[4] = {xeye, yeye, zeye, 0};
  myWorld.translateEye(v, tx, ty, tz);
  xeye = v[0];
  yeye = v[1];
  zeye = v[2];
}

// Turns the eye about the line through the helicopter parallel to world axis `axis` (0 or 1).
void turnEyeAboutHelicopter(GLdouble theta, GLint axis) {
  // The fourth component comes back unchanged; only the point matters.
  GLdouble v[4] = {xeye, yeye, zeye, 1.0};
  myWorld.rotateEye(v, theta, axis);
  xeye = v[0];
  yeye = v[1];
  zeye = v[2];
}

// A step of the helicopter within the flight limits; the eye follows only an accepted step, and
// the camera looks at the helicopter in any case (undoing a CTRL pan). True if accepted.
bool flyStep(GLdouble tx, GLdouble ty, GLdouble tz) {
  const bool accepted = myWorld.moveHelicopter(tx, ty, tz);
  if (accepted) {
    moveEyeWithHelicopter(tx, ty, tz);
  }
  setReferenceToHelicopter();
  return accepted;
}

// The rotor turn of one animation step, in degrees: the clock ticks since that animation's
// previous step (at most kMaxTicksPerStep) times the rotor speed before this step changes it.
// oldTime and newTime are the calling animation's own clock memories.
GLdouble rotorTurnOfStep(int& oldTime, int& newTime) {
  newTime = millisecondClock();
  int time = newTime - oldTime;
  if (time > kMaxTicksPerStep) {
    time = kMaxTicksPerStep;
  }
  oldTime = newTime;
  // The tick count is widened to float, and the float product kept as a double.
  const GLdouble theta = time * helispeed;
  return theta;
}

// The zoom keys keep the field of view within 19..160 degrees; nothing else clamps it.
void clampFieldOfView() {
  if (vangle < kMinFieldOfView) {
    vangle = kMinFieldOfView;
  } else if (vangle > kMaxFieldOfView) {
    vangle = kMaxFieldOfView;
  }
}

bool isArrowKey(int key) {
  return key == GLUT_KEY_UP || key == GLUT_KEY_DOWN || key == GLUT_KEY_LEFT ||
         key == GLUT_KEY_RIGHT;
}

// CTRL and an arrow: the camera target moves, the helicopter does not.
void panTarget(int key) {
  switch (key) {
    case GLUT_KEY_UP:
      zref += kPanStep;
      break;
    case GLUT_KEY_DOWN:
      zref -= kPanStep;
      break;
    case GLUT_KEY_LEFT:
      xref += kPanStep;
      break;
    case GLUT_KEY_RIGHT:
      xref -= kPanStep;
      break;
  }
}

// SHIFT and an arrow while flying: climb, descend, or turn about the helicopter's own vertical
// axis with the eye turning along (by 0.7 of the request, so it lags the helicopter a little).
void climbOrTurn(int key) {
  switch (key) {
    case GLUT_KEY_UP:
      if (flyStep(0, kShiftClimbStep, 0)) {
        height += kShiftClimbStep;
      }
      break;
    case GLUT_KEY_DOWN:
      if (flyStep(0, -kShiftClimbStep, 0)) {
        height -= kShiftClimbStep;
      }
      break;
    case GLUT_KEY_LEFT:
      myWorld.modelRotate(1, -kShiftTurn);
      turnEyeAboutHelicopter(-kShiftEyeTurnRequest, 1);
      break;
    case GLUT_KEY_RIGHT:
      myWorld.modelRotate(1, kShiftTurn);
      turnEyeAboutHelicopter(kShiftEyeTurnRequest, 1);
      break;
  }
}

// An arrow without a modifier (or with one that means nothing alone) while flying: one step
// along the helicopter's nose or its side.
void flyAlong(int key) {
  switch (key) {
    case GLUT_KEY_UP:
      flyStep(0, 0, kFlyStep);
      break;
    case GLUT_KEY_DOWN:
      flyStep(0, 0, -kFlyStep);
      break;
    case GLUT_KEY_LEFT:
      flyStep(kFlyStep, 0, 0);
      break;
    case GLUT_KEY_RIGHT:
      flyStep(-kFlyStep, 0, 0);
      break;
  }
}
}  // namespace

void init() {
  // Neither matrix is reset first: display rebuilds both every frame.
  glMatrixMode(GL_PROJECTION);
  gluPerspective(projectionFieldOfView(), 1.0, dnear, dfar);
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(xeye, yeye, zeye, xref, yref, zref, Vx, Vy, Vz);

  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);

  for (int id = 0; id < 7; id++) {
    loadbmp(textures, kTexturePaths[id], id);
  }
}

void beginFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(projectionFieldOfView(), 1.0, dnear, dfar);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(xeye, yeye, zeye, xref, yref, zref, Vx, Vy, Vz);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void display() {
  beginFrame();
  myWorld.drawObject(textures);

  glFlush();
  glutSwapBuffers();
}

int millisecondClock() {
  using std::chrono::steady_clock;
  static const steady_clock::time_point origin = steady_clock::now();
  // An int holds 24 days of milliseconds, far beyond any session.
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - origin).count());
}

GLdouble projectionFieldOfView() {
  return std::min(vangle, kMaxProjectionFieldOfView);
}

void menu() {
  glutCreateMenu(mainMenu);
  glutAddMenuEntry(" Reset ", kMenuReset);
  glutAddMenuEntry(" Turn Lights On/Off", kMenuLights);
  glutAddMenuEntry(" Quit", kMenuQuit);
}

void mainMenu(GLint option) {
  switch (option) {
    case kMenuReset:
      myWorld.resetWorld();
      xeye = kResetEye[0];
      yeye = kResetEye[1];
      zeye = kResetEye[2];
      xref = yref = zref = 0;
      Vx = 0;
      Vy = 1;
      Vz = 0;
      vangle = kResetFieldOfView;
      dnear = kResetNear;
      dfar = kResetFar;
      glDisable(GL_LIGHT0);
      glDisable(GL_LIGHTING);
      // Whatever animation ran stops at once. helispeed, height and the animations' clocks stay:
      // the next take-off sets the first two again.
      glutIdleFunc(nullptr);
      flight = false;
      break;
    case kMenuLights:
      // The world's flag and GL's switches change together.
      if (myWorld.lightsOn == 0) {
        myWorld.toggleLight();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
      } else {
        myWorld.toggleLight();
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
      }
      break;
    case kMenuQuit:
      std::exit(0);
    default:
      break;
  }
  glutPostRedisplay();
}

void keyboardAction(unsigned char key, int /*x*/, int /*y*/) {
  switch (key) {
    case 'c':
    case 'C':
      setReferenceToHelicopter();
      break;
    case 't':
    case 'T':
      // flight turns true only once the climb is done, so a take-off or a landing in progress
      // starts the take-off again from where the helicopter hangs.
      if (!flight) {
        glutIdleFunc(takeOffAnimation);
        height = 0;
        helispeed = kTakeOffStartSpeed;
      }
      break;
    case 'l':
    case 'L':
      if (flight) {
        glutIdleFunc(landingAnimation);
        flight = false;
      }
      break;
    case 'x':
    case 'X':
      vangle = vangle + kZoomStep;
      clampFieldOfView();
      break;
    case 'z':
    case 'Z':
      vangle = vangle - kZoomStep;
      clampFieldOfView();
      break;
    default:
      break;
  }
  glutPostRedisplay();
}

void processSpecialKeys(int key, int /*x*/, int /*y*/) {
  if (isArrowKey(key)) {
    // GLUT answers this only inside an input callback, for the event being delivered.
    const int mod = glutGetModifiers();
    if (mod == GLUT_ACTIVE_CTRL) {
      panTarget(key);
    } else if (!flight) {
      // On the ground, taking off or landing the arrows do nothing.
    } else if (mod == GLUT_ACTIVE_SHIFT) {
      climbOrTurn(key);
    } else {
      // No modifier, ALT, or SHIFT with CTRL: the plain move.
      flyAlong(key);
    }
  }
  glutPostRedisplay();
}

void mouseAction(int button, int state, int x, int y) {
  if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
    moving = 1;
    xBegin = x;
    yBegin = y;
  }
  if (button == GLUT_LEFT_BUTTON && state == GLUT_UP) {
    moving = 0;
  }
  glutPostRedisplay();
}

void mouseMotion(GLint x, GLint y) {
  if (moving == 0) {
    return;
  }
  // Only the direction of the pointer's motion counts, not its size.
  const GLdouble thetax = (x > xBegin) ? 1.0 : (x < xBegin) ? -1.0 : 0.0;
  const GLdouble thetay = (y > yBegin) ? 1.0 : (y < yBegin) ? -1.0 : 0.0;
  xBegin = x;
  yBegin = y;

  // Vertical pointer motion turns the eye about the line through the helicopter parallel to the
  // world x axis, then horizontal motion about the vertical one. The eye never goes underground.
  turnEyeAboutHelicopter(thetay * kDragTurnRequest, 0);
  if (yeye < kLowestEyeHeight) {
    yeye = kLowestEyeHeight;
  }
  myWorld.updateEye(xeye, yeye, zeye);

  turnEyeAboutHelicopter(thetax * kDragTurnRequest, 1);
  if (yeye < kLowestEyeHeight) {
    yeye = kLowestEyeHeight;
  }
  myWorld.updateEye(xeye, yeye, zeye);

  glutPostRedisplay();
}

void takeOffAnimation() {
  static int oldTime = millisecondClock();
  static int newTime = oldTime;
  const GLdouble theta = rotorTurnOfStep(oldTime, newTime);

  // helispeed is widened to double for the comparison and the growth, as the speeds were tuned.
  if (helispeed <= kSpinUpEndSpeed) {
    helispeed = helispeed + helispeed * kSpinUpGrowthPerStep;
    myWorld.animate(theta);
  } else {
    myWorld.animate(theta);
    myWorld.translate(0, kLiftStep, 0);
    height = height + kLiftStep;
    vangle = vangle + kClimbWideningPerStep;
    moveEyeWithHelicopter(0, kLiftStep, 0);
    setReferenceToHelicopter();
  }
  // 0.05 is not exact in single precision: 80 steps fall just short of 4, the 81st passes it.
  if (height >= kTakeOffHeight) {
    glutIdleFunc(flyingAnimation);
    flight = true;
  }
  glutPostRedisplay();
}

void flyingAnimation() {
  static int oldTime = millisecondClock();
  static int newTime = oldTime;
  const GLdouble theta = rotorTurnOfStep(oldTime, newTime);

  myWorld.animate(theta);
  glutPostRedisplay();
}

void landingAnimation() {
  static int oldTime = millisecondClock();
  static int newTime = oldTime;
  const GLdouble theta = rotorTurnOfStep(oldTime, newTime);

  if (height >= 0) {
    // The rotors keep the flying speed until the helicopter is down.
    myWorld.animate(theta);
    myWorld.translate(0, -kLiftStep, 0);
    height = height - kLiftStep;
    moveEyeWithHelicopter(0, -kLiftStep, 0);
    setReferenceToHelicopter();
  } else {
    helispeed = helispeed - kSpinDownPerStep;
    myWorld.animate(theta);
  }
  if (helispeed <= 0) {
    glutIdleFunc(nullptr);
    helispeed = 0;
    height = 0;
  }
  glutPostRedisplay();
}
