// The gamepads and joysticks plugged in, read through SDL2's joystick and game-controller
// subsystems alone: no SDL window, no SDL video, no signal handlers (the window and the keyboard
// stay freeglut's). It takes up a device when it is plugged in and lets go of it when it is pulled
// out, with one line on standard output for each, and answers plain values: how far each stick is
// pushed past the dead zone, and the buttons pressed since the last poll. What the values do is
// the flight's business and the input's.
//
// A game controller is read through SDL's mapping of it (an Xbox, PlayStation or Switch pad, or
// any pad SDL_GAMECONTROLLERCONFIG maps). A joystick that SDL has no mapping for (a flight stick)
// is read as if it were one: its first two axes as the left stick, its third (a twist) as the right
// stick across, its fourth (a throttle) as the right stick up and down, its buttons 1 and 2 as A
// and B.
#ifndef HOVERDRIFT_APP_PLATFORM_CGAMEPADS_H
#define HOVERDRIFT_APP_PLATFORM_CGAMEPADS_H

// SDL's device types alone: SDL.h itself stays in the source, away from every file that includes
// this one.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_joystick.h>

#include <cstddef>
#include <string>

// The buttons the program reads, by their place on a gamepad (A at the bottom, Y at the top).
enum class PadButton { kA, kB, kY, kLeftShoulder, kRightShoulder, kBack, kStart };

// The sticks and triggers of every pad plugged in, added together and each kept within its range.
// Each is the share of its travel past the dead zone: 0 inside the dead zone, 1 (or -1) pushed to
// the end, in proportion between.
struct PadSticks {
  double leftX = 0;         // left stick: -1 full left .. 1 full right
  double leftY = 0;         // left stick: -1 full back (towards the player) .. 1 full forward
  double rightX = 0;        // right stick: -1 full left .. 1 full right
  double rightY = 0;        // right stick: -1 full back .. 1 full forward
  double leftTrigger = 0;   // 0 let go .. 1 pulled all the way
  double rightTrigger = 0;  // 0 let go .. 1 pulled all the way

  bool any() const {
    return leftX != 0 || leftY != 0 || rightX != 0 || rightY != 0 || leftTrigger != 0 ||
           rightTrigger != 0;
  }
};

class Gamepads {
 public:
  // The share of a stick's travel from the middle (a trigger's from let go) that counts as
  // nothing: a stick at rest is rarely quite still.
  static constexpr double kDefaultDeadZone = 0.15;
  // Dead zones are kept within [0, kMaxDeadZone]: one of the whole travel would leave nothing.
  static constexpr double kMaxDeadZone = 0.9;
  // Devices read at once; one more plugged in is left alone, with a line that says so.
  static constexpr int kMaxPads = 8;
  // Presses kept between two polls; more are dropped (a poll comes sixty times a second).
  static constexpr int kMaxPresses = 32;
  // Bytes of a device's name that a line shows; a longer name is cut short.
  static constexpr std::size_t kMaxNameBytes = 64;

  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's joystick and game-controller subsystems with `deadZone` (kept within its bounds).
  // False when SDL cannot start them: then nothing is printed, and every poll answers nothing. The
  // devices plugged in already are taken up by the first poll, as if plugged in then.
  bool start(double deadZone);
  // Lets go of every device and stops SDL's subsystems. Prints nothing.
  void stop();
  bool started() const { return started_; }
  double deadZone() const { return deadZone_; }

  // Takes up what was plugged in and lets go of what was pulled out since the last poll (one line
  // each), then reads the sticks and the presses since the last poll. Does nothing unless started.
  void poll();

  // The devices read now.
  int count() const { return count_; }
  // As the last poll read them; all 0 with no device.
  const PadSticks& sticks() const { return sticks_; }
  // The buttons pressed since the poll before the last, in the order pressed; a press and its
  // release between two polls still count.
  int pressCount() const { return pressCount_; }
  PadButton press(int i) const { return presses_[i]; }

  // The share past the dead zone of an axis at `value` of SDL's -32768 .. 32767, as PadSticks
  // holds it (the sign kept).
  static double share(int value, double deadZone);
  // `name` as a line shows it: control characters as '?', cut short at a character's start
  // within kMaxNameBytes, "(no name)" for null or empty.
  static std::string printableName(const char* name);

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // a mapped pad, or null
    SDL_Joystick* joystick = nullptr;          // the joystick beneath it, or the unmapped one
    std::string name;
    unsigned int down = 0;  // a mapped pad's buttons down, a bit for each SDL_GameControllerButton
  };

  void plugged(int deviceIndex);
  void pulledOut(SDL_JoystickID id);
  void pressed(SDL_JoystickID id, bool mapped, int button);
  void released(SDL_JoystickID id, int button);
  void readSticks();
  Pad* find(SDL_JoystickID id);
  void letGo(Pad& pad);

  bool started_ = false;
  double deadZone_ = kDefaultDeadZone;
  Pad pads_[kMaxPads];
  int count_ = 0;
  PadSticks sticks_;
  PadButton presses_[kMaxPresses] = {};
  int pressCount_ = 0;
};

#endif  // HOVERDRIFT_APP_PLATFORM_CGAMEPADS_H
