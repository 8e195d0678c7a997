/*
 * Turns one event line of a recording into an Event in two steps: the time and the event's word
 * first, then the arguments that its kind calls for. The running length and the list of step
 * readings belong to the caller and carry over from line to line, so lines must come in file
 * order. The first problem ends the reading of a line, its message kept in the line object; length
 * and readings may have grown by then, and the reader gives up the whole recording.
 */
#include "app/flightlog/flightlogevents.h"

#include <string>

namespace flightlog {

namespace {

using Event = FlightLog::Event;
using Kind = FlightLog::Kind;
using Line = FlightLogLine;

// The event's arguments, from the line's third word on, into `e` (and a step's readings into
// `readings`).
bool readArguments(Line& l, Event& e, std::vector<std::int32_t>& readings) {
  const char* word = FlightLog::eventWord(e.kind);
  switch (e.kind) {
    case Kind::kStep: {
      // readEventLine has made sure of two words, so this unsigned subtraction cannot wrap.
      if (l.size() - 2 > static_cast<std::size_t>(FlightLog::kMaxReadingsPerStep)) {
        return l.fail("step: at most " + std::to_string(FlightLog::kMaxReadingsPerStep) +
                      " clock readings, not " + std::to_string(l.size() - 2));
      }
      // A step holds a slice of the shared list, its first index and its count: with 5 readings
      // already there, "16667 step 17 18" gives a = 5 and b = 2. The index has to be taken before
      // the loop appends.
      e.a = static_cast<std::int32_t>(readings.size());
      e.b = static_cast<std::int32_t>(l.size() - 2);
      for (std::size_t i = 2; i < l.size(); i++) {
        int reading = 0;
        if (!l.integer(i, 0, FlightLog::kMaxReadingStep, "step", reading)) {
          return false;
        }
        readings.push_back(reading);
      }
      return true;
    }
    case Kind::kKey:
      // The word count comes first and && stops there, so no later call asks for a word the line
      // lacks.
      return l.expectWords(2, 1, word) && l.key(2, e.a);
    case Kind::kSpecial:
      return l.expectWords(2, 2, word) && l.named(2, kSpecialKeys, word, e.a, &kMoreSpecialKeys) &&
             l.modifiers(3, e.b);
    case Kind::kButton:
      return l.expectWords(2, 1, word) && l.named(2, kButtons, word, e.a, &kMoreButtons);
    case Kind::kDrag:
      return l.expectWords(2, 4, word) &&
             l.integer(2, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.a) &&
             l.integer(3, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.b) &&
             l.integer(4, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.c) &&
             l.integer(5, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.d);
    case Kind::kMenu:
      return l.expectWords(2, 1, word) && l.named(2, kMenuEntries, word, e.a, &kMoreEntries);
    case Kind::kPad:
      return l.expectWords(2, 1, word) && l.named(2, kPadButtons, word, e.a);
    case Kind::kStick:
      if (!(l.expectWords(2, 2, word) && l.named(2, kPadAxes, word, e.a) &&
            l.real(3, word, e.share))) {
        return false;
      }
      if (e.share < -1 || e.share > 1) {
        return l.fail("stick: " + Line::quoted(l[3]) + " is not a share from -1 to 1");
      }
      return true;
    case Kind::kRelease:
      return l.expectWords(2, 1, word) && l.named(2, kArrowNames, word, e.a);
    case Kind::kModifiers:
      return l.expectWords(2, 1, word) && l.modifiers(2, e.a);
    case Kind::kTakeOver:
    case Kind::kWindowHidden:
    case Kind::kWindowShown:
      return l.expectWords(2, 0, word);
  }
  return false;
}

}  // namespace

bool readEventLine(Line& l, std::int64_t& length, Event& e, std::vector<std::int32_t>& readings) {
  // Needs a line of at least one word, which the reader ensures by refusing empty lines. A minus
  // sign passes, so that a negative number meets the range check below instead of being told it is
  // no time.
  const char first = l[0][0];
  if (first != '-' && (first < '0' || first > '9')) {
    return l.fail(Line::quoted(l[0]) +
                  " is no time: an event's line begins with the microseconds since the event "
                  "before");
  }
  std::int64_t after = 0;
  if (!l.integer(0, 0, FlightLog::kMaxAfter, "time", after)) {
    return false;
  }
  e.after = after;
  length += after;
  if (length > FlightLog::kMaxLength) {
    return l.fail("the recording lasts longer than " +
                  std::to_string(FlightLog::kMaxLength / 1000000 / 86400) +
                  " days by this event, longer than any flight");
  }
  if (l.size() < 2) {
    return l.fail("an event's time with no event after it");
  }
  if (!FlightLog::eventKind(l[1], e.kind)) {
    return l.fail(Line::quoted(l[1]) + " is not an event of a recorded flight");
  }
  return readArguments(l, e, readings);
}

}  // namespace flightlog
