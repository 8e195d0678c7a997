/*
 * Hands button presses and stick positions from one shared set of gamepads to two replaceable
 * handlers; the sticks are only as fresh as the last pollPads.
 */
#include "app/flight/padpolling.h"

namespace {

PadButtonAction gButtonAction = nullptr;
PadSticksAction gSticksAction = nullptr;

}  // namespace

Gamepads& gamepads() {
  // Built on the first call, then shared by every caller.
  static Gamepads pads;
  return pads;
}

void onPadButton(PadButtonAction action) {
  gButtonAction = action;
}

void onPadSticks(PadSticksAction action) {
  gSticksAction = action;
}

void pollPads() {
  Gamepads& pads = gamepads();
  pads.poll();
  for (int i = 0; i < pads.pressCount(); i++) {
    if (gButtonAction != nullptr) {
      gButtonAction(pads.press(i));
    }
  }
}

void stepPadSticks() {
  if (gSticksAction != nullptr) {
    gSticksAction(gamepads().sticks());
  }
}
