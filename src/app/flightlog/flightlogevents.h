// An event's line of a recorded flight's text, read (FlightLog::Event, app/flightlog/CFlightLog.h):
// the microseconds since the event before, the event's word, and what that kind of event needs
// ("16667 step 17", "5 special up shift", "9 drag 10 20 11 20"). The reader (CFlightLogRead.cpp)
// hands each line after 'start' to it but the end line.
#ifndef HOVERDRIFT_APP_FLIGHTLOGEVENTS_H
#define HOVERDRIFT_APP_FLIGHTLOGEVENTS_H

#include <cstdint>
#include <vector>

#include "app/flightlog/CFlightLog.h"
#include "app/flightlog/CFlightLogLine.h"

namespace flightlog {

// Reads `line` into `event`, a step's readings appended to `readings`, its time added to `length`,
// the recording's time up to it, which may not pass FlightLog::kMaxLength: true, or false with the
// line's problem told.
bool readEventLine(FlightLogLine& line, std::int64_t& length, FlightLog::Event& event,
                   std::vector<std::int32_t>& readings);

}  // namespace flightlog

#endif  // HOVERDRIFT_APP_FLIGHTLOGEVENTS_H
