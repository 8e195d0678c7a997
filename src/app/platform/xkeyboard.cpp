// The keyboard as X has it, for held keys: how the server reports its auto-repeat, and which keys
// and modifiers are down right now, whichever window has the focus.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "app/flight/CHeldKeys.h"
#include "app/project_main.h"

namespace {

// The keys that GLUT reports as each arrow: the arrow keys and the keypad's.
struct ArrowKeys {
  int glutKey;
  KeySym keys[2];
};
constexpr ArrowKeys kArrowKeySyms[] = {
    {GLUT_KEY_UP, {XK_Up, XK_KP_Up}},
    {GLUT_KEY_DOWN, {XK_Down, XK_KP_Down}},
    {GLUT_KEY_LEFT, {XK_Left, XK_KP_Left}},
    {GLUT_KEY_RIGHT, {XK_Right, XK_KP_Right}},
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

void syncHeldKeysWithKeyboard(HeldKeys& keys) {
  Display* dpy = glXGetCurrentDisplay();
  if (!keys.any() || dpy == nullptr) {
    return;
  }
  char keymap[32];
  XQueryKeymap(dpy, keymap);
  for (const ArrowKeys& arrow : kArrowKeySyms) {
    if (keys.down(arrow.glutKey) && !keyIsDown(dpy, keymap, arrow.keys[0]) &&
        !keyIsDown(dpy, keymap, arrow.keys[1])) {
      keys.release(arrow.glutKey);
    }
  }
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int state = 0;
  if (XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rootX, &rootY, &x, &y, &state)) {
    keys.setModifiers(glutModifiers(state));
  }
}
