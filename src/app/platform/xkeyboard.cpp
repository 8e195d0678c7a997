#include "app/platform/xkeyboard.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// The keys that GLUT reports as each arrow: the arrow keys and the keypad's.
struct ArrowKeys {
  bool ArrowKeysNow::*down;
  KeySym keys[2];
};
constexpr ArrowKeys kArrowKeySyms[] = {
    {&ArrowKeysNow::up, {XK_Up, XK_KP_Up}},
    {&ArrowKeysNow::down, {XK_Down, XK_KP_Down}},
    {&ArrowKeysNow::left, {XK_Left, XK_KP_Left}},
    {&ArrowKeysNow::right, {XK_Right, XK_KP_Right}},
};

bool keyIsDown(Display* dpy, const char keymap[32], KeySym sym) {
  const KeyCode code = XKeysymToKeycode(dpy, sym);
  return code != 0 && (keymap[code / 8] & (1 << (code % 8))) != 0;
}

// GLUT's modifier bits for X's modifier state, as glutGetModifiers reads them from an event: Caps
// Lock counts as SHIFT there too.
int glutModifiers(unsigned int state) {
  int modifiers = 0;
  if ((state & (ShiftMask | LockMask)) != 0) {
    modifiers |= GLUT_ACTIVE_SHIFT;
  }
  if ((state & ControlMask) != 0) {
    modifiers |= GLUT_ACTIVE_CTRL;
  }
  if ((state & Mod1Mask) != 0) {
    modifiers |= GLUT_ACTIVE_ALT;
  }
  return modifiers;
}

}  // namespace

void setUpKeyRepeat() {
  Display* dpy = glXGetCurrentDisplay();
  Bool supported = False;
  if (dpy != nullptr) {
    XkbSetDetectableAutoRepeat(dpy, True, &supported);
  }
  if (!supported) {
    // Repeats come as a release and a press: GLUT can tell them from a real release and drop
    // them (for every key, so that a held zoom key then zooms once).
    glutIgnoreKeyRepeat(1);
  }
}

bool ArrowKeysNow::isDown(int glutKey) const {
  switch (glutKey) {
    case GLUT_KEY_UP:
      return up;
    case GLUT_KEY_DOWN:
      return down;
    case GLUT_KEY_LEFT:
      return left;
    case GLUT_KEY_RIGHT:
      return right;
    default:
      return false;
  }
}

bool readArrowKeys(ArrowKeysNow& now) {
  Display* dpy = glXGetCurrentDisplay();
  if (dpy == nullptr) {
    return false;
  }
  char keymap[32];
  XQueryKeymap(dpy, keymap);
  for (const ArrowKeys& arrow : kArrowKeySyms) {
    now.*arrow.down =
        keyIsDown(dpy, keymap, arrow.keys[0]) || keyIsDown(dpy, keymap, arrow.keys[1]);
  }
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int state = 0;
  now.modifiersKnown =
      XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rootX, &rootY, &x, &y, &state);
  now.modifiers = now.modifiersKnown ? glutModifiers(state) : 0;
  return true;
}
