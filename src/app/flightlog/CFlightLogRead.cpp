// The text of a recorded flight, read line by line: the first line, the start's lines
// (flightlogstart.h), the 'start' line, the events' lines (flightlogevents.h) and the end line,
// each taken apart by FlightLogLine (CFlightLogLine.h). This is what --replay reads of a file it is
// handed, and what the fuzz target (fuzz/fuzz_flight.cpp) reads any bytes through.
#include <cstring>
#include <string_view>

#include "app/flightlog/CFlightLog.h"
#include "app/flightlog/CFlightLogLine.h"
#include "app/flightlog/flightlogevents.h"
#include "app/flightlog/flightlogstart.h"

namespace {

using Event = FlightLog::Event;
using Line = FlightLogLine;

// The lines of a text, one at a time.
class Lines {
 public:
  explicit Lines(const std::string& text) : text_(text) {}

  // The next line, without its newline (and a carriage return before it), into `line`; false at
  // the end of the text. A last line without its newline is cut short: `cut` says so.
  bool next(std::string_view& line, bool& cut) {
    cut = false;
    if (at_ >= text_.size()) {
      return false;
    }
    number_++;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string::npos ? text_.size() : end;
    line = std::string_view(text_).substr(at_, stop - at_);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    cut = end == std::string::npos;
    at_ = end == std::string::npos ? text_.size() : end + 1;
    return true;
  }
  int number() const { return number_; }

 private:
  const std::string& text_;
  std::size_t at_ = 0;
  int number_ = 0;
};

}  // namespace

int FlightLog::startLineOf(const char* word) {
  for (std::size_t i = 0; i < flightlog::startLineCount(); i++) {
    if (std::strcmp(flightlog::startLineWord(i), word) == 0) {
      return static_cast<int>(i) + 2;  // after the first line
    }
  }
  return 0;
}

bool FlightLog::read(const std::string& text, FlightLog& log, Problem& problem) {
  log = FlightLog();
  auto fail = [&problem](int line, const std::string& what) {
    problem.line = line;
    problem.what = what;
    return false;
  };
  if (text.size() > kMaxBytes) {
    return fail(1, "larger than " + std::to_string(kMaxBytes) +
                       " bytes, more than a recording of the program holds");
  }
  const std::string firstLine =
      std::string(kFormat) + " " + std::to_string(kVersion) + " " + kProgram + " VERSION";
  Lines lines(text);
  std::string_view raw;
  bool cut = false;
  if (!lines.next(raw, cut)) {
    return fail(1, "not a recorded flight: the file is empty");
  }

  // The first line: the format, its version, the program and its version.
  {
    const std::string bad = Line::badCharacters(raw);
    Line l(raw);
    if (!bad.empty() || l.size() == 0 || l[0] != kFormat) {
      return fail(1,
                  std::string("not a recorded flight: it does not begin with '") + kFormat + "'");
    }
    int version = 0;
    if (l.size() != 4 || l[2] != kProgram || !l.integer(1, 0, 1000000, "version", version)) {
      return fail(1, "the first line is not '" + firstLine + "'");
    }
    if (version != kVersion) {
      return fail(1, "a recording in version " + std::to_string(version) + " of the format; " +
                         "this program reads version " + std::to_string(kVersion));
    }
    log.programVersion = std::string(l[3]);
    if (cut) {
      return fail(1, "cut short: the file ends inside its first line");
    }
  }

  // The start, line by line, then the events.
  std::size_t startLine = 0;
  bool started = false;
  bool ended = false;
  std::int64_t length = 0;
  while (lines.next(raw, cut)) {
    const int number = lines.number();
    const std::string bad = Line::badCharacters(raw);
    if (!bad.empty()) {
      return fail(number, bad);
    }
    Line l(raw);
    if (cut) {
      return fail(number, "cut short: the file ends inside this line");
    }
    if (ended) {
      return fail(number, "a line after the end line");
    }
    if (l.size() == 0) {
      return fail(number, "an empty line, which no recording holds");
    }
    if (!started) {
      const std::size_t expected = flightlog::startLineCount();
      if (startLine == expected) {
        if (l[0] != "start" || l.size() != 1) {
          return fail(number, Line::quoted(l[0]) + " where 'start' belongs, after the '" +
                                  flightlog::startLineWord(expected - 1) + "' line");
        }
        started = true;
        continue;
      }
      if (!flightlog::readStartLine(startLine, l, log.start)) {
        return fail(number, l.what());
      }
      startLine++;
      continue;
    }
    if (l[0] == "end") {
      std::int64_t count = 0;
      if (l.size() != 2 || !l.integer(1, 0, static_cast<std::int64_t>(kMaxEvents), "end", count)) {
        return fail(number, l.failed() ? l.what() : "end: the number of events expected");
      }
      if (static_cast<std::size_t>(count) != log.events.size()) {
        return fail(number, "the end line counts " + std::to_string(count) +
                                " events, but the recording holds " +
                                std::to_string(log.events.size()));
      }
      ended = true;
      continue;
    }
    if (log.events.size() == kMaxEvents) {
      return fail(number, "more than " + std::to_string(kMaxEvents) +
                              " events, more than a recording of the program holds");
    }
    Event e;
    e.line = number;
    if (!flightlog::readEventLine(l, length, e, log.readings)) {
      return fail(number, l.what());
    }
    log.events.push_back(e);
  }
  if (!started) {
    const int next = lines.number() + 1;
    return fail(next, "cut short: the recording ends before its 'start' line");
  }
  if (!ended) {
    return fail(lines.number() + 1, "cut short: the recording ends before its 'end' line");
  }
  return true;
}
