// The start of a recorded flight's text, read: the lines after the first that say how the flight
// stood when the recording began (FlightLog::Start, app/flightlog/CFlightLog.h), one for each part,
// in the order the writer writes them, each begun by its word ("camera", ..., "shown"). The reader
// (CFlightLogRead.cpp) hands them over one by one, then expects the 'start' line.
#ifndef HOVERDRIFT_APP_FLIGHTLOGSTART_H
#define HOVERDRIFT_APP_FLIGHTLOGSTART_H

#include <cstddef>

#include "app/flightlog/CFlightLog.h"
#include "app/flightlog/CFlightLogLine.h"

namespace flightlog {

// How many start lines there are, and the word that begins the one at `index`.
std::size_t startLineCount();
const char* startLineWord(std::size_t index);

// Reads `line` as the start line at `index` into `start`: true, or false with the line's problem
// told (a word other than the line's own first among them).
bool readStartLine(std::size_t index, FlightLogLine& line, FlightLog::Start& start);

}  // namespace flightlog

#endif  // HOVERDRIFT_APP_FLIGHTLOGSTART_H
