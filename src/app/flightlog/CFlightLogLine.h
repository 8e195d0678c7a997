// One line of a recorded flight's text (app/flightlog/CFlightLog.h) taken apart into its words, and
// each word read as what its field needs: a whole number in a range, a finite number, a flag, one
// of a table's names (flightlognames.h), a character key, the modifiers. The first problem found is
// the one told, as a sentence without its full stop that names the field and quotes the word:
// "flight: 'x' is not a finite number". Every word is a view of the line and every number is read
// with std::from_chars, whatever the locale, so nothing a line holds reads out of it.
//
// The reader (CFlightLogRead.cpp) hands it one line at a time, once badCharacters has found none
// of what no line of a recording holds.
#ifndef HOVERDRIFT_APP_CFLIGHTLOGLINE_H
#define HOVERDRIFT_APP_CFLIGHTLOGLINE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/flightlog/flightlognames.h"

class FlightLogLine {
 public:
  // The words of `text`, split at spaces and tabs.
  explicit FlightLogLine(std::string_view text);

  std::size_t size() const { return words_.size(); }
  std::string_view operator[](std::size_t i) const { return words_[i]; }
  bool failed() const { return !what_.empty(); }
  const std::string& what() const { return what_; }

  // Tells `what` unless a problem was told before; false.
  bool fail(const std::string& what);

  // Each reads word `i` (or the words from `from` on), which the caller knows the line holds, into
  // `out` for `field`: true, or false with the problem told.

  // The line holds `count` words after its first `from`: its words from `from` on are what
  // `field` needs.
  bool expectWords(std::size_t from, std::size_t count, const char* field);
  // A whole number from `lo` to `hi`.
  bool integer(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field,
               std::int64_t& out);
  bool integer(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field, int& out);
  // A finite number; `count` of them.
  bool real(std::size_t i, const char* field, double& out);
  bool real(std::size_t i, const char* field, float& out);
  bool reals(std::size_t from, int count, const char* field, double* out);
  bool reals(std::size_t from, int count, const char* field, float* out);
  // 0 or 1.
  bool flag(std::size_t i, const char* field, bool& out);
  // A name of `names`, or one of `more` ("key-200").
  template <std::size_t N>
  bool named(std::size_t i, const flightlog::Name (&names)[N], const char* field, int& out,
             const flightlog::Numbered* more = nullptr) {
    return named(i, names, N, field, out, more);
  }
  // A character key: itself, a word (flightlog::kKeyWords) or its number ("code-200").
  bool key(std::size_t i, int& out);
  // "-", or the modifiers' names joined by '+', each once.
  bool modifiers(std::size_t i, int& out);
  // "-" for none (`set` false), or a whole number from `lo` to `hi`.
  bool dashOr(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field, bool& set,
              std::int64_t& out);

  // A word of a line as a message quotes it: what does not print as '?', and a long word cut.
  static std::string quoted(std::string_view word);
  // What no line of a recording holds, a control character or more than FlightLog::kMaxLineBytes,
  // as the problem to tell; an empty string for a line with neither.
  static std::string badCharacters(std::string_view line);

 private:
  bool named(std::size_t i, const flightlog::Name* names, std::size_t count, const char* field,
             int& out, const flightlog::Numbered* more);
  template <typename T>
  bool realOf(std::size_t i, const char* field, T& out);
  template <typename T>
  bool realsOf(std::size_t from, int count, const char* field, T* out);

  std::vector<std::string_view> words_;
  std::string what_;
};

#endif  // HOVERDRIFT_APP_CFLIGHTLOGLINE_H
