// A seam for the tests, off unless the environment's HOVERDRIFT_FLIGHT_HASHES names a file (and
// out of the user's way: no option, nothing in the window): after every event the flight's
// recorder records (input/recorder.h), the scene as the frame draws it is drawn into the back
// buffer and a hash of its pixels written to the file, a line an event: its number from 1, its
// word, the flight's phase and the hash, "412 step flying 1f3a...". A recorded run and its replay
// write the same lines when their frames are the same, event for event.
//
// The scene is the frame but for what is drawn over it: the status line's frames a second, a
// notice's two seconds and the replay's own line follow the clock of the run that draws them, so
// they cannot be the same in two runs; everything the flight moves is in the scene. It is drawn
// twice and the second hashed, as each frame's first drawing takes on the light and the material
// the frame before left, which the frames drawn between two events decide.
#ifndef HOVERDRIFT_APP_SHELL_FRAMEHASHES_H
#define HOVERDRIFT_APP_SHELL_FRAMEHASHES_H

// The variable the seam reads.
constexpr const char* kFlightHashesVariable = "HOVERDRIFT_FLIGHT_HASHES";

// Starts writing the lines to `path`, made afresh; false with a line on standard error when it
// cannot be made. Needs the window.
bool hashFramesInto(const char* path);

#endif  // HOVERDRIFT_APP_SHELL_FRAMEHASHES_H
