// The keyboard as X has it: how the server reports its auto-repeat, and which arrow keys and
// modifiers are down right now, whichever window has the focus.
#ifndef HOVERDRIFT_APP_PLATFORM_XKEYBOARD_H
#define HOVERDRIFT_APP_PLATFORM_XKEYBOARD_H

// The keyboard's auto-repeat: asks X to repeat key presses without releases in between, so that a
// repeat is a press of a key already down; where X cannot, GLUT drops the repeats. Needs the
// window.
void setUpKeyRepeat();

// The arrows as X has them now, by GLUT's arrow keys (each counts as down while its arrow key or
// its keypad key is), and the modifiers held now as GLUT_ACTIVE_* bits.
struct ArrowKeysNow {
  bool up, down, left, right;
  bool modifiersKnown;  // false when X could not tell them
  int modifiers;
  // Whether GLUT's arrow `glutKey` is down; false for any other key.
  bool isDown(int glutKey) const;
};
// Reads them from the server. False, with nothing read, without a display.
bool readArrowKeys(ArrowKeysNow& now);

#endif  // HOVERDRIFT_APP_PLATFORM_XKEYBOARD_H
