// libFuzzer entry for the reader of recorded flights (app/CFlightLog.h). Any bytes at all must
// be refused with a line of the text and a reason, or read as a recording that the writer writes
// back as a text the reader reads again to the same text: nothing in a file can make the reader
// read out of bounds, hold a step's readings it has not, or give a log it could not have read.
// The sanitizers catch every read or write out of bounds, leak and undefined operation on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/CFlightLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FlightLog log;
  FlightLog::Problem problem;
  if (!FlightLog::read(text, log, problem)) {
    std::size_t lines = 1;
    for (char c : text) {
      lines += c == '\n' ? 1 : 0;
    }
    if (problem.line < 1 || static_cast<std::size_t>(problem.line) > lines + 1 ||
        problem.what.empty()) {
      std::abort();
    }
    return 0;
  }
  if (log.events.size() > FlightLog::kMaxEvents) {
    std::abort();
  }
  for (const FlightLog::Event& e : log.events) {
    if (e.kind == FlightLog::Kind::kStep &&
        (e.a < 0 || e.b < 0 || e.b > FlightLog::kMaxReadingsPerStep ||
         static_cast<std::size_t>(e.a) + static_cast<std::size_t>(e.b) > log.readings.size())) {
      std::abort();
    }
  }
  // What was read writes back to a text that reads again as itself.
  const std::string written = log.text();
  FlightLog again;
  if (!FlightLog::read(written, again, problem) || again.text() != written) {
    std::abort();
  }
  return 0;
}
