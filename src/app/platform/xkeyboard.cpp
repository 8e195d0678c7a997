#include "app/platform/xkeyboard.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBproto.h>
#include <X11/keysym.h>
// XESetWireToEvent, which tells the program of XKB's events, is declared among libX11's internals,
// which also define min and max as macros: those go again at once.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "app/platform/CLetterKeys.h"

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

// --- Letter keys ---

// The bindings made, by key symbol: X cannot take one back, so each (symbol, letter) pair is bound
// once however often the keyboard changes, which bounds what they hold.
std::map<LetterKeys::Symbol, char> gBound;

// The modifiers a binding is made for. X matches a binding to the modifiers an event leaves once
// the key's own (Shift and Caps Lock for a letter) are taken, exactly: one is made for every
// combination of the modifiers a key press may carry besides, Num Lock above all, so that each
// reads as the letter. Control is left out: a letter with it means nothing to the program, as
// X gives a control character for it on a Latin layout.
constexpr unsigned int kBoundModifiers[] = {ShiftMask, LockMask, Mod1Mask, Mod2Mask,
                                            Mod3Mask,  Mod4Mask, Mod5Mask};

// A key symbol that X counts as each modifier of `masks`, for XRebindKeysym, which names the
// modifiers by key symbols; a modifier no key gives is left out, as no event can carry it.
std::vector<KeySym> modifierSymbols(Display* dpy, std::vector<unsigned int>* masks) {
  std::vector<KeySym> symbols;
  XModifierKeymap* map = XGetModifierMapping(dpy);
  if (map == nullptr) {
    return symbols;
  }
  for (const unsigned int mask : kBoundModifiers) {
    int index = 0;
    while ((1u << index) != mask) {
      index++;
    }
    for (int k = 0; k < map->max_keypermod; k++) {
      const KeyCode code = map->modifiermap[index * map->max_keypermod + k];
      const KeySym symbol = code != 0 ? XkbKeycodeToKeysym(dpy, code, 0, 0) : NoSymbol;
      if (symbol != NoSymbol) {
        symbols.push_back(symbol);
        masks->push_back(mask);
        break;
      }
    }
  }
  XFreeModifiermap(map);
  return symbols;
}

