// A recorded flight read for --replay and checked against the program before any window opens:
// the text whole and right on every line (flightlog/CFlightLog.h), every input it names one of
// the table's that a flight is made of, its start a place the program can stand at.
#ifndef HOVERDRIFT_APP_INPUT_REPLAYLOAD_H
#define HOVERDRIFT_APP_INPUT_REPLAYLOAD_H

#include <string>

#include "app/flightlog/CFlightLog.h"

// Reads the recording at `path` and checks it against the program: that it is a recording the
// program reads, whole and right on every line, that every input it names is one of the table's
// that a flight is made of, and that its start is a place the program can stand at. True, or
// false with `message` the one line to print ("FILE:LINE: what is wrong"). A recording made by
// another version of the program is read, with `warning` set to a line that says so. Needs no
// display.
bool loadReplay(const std::string& path, FlightLog& log, std::string& message,
                std::string& warning);

#endif  // HOVERDRIFT_APP_INPUT_REPLAYLOAD_H
