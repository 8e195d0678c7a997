/*
 * Splits a line into words once, in the constructor, and then reads single words by their index
 * into typed values. The index is not checked by the readers, so expectWords has to confirm the
 * count before they are called. Each reader returns true with its value stored, or goes through
 * fail, which keeps the first message and returns false; a caller can therefore chain reads and
 * look at what() once at the end. badCharacters stands apart and judges the raw line before it is
 * split.
 */
#include "app/flightlog/CFlightLogLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/flightlog/CFlightLog.h"

using flightlog::Name;
using flightlog::Numbered;

// The words point into the caller's characters, so the text must outlive this object. Runs of
// blanks count as one: "key", two spaces and "a" give two words.
FlightLogLine::FlightLogLine(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
      at++;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
      end++;
    }
    // Blanks at the end of the line leave `end` equal to `at`; without this test they would add an
    // empty word.
    if (end > at) {
      words_.push_back(text.substr(at, end - at));
    }
    at = end;
  }
}

bool FlightLogLine::fail(const std::string& what) {
  // failed() tests for a non-empty text, so an empty `what` would not count as a problem.
  if (what_.empty()) {
    what_ = what;
  }
  return false;
}

bool FlightLogLine::expectWords(std::size_t from, std::size_t count, const char* field) {
  // The sizes are unsigned: with 2 words and `from` at 3, a plain subtraction would wrap to a huge
  // count instead of giving 0.
  const std::size_t given = words_.size() > from ? words_.size() - from : 0;
  if (given != count) {
    return fail(std::string(field) + ": " + std::to_string(count) + " value" +
                (count == 1 ? "" : "s") + " expected, " + std::to_string(given) + " given");
  }
  return true;
}

bool FlightLogLine::integer(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field,
                            std::int64_t& out) {
  const std::string_view w = words_[i];
  std::int64_t value = 0;
  const std::from_chars_result r = std::from_chars(w.data(), w.data() + w.size(), value);
  // A number too large for 64 bits is told as out of range, like one outside `lo` to `hi`. The
  // bounds are compared only if the whole word was read: "12x" stops at the x and falls to the
  // next test.
  if (r.ec == std::errc::result_out_of_range ||
      (r.ec == std::errc() && r.ptr == w.data() + w.size() && (value < lo || value > hi))) {
    return fail(std::string(field) + ": " + quoted(w) + " is out of its range, " +
                std::to_string(lo) + " to " + std::to_string(hi));
  }
  if (r.ec != std::errc() || r.ptr != w.data() + w.size()) {
    return fail(std::string(field) + ": " + quoted(w) + " is not a whole number");
  }
  out = value;
  return true;
}

bool FlightLogLine::integer(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field,
                            int& out) {
  std::int64_t value = 0;
  if (!integer(i, lo, hi, field, value)) {
    return false;
  }
  // The cast keeps the value only if the caller's `lo` and `hi` both fit an int.
  out = static_cast<int>(value);
  return true;
}

template <typename T>
bool FlightLogLine::realOf(std::size_t i, const char* field, T& out) {
  const std::string_view w = words_[i];
  T value = 0;
  const std::from_chars_result r = std::from_chars(w.data(), w.data() + w.size(), value);
  // from_chars accepts "inf" and "nan", which isfinite then refuses. The word is parsed as T
  // itself, so "1e39" fails for a float and passes for a double.
  if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(value)) {
    return fail(std::string(field) + ": " + quoted(w) + " is not a finite number");
  }
  out = value;
  return true;
}

bool FlightLogLine::real(std::size_t i, const char* field, double& out) {
  return realOf(i, field, out);
}

bool FlightLogLine::real(std::size_t i, const char* field, float& out) {
  return realOf(i, field, out);
}

template <typename T>
bool FlightLogLine::realsOf(std::size_t from, int count, const char* field, T* out) {
  // Stops at the first bad word; the values before it are already in `out`.
  for (int k = 0; k < count; k++) {
    if (!realOf(from + k, field, out[k])) {
      return false;
    }
  }
  return true;
}

bool FlightLogLine::reals(std::size_t from, int count, const char* field, double* out) {
  return realsOf(from, count, field, out);
}

bool FlightLogLine::reals(std::size_t from, int count, const char* field, float* out) {
  return realsOf(from, count, field, out);
}

bool FlightLogLine::flag(std::size_t i, const char* field, bool& out) {
  if (words_[i] == "0" || words_[i] == "1") {
    out = words_[i] == "1";
    return true;
  }
  return fail(std::string(field) + ": " + quoted(words_[i]) + " is neither 0 nor 1");
}