// The keyboard as XKB describes it, for the rule.
std::vector<LetterKeys::Key> keyboardOf(Display* dpy, int* groups) {
  std::vector<LetterKeys::Key> keys;
  *groups = 0;
  XkbDescPtr xkb = XkbGetMap(dpy, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (xkb == nullptr) {
    return keys;
  }
  if (XkbGetNames(dpy, XkbKeyNamesMask, xkb) == Success && xkb->names != nullptr &&
      xkb->names->keys != nullptr) {
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; code++) {
      LetterKeys::Key key;
      key.name.assign(xkb->names->keys[code].name,
                      strnlen(xkb->names->keys[code].name, XkbKeyNameLength));
      const int keyGroups = XkbKeyNumGroups(xkb, code);
      for (int g = 0; g < keyGroups; g++) {
        const int width = XkbKeyGroupWidth(xkb, code, g);
        key.groups.push_back({width > 0 ? XkbKeySymEntry(xkb, code, 0, g) : NoSymbol,
                              width > 1 ? XkbKeySymEntry(xkb, code, 1, g) : NoSymbol});
      }
      *groups = std::max(*groups, keyGroups);
      keys.push_back(key);
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  return keys;
}

void bindLetterKeys(Display* dpy) {
  int groups = 0;
  const std::vector<LetterKeys::Key> keys = keyboardOf(dpy, &groups);
  const std::vector<LetterKeys::Binding> bindings = LetterKeys::bindingsFor(keys, groups);
  // XRebindKeysym looks the modifiers' key symbols up while it holds the connection's lock, and
  // libX11 then fetches the keyboard's map under that same lock and waits for itself for ever
  // when it has not fetched it before: a lookup made first, outside the lock, fetches it.
  XkbKeysymToModifiers(dpy, XK_Shift_L);
  std::vector<unsigned int> masks;
  const std::vector<KeySym> modifiers = modifierSymbols(dpy, &masks);
  const std::size_t combinations = std::size_t{1} << modifiers.size();
  for (const LetterKeys::Binding& binding : bindings) {
    const auto known = gBound.find(binding.symbol);
    if (known != gBound.end() && known->second == binding.letter) {
      continue;
    }
    // The newest binding of a symbol is the one X finds first.
    gBound[binding.symbol] = binding.letter;
    const unsigned char text = static_cast<unsigned char>(binding.letter);
    for (std::size_t combination = 0; combination < combinations; combination++) {
      std::vector<KeySym> held;
      for (std::size_t m = 0; m < modifiers.size(); m++) {
        if ((combination & (std::size_t{1} << m)) != 0) {
          held.push_back(modifiers[m]);
        }
      }
      XRebindKeysym(dpy, binding.symbol, held.data(), static_cast<int>(held.size()), &text, 1);
    }
  }
}

// Told of XKB's events on the window's connection, between reading them and handing them out.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent gXkbWireToEvent = nullptr;
int gXkbEventBase = 0;
bool gRebindArmed = false;

void rebindLetterKeys(int /*unused*/) {
  gRebindArmed = false;
  if (Display* dpy = glXGetCurrentDisplay()) {
    bindLetterKeys(dpy);
  }
}

// The layouts changed: the keyboard is read again once freeglut has handed out the events it has.
// Nothing here may speak to X, as libX11 holds the connection while it converts an event; arming
// one of GLUT's timers does not.
Bool xkbEventArrived(Display* dpy, XEvent* event, xEvent* wire) {
  const Bool handedOut = gXkbWireToEvent(dpy, event, wire);
  const int xkbType = reinterpret_cast<const xkbAnyEvent*>(wire)->xkbType;
  if ((xkbType == XkbNewKeyboardNotify || xkbType == XkbMapNotify) && !gRebindArmed) {
    gRebindArmed = true;
    glutTimerFunc(0, rebindLetterKeys, 0);
  }
  return handedOut;
}

}  // namespace

void setUpLetterKeys() {
  Display* dpy = glXGetCurrentDisplay();
  int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (dpy == nullptr || !XkbQueryExtension(dpy, &opcode, &gXkbEventBase, &error, &major, &minor)) {
    return;
  }
  bindLetterKeys(dpy);
  if (gXkbWireToEvent == nullptr) {
    const unsigned int changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(dpy, XkbUseCoreKbd, changes, changes);
    gXkbWireToEvent = XESetWireToEvent(dpy, gXkbEventBase, xkbEventArrived);
    if (gXkbWireToEvent == nullptr) {
      // No converter to hand the events on to: libX11 always has one for XKB, but put it back.
      XESetWireToEvent(dpy, gXkbEventBase, nullptr);
    }
  }
}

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

namespace {

struct QueuedRelease {
  KeyCode codes[2];
  bool found;
};

// XCheckIfEvent's look at one queued event: never taken, only noted.
Bool noteArrowRelease(Display* /*dpy*/, XEvent* event, XPointer arg) {
  auto* look = reinterpret_cast<QueuedRelease*>(arg);
  if (event->type == KeyRelease) {
    for (const KeyCode code : look->codes) {
      if (code != 0 && event->xkey.keycode == code) {
        look->found = true;
      }
    }
  }
  return False;
}

}  // namespace

bool arrowReleaseQueued(int glutKey) {
  Display* dpy = glXGetCurrentDisplay();
  if (dpy == nullptr) {
    return false;
  }
  const bool ArrowKeysNow::*down = glutKey == GLUT_KEY_UP      ? &ArrowKeysNow::up
                                   : glutKey == GLUT_KEY_DOWN  ? &ArrowKeysNow::down
                                   : glutKey == GLUT_KEY_LEFT  ? &ArrowKeysNow::left
                                   : glutKey == GLUT_KEY_RIGHT ? &ArrowKeysNow::right
                                                               : nullptr;
  for (const ArrowKeys& arrow : kArrowKeySyms) {
    if (arrow.down == down) {
      QueuedRelease look = {
          {XKeysymToKeycode(dpy, arrow.keys[0]), XKeysymToKeycode(dpy, arrow.keys[1])}, false};
      XEvent event;
      XCheckIfEvent(dpy, &event, noteArrowRelease, reinterpret_cast<XPointer>(&look));
      return look.found;
    }
  }
  return false;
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
