// SDL's virtual joysticks (SDL 2.24 and later) as a test's gamepads: a game controller that SDL
// maps as it maps an Xbox pad, or a flight stick it has no mapping for, plugged in and pulled out
// while the program polls, with its axes and buttons set by the test. SDL reads them through the
// same subsystems, events and mapping as a pad on a USB port.
#ifndef HOVERDRIFT_TESTS_SUPPORT_VIRTUALPAD_H
#define HOVERDRIFT_TESTS_SUPPORT_VIRTUALPAD_H

#include <SDL2/SDL.h>

namespace testpad {

// SDL's ends of an axis, and of a trigger's travel.
constexpr int kAxisMin = -32768;
constexpr int kAxisMax = 32767;

// The raw value of an axis pushed to `share` of its travel from the middle (-1 .. 1).
int axisAt(double share);
// The raw value of a trigger pulled to `share` of its travel (0 .. 1): SDL maps a game
// controller's trigger from the whole raw range, let go at its minimum.
int triggerAt(double share);

class VirtualPad {
 public:
  enum class Kind {
    kGamepad,      // a game controller by SDL's mapping: its axes and buttons in SDL's order
    kFlightStick,  // a joystick without a mapping
  };

  // Plugs the device in; SDL's joystick subsystem must have started. `axes` and `buttons` count
  // the flight stick's (a gamepad has all of SDL's).
  explicit VirtualPad(const char* name, Kind kind = Kind::kGamepad, int axes = 4, int buttons = 4);
  // Pulls it out, unless it was already.
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  SDL_JoystickID id() const { return id_; }

  // The axis's raw value (a gamepad's axes are SDL_GameControllerAxis numbers).
  void setAxis(int axis, int value);
  // The button down or up (a gamepad's buttons are SDL_GameControllerButton numbers).
  void setButton(int button, bool down);
  // Down and up again, both before the next poll.
  void click(int button);
  void pullOut();

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace testpad

#endif  // HOVERDRIFT_TESTS_SUPPORT_VIRTUALPAD_H