bool FlightLogLine::named(std::size_t i, const Name* names, std::size_t count, const char* field,
                          int& out, const Numbered* more) {
  const std::string_view w = words_[i];
  for (std::size_t k = 0; k < count; k++) {
    if (w == names[k].name) {
      out = names[k].code;
      return true;
    }
  }
  if (more != nullptr) {
    const std::size_t length = std::strlen(more->prefix);
    // The word must be longer than the prefix, so that digits[0] below exists.
    if (w.size() > length && w.substr(0, length) == more->prefix) {
      const std::string_view digits = w.substr(length);
      int value = 0;
      const std::from_chars_result r =
          std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // The test for '-' refuses "-0", which reads as 0 and would pass the range.
      if (r.ec == std::errc() && r.ptr == digits.data() + digits.size() && value >= 0 &&
          value <= more->most && digits[0] != '-') {
        out = value;
        return true;
      }
    }
  }
  std::string known;
  for (std::size_t k = 0; k < count; k++) {
    known += (known.empty() ? "" : ", ") + std::string(names[k].name);
  }
  if (more != nullptr) {
    known += std::string(", or ") + more->prefix + "N";
  }
  return fail(std::string(field) + ": " + quoted(w) + " is none of " + known);
}

bool FlightLogLine::key(std::size_t i, int& out) {
  const std::string_view w = words_[i];
  // A lone printable character stands for itself, so "7" is the character 55 and not the number 7.
  // Bytes from 0x7f up fail one of the bounds whether char is signed or not, and go on to the
  // words and numbers.
  if (w.size() == 1 && w[0] > ' ' && w[0] < 0x7f) {
    out = static_cast<unsigned char>(w[0]);
    return true;
  }
  return named(i, flightlog::kKeyWords, "key", out, &flightlog::kMoreKeys);
}

bool FlightLogLine::modifiers(std::size_t i, int& out) {
  const std::string_view w = words_[i];
  // The bits gather in `out` directly, so after a failure it may hold some of them.
  out = 0;
  if (w == "-") {
    return true;
  }
  std::size_t at = 0;
  // `<=` gives a '+' at the end one more, empty part, which is refused as unknown. For
  // "shift+ctrl" the parts start at 0 and 6, then `at` becomes 11, past the size of 10, and the
  // loop ends.
  while (at <= w.size()) {
    std::size_t end = w.find('+', at);
    if (end == std::string_view::npos) {
      end = w.size();
    }
    const std::string_view part = w.substr(at, end - at);
    bool known = false;
    for (const Name& bit : flightlog::kModifierKeys) {
      // A bit already set does not match again, so "shift+shift" is refused.
      if (part == bit.name && (out & bit.code) == 0) {
        out |= bit.code;
        known = true;
      }
    }
    if (!known) {
      return fail("modifiers: " + quoted(w) +
                  " is not '-' or shift, ctrl and alt joined by '+', each once");
    }
    at = end + 1;
  }
  return true;
}

bool FlightLogLine::dashOr(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field,
                           bool& set, std::int64_t& out) {
  if (words_[i] == "-") {
    set = false;
    out = 0;
    return true;
  }
  // Set before the number is read, so it means something only if the call returns true.
  set = true;
  return integer(i, lo, hi, field, out);
}

std::string FlightLogLine::quoted(std::string_view word) {
  constexpr std::size_t kMostShown = 40;
  std::string shown;
  for (std::size_t i = 0; i < word.size() && i < kMostShown; i++) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    // The byte is compared unsigned, so each one above 0x7e becomes a '?', and a two-byte UTF-8
    // character shows as two.
    shown += c >= ' ' && c < 0x7f ? static_cast<char>(c) : '?';
  }
  if (word.size() > kMostShown) {
    shown += "...";
  }
  return "'" + shown + "'";
}

std::string FlightLogLine::badCharacters(std::string_view line) {
  if (line.size() > FlightLog::kMaxLineBytes) {
    return "the line is longer than " + std::to_string(FlightLog::kMaxLineBytes) +
           " characters, which no line of a recording is";
  }
  for (const char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Tabs pass because they part words, and so do bytes above 0x7f, which quoted masks if a
    // message shows them.
    if ((c < ' ' && c != '\t') || c == 0x7f) {
      char text[64];
      // With two hex digits the message takes 50 characters, within the 64.
      std::snprintf(text, sizeof text, "a control character (byte 0x%02x) no recording holds", c);
      return text;
    }
  }
  return "";
}
