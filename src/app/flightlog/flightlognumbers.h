// Numbers as a recorded flight's text (app/flightlog/CFlightLog.h) writes them: the fewest digits
// that read back as the same value, bit for bit, whatever the locale (std::to_chars); the reader
// reads them back with std::from_chars (CFlightLogLine.h).
#ifndef HOVERDRIFT_APP_FLIGHTLOGNUMBERS_H
#define HOVERDRIFT_APP_FLIGHTLOGNUMBERS_H

#include <charconv>
#include <cstdint>
#include <string>

namespace flightlog {

template <typename T>
std::string number(T value) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

// `count` numbers appended to `line`, each after a space.
template <typename T>
void appendNumbers(std::string& line, const T* values, int count) {
  for (int i = 0; i < count; i++) {
    line += ' ';
    line += number(values[i]);
  }
}

// A value that may be missing: "-" for none.
inline std::string orDash(bool set, std::int64_t value) {
  return set ? number(value) : "-";
}

}  // namespace flightlog

#endif  // HOVERDRIFT_APP_FLIGHTLOGNUMBERS_H
