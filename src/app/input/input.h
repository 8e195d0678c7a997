// The window's key, button and window callbacks that main installs besides the program's named
// ones (keyboardAction, processSpecialKeys, mouseAction, mouseMotion, project_main.h), which find
// each input in the table of controls (input/controls.h) and run it (input/dispatch.h).
#ifndef HOVERDRIFT_APP_INPUT_INPUT_H
#define HOVERDRIFT_APP_INPUT_INPUT_H

#include "app/input/controls.h"

// Special-key release callback: an arrow let go ends its hold (flight/CHeldKeys.h); during a
// replay the arrows are the recording's, and it does nothing.
void specialKeyReleased(int key, int x, int y);
// Window status callback: the window iconified pauses the program (flight/pause.h) at once;
// wholly covered, once it has stayed so for two seconds after the user has seen it. It stays
// paused when shown again until Space, saying so then. A window that is only covered or hidden for
// a moment, as a window manager leaves it while mapping, restacking or taking it into a frame,
// goes on. During a replay in the window it does nothing: only Space pauses a replay.
void windowStatus(int state);
// What the window's status does, which a replay of a recorded flight does again as recorded: the
// window hidden (iconified, or covered for long) pauses the flight, unless paused already; shown
// again after that, it says why the flight stands still.
void windowHiddenPauses();
void windowShownAgain();
// Menu status callback: opening the menu ends the demo flight as a button does, and has the
// menu drawn again once it shows (menuOpened).
void menuStatus(int status, int x, int y);

#endif  // HOVERDRIFT_APP_INPUT_INPUT_H
