// The window: its shape on resize, full screen and back, and how the program ends.
#include "app/platform/window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "app/platform/screendensity.h"
#include "app/platform/xerrors.h"
#include "app/project_main.h"

GLdouble windowAspect = 1.0;

namespace {

// Where the window stood before it went full screen, to put it back there.
struct WindowPlace {
  int x, y, width, height;
};
bool gFullScreen = false;
WindowPlace gPlaceBeforeFullScreen = {kWindowX, kWindowY, 600, 600};

// True when a window manager runs that takes full-screen requests (the _NET_WM_STATE_FULLSCREEN
// of the desktop's window-manager hints), which is how GLUT asks for full screen. Without one,
// nobody answers such a request, and the program places the window over the screen itself.
bool windowManagerTakesFullScreen() {
  Display* dpy = glXGetCurrentDisplay();
  if (dpy == nullptr) {
    return false;
  }
  // A running manager names a window of its own; a manager that has gone leaves a stale name,
  // which means no manager: the handler of X errors lets the error about it pass, and
  // XGetWindowAttributes answers 0.
  const Window check = windowManagerCheck(dpy);
  XWindowAttributes attributes;
  const bool running = check != 0 && XGetWindowAttributes(dpy, check, &attributes) != 0;
  if (!running) {
    return false;
  }
  const Window root = DefaultRootWindow(dpy);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool supported = false;
  const Atom fullScreen = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
  if (XGetWindowProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTED", False), 0, 4096, False,
                         XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    const Atom* atoms = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count && !supported; i++) {
      supported = atoms[i] == fullScreen;
    }
    XFree(data);
  }
  return supported;
}

// Whether the window's _NET_WM_STATE lists _NET_WM_STATE_HIDDEN.
bool markedHidden(Display* dpy, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool hidden = false;
  const Atom hiddenState = XInternAtom(dpy, "_NET_WM_STATE_HIDDEN", False);
  if (XGetWindowProperty(dpy, window, XInternAtom(dpy, "_NET_WM_STATE", False), 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    const Atom* atoms = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count && !hidden; i++) {
      hidden = atoms[i] == hiddenState;
    }
    XFree(data);
  }
  return hidden;
}

}  // namespace

bool windowIconified() {
  Display* dpy = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (dpy == nullptr || window == 0) {
    return true;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(dpy, window, &attributes) == 0 || attributes.map_state == IsUnmapped) {
    return true;
  }
  return markedHidden(dpy, window);
}

void reshape(int windowWidth, int windowHeight) {
  glViewport(0, 0, windowWidth, windowHeight);
  // Full screen, or moved to another screen: the overlays' text scale reads the density again.
  screenDensityMayHaveChanged();
  // A window shrunk to no height keeps the last proportions: there is nothing to draw into.
  if (windowWidth > 0 && windowHeight > 0) {
    windowAspect = static_cast<GLdouble>(windowWidth) / windowHeight;
  }
}

bool isFullScreen() {
  return gFullScreen;
}

void toggleFullScreen() {
  const bool managed = windowManagerTakesFullScreen();
  if (!gFullScreen) {
    gPlaceBeforeFullScreen = {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y),
                              glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
    if (managed) {
      glutFullScreen();
    } else {
      glutPositionWindow(0, 0);
      glutReshapeWindow(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    }
  } else {
    if (managed) {
      glutLeaveFullScreen();
    }
    glutPositionWindow(gPlaceBeforeFullScreen.x, gPlaceBeforeFullScreen.y);
    glutReshapeWindow(gPlaceBeforeFullScreen.width, gPlaceBeforeFullScreen.height);
  }
  gFullScreen = !gFullScreen;
}

void quit() {
  std::exit(0);
}
