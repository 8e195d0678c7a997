// --replay FILE --frames DIR: every frame of the replay, at a steady 30 or 60 frames a second of
// the recorded flight (or of `speed` times its pace), drawn by the program's own display() as
// fast as the machine draws and written into DIR as frame-000001.png, frame-000002.png, ...
// through the screenshot's PNG writer, with a line on the terminal that says how far it has come.
// A video encoder takes them from there (the README gives the command).
#ifndef HOVERDRIFT_APP_SHELL_REPLAYFRAMES_H
#define HOVERDRIFT_APP_SHELL_REPLAYFRAMES_H

#include <string>

#include "app/CFlightLog.h"

// What is wrong with `folder` as the place for the frames, or an empty string: it is made when
// missing (its parent must be there), and must be a folder the program may write into that holds
// no frame-000001.png yet. Needs no display.
std::string prepareFrameFolder(const std::string& folder);

// Takes over the window: from the next turn of GLUT's loop, draws the frames of `log` into
// `folder` and then ends the program, with status 0 once all are written and 1 when one could not
// be. Needs the window, with its display and reshape callbacks installed.
void drawReplayFrames(const FlightLog& log, double speed, int framesPerSecond,
                      const std::string& folder);

#endif  // HOVERDRIFT_APP_SHELL_REPLAYFRAMES_H
