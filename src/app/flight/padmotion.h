// What the sticks of the gamepads and joysticks do, every animation step: the held arrows' motion
// in proportion to how far each stick is pushed past its dead zone, through the arrows' own rules.
#ifndef HOVERDRIFT_APP_FLIGHT_PADMOTION_H
#define HOVERDRIFT_APP_FLIGHT_PADMOTION_H

struct PadSticks;

// One step of the sticks, after the held arrows' step. Each share s of a stick does what one step
// of the held arrow does, times s, through arrowAction: so the helicopter moves only while flying,
// within the range and height limits, and a stick pushed all the way moves it as fast as the held
// arrow does (25 units a second, 75 degrees a second, 1.25 units a second).
//   left stick forward / back      as UP / DOWN
//   left stick left / right        as LEFT / RIGHT
//   right stick left / right       as SHIFT+LEFT / SHIFT+RIGHT (turns)
//   right stick forward / back,    as SHIFT+UP / SHIFT+DOWN (climbs, descends); the triggers'
//   right / left trigger           shares add to the stick's, the sum kept within 1
// True if any stick asked for motion (whether or not the rules let the helicopter move).
bool padMotionStep(const PadSticks& sticks);

#endif  // HOVERDRIFT_APP_FLIGHT_PADMOTION_H
