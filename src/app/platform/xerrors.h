// X errors the program lives through. Xlib's own handler ends the process on any error, even one
// about a window of another client that has gone: a window manager that exited without clearing
// the root window's _NET_SUPPORTING_WM_CHECK leaves a stale window there, and freeglut reads it
// while it makes the program's window. The handler here lets such errors pass and leaves every
// other error as fatal as Xlib's handler makes it.
#ifndef HOVERDRIFT_APP_PLATFORM_XERRORS_H
#define HOVERDRIFT_APP_PLATFORM_XERRORS_H

#include <X11/Xlib.h>

// Installs the handler; called before glutInit, so that freeglut's own look at the window
// manager is covered. argv is the command line as glutInit will read it: the check window is
// looked up on the display that GLUT's -display names (else $DISPLAY), through a connection of
// its own that is closed again, and a stale one is taken off the root (freeglut would end the
// program over it). Does nothing more if that display cannot be opened: glutInit then says so.
void installXErrorHandler(int argc, char** argv);

// The window the root's _NET_SUPPORTING_WM_CHECK names, or 0: a running window manager's own
// window, or, once that manager has gone without clearing it, a stale id. The handler remembers
// it, so that errors about a stale one pass without a word.
Window windowManagerCheck(Display* dpy);

// Whether the error is about a window or drawable of another client, which the program cannot
// keep alive: such errors are not fatal. Errors about the program's own resources, and of any
// other kind, are.
bool xErrorIsAboutAForeignWindow(Display* dpy, const XErrorEvent& error);

#endif  // HOVERDRIFT_APP_PLATFORM_XERRORS_H
