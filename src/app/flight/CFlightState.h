// The flight's state in one place: which of its four phases the helicopter is in, and the changes
// between them (a take-off, a landing, a reset) that the keys, the menu and the demo flight ask
// for. The phase is read from what the program already holds (the installed animation and
// `flight`), so nothing new can fall out of step with them. Together with the animations, this is
// the one writer of `flight`, `helispeed` and `height`. Each change sets the flight's state first
// and installs its animation last; the step loop is told by whoever asked for the change
// (flightChanged, steps.h), or sees it itself when the change came in a step.
#ifndef HOVERDRIFT_APP_FLIGHT_CFLIGHTSTATE_H
#define HOVERDRIFT_APP_FLIGHT_CFLIGHTSTATE_H

#include <GL/gl.h>

enum class FlightPhase { Grounded, TakingOff, Flying, Landing };

class FlightState {
 public:
  // The phase now: grounded with no animation, taking off during the spin-up and the climb,
  // flying, landing during the descent and the spin-down.
  static FlightPhase phase();
  // The phase in a few lower-case words, as the program shows it to the user.
  static const char* phaseName(FlightPhase phase);

  // True while an animation turns the rotors. On the ground none does, whatever helispeed holds (a
  // Reset stops them where they are, and helispeed keeps the speed a take-off begins with).
  static bool rotorsTurning();
  // The rotor speed as the rotors are seen and heard, in degrees of rotor turn a millisecond
  // (rotorspeed.h): helispeed while they turn, 0 while they do not, and 0 while paused, when they
  // stand still. The status line and the sound both show it.
  static double rotorSpeed();

  // `t`: a take-off from where the helicopter is, unless it is flying; during a take-off or a
  // landing it starts again from where the helicopter hangs. True if one started.
  static bool startTakeOff();
  // `l`: a landing, only while flying. True if one started.
  static bool startLanding();
  // SHIFT and UP or DOWN moved the helicopter up by `distance` (down when negative): the height
  // climbed since the take-off began follows.
  static void climbed(GLdouble distance);
  // The menu's Reset: the helicopter, the light and the camera as after a fresh start (the eye
  // at (3, 3, 7)), lighting off, and whatever animation ran stopped at once, grounded.
  static void reset();

  // What the flight holds beside the world and the camera: `flight`, `helispeed`, `height` and
  // the animation installed. A recording of the flight starts from it and a replay puts it back.
  struct Saved {
    bool flying;
    GLfloat rotorSpeed;  // helispeed
    GLfloat height;
    void (*animation)();  // the installed animation, or nullptr
  };
  static Saved saved();
  static void restore(const Saved& saved);
};

#endif  // HOVERDRIFT_APP_FLIGHT_CFLIGHTSTATE_H
