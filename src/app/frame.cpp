// One frame: the projection and the camera from the globals, then the scene, the help panel when
// it is shown and a screenshot when one was asked for, then the swap.
#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>

#include "app/helppanel.h"
#include "app/project_main.h"
#include "app/screenshot.h"

GLdouble projectionFieldOfView() {
  return std::min(vangle, kMaxProjectionFieldOfView);
}

void beginFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(projectionFieldOfView(), windowAspect, dnear, dfar);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(xeye, yeye, zeye, xref, yref, zref, Vx, Vy, Vz);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void display() {
  beginFrame();
  myWorld.drawObject(textures);
  if (helpShown()) {
    drawHelpPanel();
  }
  saveRequestedScreenshot();

  glFlush();
  glutSwapBuffers();
}
