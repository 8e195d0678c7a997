// The window: its shape on resize, full screen and back, and how the program ends.
#include <GL/freeglut.h>

#include <cstdlib>

#include "app/project_main.h"

GLdouble windowAspect = 1.0;

namespace {
// Where the window stood before it went full screen, to put it back there.
struct WindowPlace {
  int x, y, width, height;
};
bool gFullScreen = false;
WindowPlace gPlaceBeforeFullScreen = {kWindowX, kWindowY, 600, 600};
}  // namespace

void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  // A window shrunk to no height keeps the last proportions: there is nothing to draw into.
  if (width > 0 && height > 0) {
    windowAspect = static_cast<GLdouble>(width) / height;
  }
}

bool isFullScreen() {
  return gFullScreen;
}

void toggleFullScreen() {
  if (!gFullScreen) {
    gPlaceBeforeFullScreen = {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y),
                              glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
    glutFullScreen();
  } else {
    glutLeaveFullScreen();
    glutPositionWindow(gPlaceBeforeFullScreen.x, gPlaceBeforeFullScreen.y);
    glutReshapeWindow(gPlaceBeforeFullScreen.width, gPlaceBeforeFullScreen.height);
  }
  gFullScreen = !gFullScreen;
}

void quit() {
  std::exit(0);
}
