/*
 * Turns pad button presses into key presses: the registered callback looks the button up in one
 * table and passes its key on to keyPressed.
 */
#include "app/input/padbuttons.h"

#include "app/flight/steps.h"
#include "app/input/input.h"

namespace {

struct ButtonKey {
  PadButton button;
  unsigned char key;
};

constexpr ButtonKey kButtonKeys[] = {
    {PadButton::kA, 't'},
    {PadButton::kB, 'l'},
    {PadButton::kY, 'c'},
    {PadButton::kLeftShoulder, 'z'},
    {PadButton::kRightShoulder, 'x'},
    {PadButton::kBack, 'h'},
    {PadButton::kStart, kPauseKey},
};

}  // namespace

unsigned char keyOfPadButton(PadButton button) {
  for (const ButtonKey& b : kButtonKeys) {
    if (b.button == button) {
      return b.key;
    }
  }
  // Reached by a button with no row in the table; padButtonPressed takes the 0 as nothing to
  // press.
  return 0;
}

void padButtonPressed(PadButton button) {
  const unsigned char key = keyOfPadButton(button);
  if (key != 0) {
    // A button has no pointer: the key callback reads none.
    keyPressed(key, 0, 0);
  }
}

void listenToPadButtons() {
  onPadButton(padButtonPressed);
}
