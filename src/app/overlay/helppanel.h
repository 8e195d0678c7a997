// The controls drawn over the scene, in window pixels, switched on and off by h and F1.
#ifndef HOVERDRIFT_APP_OVERLAY_HELPPANEL_H
#define HOVERDRIFT_APP_OVERLAY_HELPPANEL_H

#include "app/controls.h"

// True while the panel is shown; off at start.
bool helpShown();
void toggleHelp();

// True for the rows of the table of controls the panel lists: the keyboard's and the mouse's
// always, a gamepad's or a joystick's only while one is plugged in.
bool helpListsRow(const Control& row);

// Draws the panel of the controls of `table` over whatever the frame holds, into the top left
// corner of the viewport, laid out to fit it (CHelpLayout.h) above the status line when that is
// shown. Every
// GL state it touches is put back, so the scene beneath it, and every frame after it, is drawn as
// if it had never been there.
void drawHelpPanel(const ControlTable& table);

#endif  // HOVERDRIFT_APP_OVERLAY_HELPPANEL_H
