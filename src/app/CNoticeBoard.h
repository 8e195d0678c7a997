// The short answers the window gives about what just happened: a screenshot's full path or why it
// could not be written, the sound muted or back, the pause, a key that does nothing in this phase
// of the flight ("on the ground: t takes off first"), a flight limit reached. Any room posts one
// (the terminal's lines stay as they are); the overlay shows the newest for kShownFor, then it is
// gone. Nothing is posted at start, so the first frames are the scene alone.
//
// The board has no clock of its own, as it sits beneath the room that keeps the program's clock:
// whoever posts or reads hands it the time, in that clock's milliseconds.
#ifndef HOVERDRIFT_APP_CNOTICEBOARD_H
#define HOVERDRIFT_APP_CNOTICEBOARD_H

#include <cstdint>
#include <string>

class NoticeBoard {
 public:
  using Milliseconds = std::int64_t;

  // How long a notice stays in the window.
  static constexpr Milliseconds kShownFor = 2000;  // milliseconds

  // Shows `text` from `now` on, in place of any notice shown before.
  static void post(const std::string& text, Milliseconds now);
  // The notice to show at `now`: empty when none was posted or kShownFor has passed since.
  static std::string current(Milliseconds now);
  // When the notice posted last goes, in the clock's milliseconds; 0 when none was posted.
  static Milliseconds expiry();
  // No notice any more, as at start.
  static void clear();
};

#endif  // HOVERDRIFT_APP_CNOTICEBOARD_H
