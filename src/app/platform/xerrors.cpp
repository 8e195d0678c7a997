// The X error handler: errors about other clients' windows that have gone pass, the rest keep
// Xlib's fatal handler.
#include "app/platform/xerrors.h"

#include <X11/Xatom.h>
// The display's resource base and mask, which tell this client's ids from others'.
#include <X11/Xlibint.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/platform/screenarea.h"

namespace {

XErrorHandler gPreviousHandler = nullptr;
// The window manager's check window as last read from the root: when its manager has gone,
// every error about it is expected and says nothing.
Window gCheckWindow = 0;

constexpr int kErrorTextBytes = 128;  // bytes of Xlib's name for an error code

bool isWindowError(const XErrorEvent& error) {
  return error.error_code == BadWindow || error.error_code == BadDrawable;
}

int handleXError(Display* dpy, XErrorEvent* error) {
  // The check window is another program's by definition, even when its id falls among this
  // program's: the server gives a new client the ids of one that has gone, and the program may
  // well be the first client after the window manager.
  if (isWindowError(*error) && error->resourceid != 0 && error->resourceid == gCheckWindow) {
    return 0;
  }
  if (!xErrorIsAboutAForeignWindow(dpy, *error)) {
    // As fatal as it always was: Xlib's handler prints the error and ends the program.
    if (gPreviousHandler != nullptr) {
      return gPreviousHandler(dpy, error);
    }
    std::exit(1);
  }
  char text[kErrorTextBytes];
  XGetErrorText(dpy, error->error_code, text, sizeof text);
  std::fprintf(stderr,
               "hoverdrift: X error %s (request %d) about window 0x%lx of another program: "
               "ignored.\n",
               text, error->request_code, error->resourceid);
  return 0;
}

}  // namespace

bool xErrorIsAboutAForeignWindow(Display* dpy, const XErrorEvent& error) {
  if (!isWindowError(error)) {
    return false;
  }
  const XID id = error.resourceid;
  if (id == 0) {
    return false;  // None is nobody's window: the program passed it itself
  }
  // Each client makes its resources' ids out of the base and mask the server gave it.
  return (id & ~dpy->resource_mask) != dpy->resource_base;
}

Window windowManagerCheck(Display* dpy) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window check = 0;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy),
                         XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (count == 1 && format == 32) {
      check = *reinterpret_cast<Window*>(data);
    }
    XFree(data);
  }
  gCheckWindow = check;
  return check;
}

void installXErrorHandler(int argc, char** argv) {
  const XErrorHandler previous = XSetErrorHandler(handleXError);
  if (previous != handleXError) {
    gPreviousHandler = previous;
  }
  Display* dpy = XOpenDisplay(glutDisplayName(argc, argv));
  if (dpy == nullptr) {
    return;
  }
  // freeglut reads the check window's own property inside glutInit and ends the program when
  // that read fails, whatever the handler does. A manager that has gone has no use for the
  // trace it left, so it is taken off the root, with the server held so that a manager starting
  // just now cannot lose a property it has set; the next manager sets its own.
  XGrabServer(dpy);
  const Window check = windowManagerCheck(dpy);
  XWindowAttributes attributes;
  if (check != 0 && XGetWindowAttributes(dpy, check, &attributes) == 0) {
    XDeleteProperty(dpy, DefaultRootWindow(dpy),
                    XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False));
  }
  XUngrabServer(dpy);
  XSync(dpy, False);
  XCloseDisplay(dpy);
}
