// The keyboard as X has it: how the server reports its auto-repeat, which arrow keys and
// modifiers are down right now, whichever window has the focus, and the letter keys on layouts
// without Latin letters.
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

// Whether a release of GLUT's arrow `glutKey` (its arrow key or its keypad key) waits among the
// events the program has not handled yet: a press handled now that X has the key up already is
// then the keyboard's last repeat before that release. Removes nothing from the queue; false
// without a display.
bool arrowReleaseQueued(int glutKey);

// Letter keys on any layout (CLetterKeys.h): a key whose active layout gives a letter of another
// script reaches the keyboard callback as the Latin letter it stands for, as X gives a Latin
// layout's letters. X is asked to give that letter's text for each such key symbol, on the
// window's own connection, so freeglut hands it over like any other; whatever X gives for
// every other key stays as it is. The keyboard is read again whenever X says its layouts have
// changed (setxkbmap, a new keyboard). Needs the window.
void setUpLetterKeys();

#endif  // HOVERDRIFT_APP_PLATFORM_XKEYBOARD_H
