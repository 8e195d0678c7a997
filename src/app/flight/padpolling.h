// The pads' polling: the program's gamepads (platform/CGamepads.h), read once a step by the step
// loop (steps.h) and, while no step runs, by its watch; each button pressed since the last poll,
// and the sticks every step, handed to what the input room gives (the table's rows for them,
// input/dispatch.h). Until it has given them a press and the sticks do nothing.
#ifndef HOVERDRIFT_APP_FLIGHT_PADPOLLING_H
#define HOVERDRIFT_APP_FLIGHT_PADPOLLING_H

#include "app/platform/CGamepads.h"

// The program's gamepads.
Gamepads& gamepads();

using PadButtonAction = void (*)(PadButton button);
using PadSticksAction = void (*)(const PadSticks& sticks);
void onPadButton(PadButtonAction action);
void onPadSticks(PadSticksAction action);

// Takes up and lets go of what was plugged in or pulled out, reads the sticks, and hands over
// each button pressed since the last poll.
void pollPads();
// One step of the sticks as the last poll read them, after the held arrows' step.
void stepPadSticks();

#endif  // HOVERDRIFT_APP_FLIGHT_PADPOLLING_H
