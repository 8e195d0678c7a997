// One frame: the projection and the camera from the globals, then the scene, the helicopter's
// shadow, the help panel, the status line, the demo's line and a notice when they are shown, and a
// screenshot when one was asked for, then the swap.
// Every frame is counted, for the frames a second.
#include "app/shell/frame.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>

#include "app/input/controls.h"
#include "app/overlay/CDemoLine.h"
#include "app/overlay/CNoticeLine.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/framecount.h"
#include "app/overlay/helppanel.h"
#include "app/platform/screenshot.h"
#include "app/project_main.h"
#include "scene/CShadow.h"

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
  countFrame();
  beginFrame();
  myWorld.drawObject(textures);
  Shadow::draw(myWorld, textures);
  if (helpShown()) {
    drawHelpPanel(controls());
  }
  // From the window's bottom edge up: the status line, the demo's line, the newest notice.
  int bottom = 0;
  if (StatusLine::shown()) {
    StatusLine::draw();
    bottom += StatusLine::veilHeight();
  }
  if (DemoLine::shown()) {
    DemoLine::draw(bottom);
    bottom += DemoLine::height();
  }
  NoticeLine::draw(bottom);
  saveRequestedScreenshot();

  glFlush();
  glutSwapBuffers();
}
