// The buttons of the gamepads and joysticks: each does what a key does, by handing that key to the
// key callback, so that a button's row of the controls does exactly what its key's row does.
//   A      t, take off             B      l, land
//   Y      c, aim the camera       Back   h, the controls shown or hidden
//   Start  Space, the pause
//   left shoulder    z, narrow the view
//   right shoulder   x, widen the view
// (A joystick without a gamepad's mapping has its buttons 1 and 2 read as A and B.)
#ifndef HOVERDRIFT_APP_INPUT_PADBUTTONS_H
#define HOVERDRIFT_APP_INPUT_PADBUTTONS_H

#include "app/platform/CGamepads.h"

// The key a button stands for, or 0 for a button that does nothing.
unsigned char keyOfPadButton(PadButton button);
// A press of `button`: its key pressed, through keyPressed (input.h).
void padButtonPressed(PadButton button);
// Hands padButtonPressed to the step loop, which polls the pads (flight/steps.h). Called once, at
// start.
void listenToPadButtons();

#endif  // HOVERDRIFT_APP_INPUT_PADBUTTONS_H
