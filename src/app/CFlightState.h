// The flight's state in one place: which of its four phases the helicopter is in. The phase is
// read from what the shell already holds (the installed animation and `flight`), so nothing new
// can fall out of step with them.
#ifndef HOVERDRIFT_APP_CFLIGHTSTATE_H
#define HOVERDRIFT_APP_CFLIGHTSTATE_H

enum class FlightPhase { Grounded, TakingOff, Flying, Landing };

class FlightState {
 public:
  // The phase now: grounded with no animation, taking off during the spin-up and the climb,
  // flying, landing during the descent and the spin-down.
  static FlightPhase phase();
  // The phase in a few lower-case words, as the program shows it to the user.
  static const char* phaseName(FlightPhase phase);
};

#endif  // HOVERDRIFT_APP_CFLIGHTSTATE_H
