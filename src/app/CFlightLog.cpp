/*
 * Writes a FlightLog as a text of lines and reads such a text back. Writing goes from text()
 * through the header line, the start's state lines and one line per event to an end line with
 * their count. Reading takes the same order: Lines cuts the text, Line splits a line into words
 * and checks them, kStartLines picks the reader for each state line, and readEvent takes the
 * events. The tables of names serve both directions, but the order of the state lines stands in
 * both startLines() and kStartLines and has to agree. Reading stops at the first problem, told
 * with its line number.
 */
#include "app/CFlightLog.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

using Event = FlightLog::Event;
using Kind = FlightLog::Kind;
using Start = FlightLog::Start;

// --- The names of what an event names
// -------------------------------------------------------------

struct Name {
  const char* name;
  int code;
};

// GLUT's special keys, by their GLUT_KEY_* numbers (input/replay.cpp holds them to GLUT's).
const Name kSpecialKeys[] = {
    {"f1", 1},       {"f2", 2},        {"f3", 3},          {"f4", 4},     {"f5", 5},
    {"f6", 6},       {"f7", 7},        {"f8", 8},          {"f9", 9},     {"f10", 10},
    {"f11", 11},     {"f12", 12},      {"left", 100},      {"up", 101},   {"right", 102},
    {"down", 103},   {"page-up", 104}, {"page-down", 105}, {"home", 106}, {"end", 107},
    {"insert", 108},
};
// GLUT's mouse buttons; freeglut hands the wheel's notches over as buttons 3 and 4.
const Name kButtons[] = {
    {"left", 0}, {"middle", 1}, {"right", 2}, {"wheel-forward", 3}, {"wheel-back", 4}};
// The right-button menu's entries, by their values (input/controls.h).
const Name kMenuEntries[] = {{"reset", 1}, {"lights", 2}, {"quit", 3}};
// A pad's buttons and axes, in the order of PadButton and PadAxis.
const Name kPadButtons[] = {
    {"A", 0},    {"B", 1},    {"Y", 2}, {"left-shoulder", 3}, {"right-shoulder", 4},
    {"back", 5}, {"start", 6}};
const Name kPadAxes[] = {{"left-x", 0},  {"left-y", 1},       {"right-x", 2},
                         {"right-y", 3}, {"left-trigger", 4}, {"right-trigger", 5}};
// The arrows, by GLUT's numbers, in the order a held line lists them.
const Name kArrowNames[] = {{"up", 101}, {"down", 103}, {"left", 100}, {"right", 102}};
// The codes of this table and the next two are cast to and from FlightLog's enums, so they must
// equal the enumerators' values.
const Name kAnimations[] = {{"none", 0}, {"take-off", 1}, {"flying", 2}, {"landing", 3}};
const Name kDemoStages[] = {{"resting", 0}, {"taking-off", 1}, {"touring", 2}, {"landing", 3}};
const Name kPauses[] = {{"none", 0}, {"asked", 1}, {"hidden", 2}};

// The names of what is numbered beyond a list's names: "key-200", "button-7", "entry-9".
struct Numbered {
  const char* prefix;
  // The largest number Line::named accepts after the prefix; "key-1023" is read, "key-1024" is
  // refused.
  int most;
};
constexpr Numbered kMoreSpecialKeys = {"key-", 1023};
constexpr Numbered kMoreButtons = {"button-", 31};
constexpr Numbered kMoreEntries = {"entry-", 1000};

// Searches the list from its front; null when no entry has the code, which a caller must handle
// before it makes a string of it.
template <std::size_t N>
const char* nameOf(const Name (&names)[N], int code) {
  for (const Name& n : names) {
    if (n.code == code) {
      return n.name;
    }
  }
  return nullptr;
}

// A code without a name still gets a word that reads back: special key 101 gives "up", 200 gives
// "key-200".
template <std::size_t N>
std::string nameOf(const Name (&names)[N], int code, const Numbered& more) {
  const char* name = nameOf(names, code);
  return name != nullptr ? name : more.prefix + std::to_string(code);
}

// A character key: itself when it prints, space and escape by name, any other by its number.
constexpr int kSpaceKey = ' ';
constexpr int kEscapeKey = 27;
// Goes up to 255, so that every one-byte key code has a word.
constexpr Numbered kMoreKeys = {"code-", 255};

// Line::key reads these words back. Space needs a name because a line is split at its spaces; 't'
// gives "t", a tab (9) gives "code-9".
std::string keyName(int code) {
  if (code == kSpaceKey) {
    return "space";
  }
  if (code == kEscapeKey) {
    return "escape";
  }
  // 0x7f is the delete character, which does not print; it and the bytes above it go out by
  // number.
  if (code > ' ' && code < 0x7f) {
    return std::string(1, static_cast<char>(code));
  }
  return kMoreKeys.prefix + std::to_string(code);
}

// Never leaves the place blank when no modifier is down: the "-" keeps the line's count of words,
// which the reader checks. Shift and alt together give "shift+alt", in the order of the table
// below.
std::string modifiersName(int modifiers) {
  if (modifiers == 0) {
    return "-";
  }
  std::string name;
  const Name bits[] = {
      {"shift", FlightLog::kShift}, {"ctrl", FlightLog::kCtrl}, {"alt", FlightLog::kAlt}};
  for (const Name& bit : bits) {
    if ((modifiers & bit.code) != 0) {
      name += (name.empty() ? "" : "+") + std::string(bit.name);
    }
  }
  return name;
}

// --- Numbers as text
// -------------------------------------------------------------------------------

// The fewest digits that read back as the same value, whatever the locale.
template <typename T>
std::string number(T value) {
  // Enough for any value used here: a double in its shortest form takes at most 24 characters, a
  // 64-bit integer at most 20.
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating zero, so the string's end comes from the returned pointer.
  return std::string(text, r.ptr);
}

// Puts a space before each number, so it can follow the line's first word directly.
void appendNumbers(std::string& line, const double* values, int count) {
  for (int i = 0; i < count; i++) {
    line += ' ';
    line += number(values[i]);
  }
}
// Kept apart from the double version so that a float is printed as a float: 0.1f gives "0.1",
// while widened to double it would give "0.10000000149011612".
void appendNumbers(std::string& line, const float* values, int count) {
  for (int i = 0; i < count; i++) {
    line += ' ';
    line += number(values[i]);
  }
}

// Tells "not set" from a value of 0; Line::dashOr is its counterpart.
std::string orDash(bool set, std::int64_t value) {
  return set ? number(value) : "-";
}

// --- Reading
// ---------------------------------------------------------------------------------------

// A word of a line as a message quotes it: what does not print as '?', and a long word cut.
std::string quoted(std::string_view word) {
  // Bounds a message however long the word is: one of 41 characters shows its first 40 and "...".
  constexpr std::size_t kMostShown = 40;
  std::string shown;
  for (std::size_t i = 0; i < word.size() && i < kMostShown; i++) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    shown += c >= ' ' && c < 0x7f ? static_cast<char>(c) : '?';
  }
  if (word.size() > kMostShown) {
    shown += "...";
  }
  return "'" + shown + "'";
}

// One line taken apart into its words, and what is wrong with it.
class Line {
 public:
  // Runs of spaces and tabs separate words just as a single one does. The words are views into the
  // given text, which must outlive this object.
  Line(std::string_view text, int number) : number_(number) {
    std::size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        at++;
      }
      std::size_t end = at;
      while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
        end++;
      }
      // Blanks at the end of a line leave nothing here, so no empty word is stored; code that
      // looks at a word's first character relies on that.
      if (end > at) {
        words_.push_back(text.substr(at, end - at));
      }
      at = end;
    }
  }

  int number() const { return number_; }
  std::size_t size() const { return words_.size(); }
  // Does not check the index, nor do the readers below: expectWords() or a look at size() has to
  // come first.
  std::string_view operator[](std::size_t i) const { return words_[i]; }
  bool failed() const { return !what_.empty(); }
  const std::string& what() const { return what_; }

  // The first problem found is the one told.
  bool fail(const std::string& what) {
    // An empty what_ means that nothing failed, so a message must not be empty. The false returned
    // lets a reader end with "return fail(...)" or stop a chain of &&.
    if (what_.empty()) {
      what_ = what;
    }
    return false;
  }

  // The line holds `count` words after its first `from`: its words from `from` on are what
  // `field` needs.
  bool expectWords(std::size_t from, std::size_t count, const char* field) {
    // The comparison keeps the unsigned subtraction from wrapping when the line has fewer words
    // than `from`.
    const std::size_t given = words_.size() > from ? words_.size() - from : 0;
    if (given != count) {
      return fail(std::string(field) + ": " + std::to_string(count) + " value" +
                  (count == 1 ? "" : "s") + " expected, " + std::to_string(given) + " given");
    }
    return true;
  }

  // The whole word must be the number, within lo and hi inclusive; `out` is left alone on failure.
  bool integer(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field,
               std::int64_t& out) {
    const std::string_view w = words_[i];
    std::int64_t value = 0;
    // from_chars takes a minus sign but no plus sign, and does not depend on the locale.
    const std::from_chars_result r = std::from_chars(w.data(), w.data() + w.size(), value);
    // A number too big for 64 bits and one that fits but lies outside lo to hi get the same
    // message. For "12x" the conversion succeeds but stops before the x, so it falls through to
    // the next check.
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
  // The bounds given must fit an int, as the cast below relies on them.
  bool integer(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field, int& out) {
    std::int64_t value = 0;
    if (!integer(i, lo, hi, field, value)) {
      return false;
    }
    out = static_cast<int>(value);
    return true;
  }

  // Parses in the field's own type, float or double, so that the digits number() wrote give back
  // the same value.
  template <typename T>
  bool real(std::size_t i, const char* field, T& out) {
    const std::string_view w = words_[i];
    T value = 0;
    const std::from_chars_result r = std::from_chars(w.data(), w.data() + w.size(), value);
    // from_chars also accepts "inf" and "nan", which isfinite turns away here.
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(value)) {
      return fail(std::string(field) + ": " + quoted(w) + " is not a finite number");
    }
    out = value;
    return true;
  }
  // Reads `count` words into out[0] onwards and stops at the first bad one; the elements before it
  // are already filled by then.
  template <typename T>
  bool reals(std::size_t from, int count, const char* field, T* out) {
    for (int k = 0; k < count; k++) {
      if (!real(from + k, field, out[k])) {
        return false;
      }
    }
    return true;
  }

  // Takes exactly "0" or "1"; "01" or "true" is refused.
  bool flag(std::size_t i, const char* field, bool& out) {
    if (words_[i] == "0" || words_[i] == "1") {
      out = words_[i] == "1";
      return true;
    }
    return fail(std::string(field) + ": " + quoted(words_[i]) + " is neither 0 nor 1");
  }

  // A name of `names`, or one of `more` ("key-200").
  template <std::size_t N>
  bool named(std::size_t i, const Name (&names)[N], const char* field, int& out,
             const Numbered* more = nullptr) {
    const std::string_view w = words_[i];
    for (const Name& n : names) {
      if (w == n.name) {
        out = n.code;
        return true;
      }
    }
    // The list's names are tried first, but a listed code is also accepted by number: "key-101"
    // reads as 101 and is written back as "up".
    if (more != nullptr) {
      const std::size_t length = std::strlen(more->prefix);
      // The word must be longer than the prefix, so that a bare "key-" is refused and digits[0]
      // below exists.
      if (w.size() > length && w.substr(0, length) == more->prefix) {
        const std::string_view digits = w.substr(length);
        int value = 0;
        const std::from_chars_result r =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The look at the first digit catches "-0", which parses as 0 and would pass the range
        // check.
        if (r.ec == std::errc() && r.ptr == digits.data() + digits.size() && value >= 0 &&
            value <= more->most && digits[0] != '-') {
          out = value;
          return true;
        }
      }
    }
    // The message lists every accepted name, so whoever edits a recording by hand sees the choice.
    std::string known;
    for (const Name& n : names) {
      known += (known.empty() ? "" : ", ") + std::string(n.name);
    }
    if (more != nullptr) {
      known += std::string(", or ") + more->prefix + "N";
    }
    return fail(std::string(field) + ": " + quoted(w) + " is none of " + known);
  }

  // The reverse of keyName(). A single printable character stands for itself, so "1" is the key
  // with code 49, while code 1 is written "code-1".
  bool key(std::size_t i, int& out) {
    const std::string_view w = words_[i];
    if (w.size() == 1 && w[0] > ' ' && w[0] < 0x7f) {
      out = static_cast<unsigned char>(w[0]);
      return true;
    }
    const Name names[] = {{"space", kSpaceKey}, {"escape", kEscapeKey}};
    return named(i, names, "key", out, &kMoreKeys);
  }

  bool modifiers(std::size_t i, int& out) {
    const std::string_view w = words_[i];
    // Cleared first because the loop both gathers the bits in it and looks there for repeats.
    out = 0;
    if (w == "-") {
      return true;
    }
    const Name bits[] = {
        {"shift", FlightLog::kShift}, {"ctrl", FlightLog::kCtrl}, {"alt", FlightLog::kAlt}};
    std::size_t at = 0;
    // Runs once more when `at` equals the size, so that the empty part after a trailing '+' is
    // looked at and refused: "shift+" has size 6 and comes back with at = 6. For "shift" `at`
    // becomes 6 with size 5, and the loop ends.
    while (at <= w.size()) {
      std::size_t end = w.find('+', at);
      if (end == std::string_view::npos) {
        end = w.size();
      }
      const std::string_view part = w.substr(at, end - at);
      bool known = false;
      for (const Name& bit : bits) {
        // A bit already set does not match again, so "ctrl+ctrl" is refused at its second part.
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

  // "-" for none, or a whole number from `lo` to `hi`.
  bool dashOr(std::size_t i, std::int64_t lo, std::int64_t hi, const char* field, bool& set,
              std::int64_t& out) {
    // The dash clears `out` too, so an unset value is the same however it was left before.
    if (words_[i] == "-") {
      set = false;
      out = 0;
      return true;
    }
    set = true;
    return integer(i, lo, hi, field, out);
  }

 private:
  int number_;
  // Views into the text given to the constructor, not copies.
  std::vector<std::string_view> words_;
  // The first problem's message; empty as long as nothing failed.
  std::string what_;
};

// The lines of a text, one at a time.
class Lines {
 public:
  explicit Lines(const std::string& text) : text_(text) {}

  // The next line, without its newline (and a carriage return before it), into `line`; false at
  // the end of the text. A last line without its newline is cut short: `cut` says so.
  bool next(std::string_view& line, bool& cut) {
    cut = false;
    // A text that ends in a newline stops here, without an empty line after it: "a\n" is one line,
    // "a\nb" is two, the second one cut.
    if (at_ >= text_.size()) {
      return false;
    }
    number_++;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string::npos ? text_.size() : end;
    line = std::string_view(text_).substr(at_, stop - at_);
    // Takes off one carriage return, so files with CR LF line ends read alike; any other is left
    // for badCharacters() to refuse.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    cut = end == std::string::npos;
    at_ = end == std::string::npos ? text_.size() : end + 1;
    return true;
  }
  int number() const { return number_; }

 private:
  // A reference, so the text must outlive this object and the lines it hands out, which point into
  // it.
  const std::string& text_;
  std::size_t at_ = 0;
  // The number of the line handed out last, counted from 1; 0 before the first.
  int number_ = 0;
};

// What no line of a recording holds: a control character, or a line too long to be one.
std::string badCharacters(std::string_view line) {
  // Returns an empty string for a line without such a fault. The length is checked first, before
  // the characters are walked.
  if (line.size() > FlightLog::kMaxLineBytes) {
    return "the line is longer than " + std::to_string(FlightLog::kMaxLineBytes) +
           " characters, which no line of a recording is";
  }
  for (const char ch : line) {
    // Without the cast, a byte of 0x80 or more would be negative where char is signed, and would
    // count as a control character. A tab is let through because Line splits at it.
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c < ' ' && c != '\t') || c == 0x7f) {
      char text[64];
      std::snprintf(text, sizeof text, "a control character (byte 0x%02x) no recording holds", c);
      return text;
    }
  }
  return "";
}

// --- The start's lines
// -----------------------------------------------------------------------------

// The state lines in the order they stand, each read by its function.
bool readCamera(Line& l, Start& s) {
  // The count is checked first, since the calls after it index the words unchecked. Words 1 to 9
  // are the three points and directions, 10 to 12 the view's angle and planes.
  return l.expectWords(1, 12, "camera") && l.reals(1, 3, "camera", s.eye) &&
         l.reals(4, 3, "camera", s.reference) && l.reals(7, 3, "camera", s.up) &&
         l.real(10, "camera", s.fieldOfView) && l.real(11, "camera", s.nearPlane) &&
         l.real(12, "camera", s.farPlane);
}
// Sixteen numbers in the order the array holds them, as startLines() writes them.
bool readMatrix(Line& l, const char* field, double* m) {
  return l.expectWords(1, 16, field) && l.reals(1, 16, field, m);
}
bool readHelicopter(Line& l, Start& s) {
  return readMatrix(l, "helicopter", s.helicopter);
}
bool readMainRotor(Line& l, Start& s) {
  return readMatrix(l, "main-rotor", s.mainRotor);
}
bool readTailRotor(Line& l, Start& s) {
  return readMatrix(l, "tail-rotor", s.tailRotor);
}
bool readLight(Line& l, Start& s) {
  // 20 words: the marker's 16 matrix elements, then the position's 4 numbers.
  return l.expectWords(1, 20, "light") && l.reals(1, 16, "light", s.lightMarker) &&
         l.reals(17, 4, "light", s.lightPosition);
}
bool readWorldEye(Line& l, Start& s) {
  return l.expectWords(1, 7, "world-eye") && l.reals(1, 3, "world-eye", s.worldEye) &&
         l.reals(4, 3, "world-eye", s.worldReference) && l.flag(7, "world-eye", s.lightsOn);
}
bool readFlight(Line& l, Start& s) {
  int animation = 0;
  if (!(l.expectWords(1, 4, "flight") && l.flag(1, "flight", s.flying) &&
        l.real(2, "flight", s.rotorSpeed) && l.real(3, "flight", s.height) &&
        l.named(4, kAnimations, "flight", animation))) {
    return false;
  }
  // The cast is sound because named() lets through only codes from kAnimations.
  s.animation = static_cast<FlightLog::Animation>(animation);
  return true;
}
bool readRotorClock(Line& l, Start& s) {
  // The 4 is the clock itself and one word for each rotor clock, so it has to change together with
  // kRotorClocks.
  if (!(l.expectWords(1, 4, "rotor-clock") &&
        l.integer(1, 0, FlightLog::kMaxClock, "rotor-clock", s.clock))) {
    return false;
  }
  for (int i = 0; i < FlightLog::kRotorClocks; i++) {
    if (!l.dashOr(2 + i, 0, FlightLog::kMaxClock, "rotor-clock", s.rotorClockSet[i],
                  s.rotorClock[i])) {
      return false;
    }
  }
  return true;
}
bool readHeld(Line& l, Start& s) {
  // One word for each arrow and a last one for the modifiers, read as word 5 below; both numbers
  // depend on kArrows.
  if (!l.expectWords(1, 5, "held")) {
    return false;
  }
  for (int i = 0; i < FlightLog::kArrows; i++) {
    bool set = false;
    std::int64_t steps = 0;
    if (!l.dashOr(1 + i, 0, std::numeric_limits<int>::max(), "held", set, steps)) {
      return false;
    }
    // A dash becomes -1, and startLines() writes a negative count as a dash again; 0 is a held
    // arrow with no steps yet. The bound of an int's maximum above keeps the cast exact.
    s.heldSteps[i] = set ? static_cast<int>(steps) : -1;
  }
  return l.modifiers(5, s.heldModifiers);
}
// The line has two shapes: "demo off", or the stage, the round and two counts, as in "demo touring
// again 40 2". With "off" the other demo fields keep the defaults of a fresh log.
bool readDemo(Line& l, Start& s) {
  if (l.size() == 2 && l[1] == "off") {
    s.demoRunning = false;
    return true;
  }
  if (l.size() != 5) {
    return l.fail("demo: 'off', or 4 values (stage, round, steps, leg) expected");
  }
  s.demoRunning = true;
  int stage = 0;
  int round = 0;
  // The codes are the truth values of demoFirstRound; the words must match those startLines()
  // writes.
  const Name rounds[] = {{"first", 1}, {"again", 0}};
  if (!(l.named(1, kDemoStages, "demo", stage) && l.named(2, rounds, "demo", round) &&
        l.integer(3, 0, 1000000000, "demo", s.demoStageSteps) &&
        l.integer(4, 0, 1000000000, "demo", s.demoLeg))) {
    return false;
  }
  s.demoStage = static_cast<FlightLog::DemoStage>(stage);
  s.demoFirstRound = round == 1;
  return true;
}
bool readPause(Line& l, Start& s) {
  int pause = 0;
  if (!(l.expectWords(1, 1, "pause") && l.named(1, kPauses, "pause", pause))) {
    return false;
  }
  s.pause = static_cast<FlightLog::Pause>(pause);
  return true;
}
bool readShown(Line& l, Start& s) {
  return l.expectWords(1, 3, "shown") && l.flag(1, "shown", s.help) &&
         l.flag(2, "shown", s.statusLine) && l.flag(3, "shown", s.shadow);
}

// A state line's first word and the function that reads the words after it.
struct StartLine {
  const char* word;
  bool (*read)(Line& line, Start& start);
};
// The order is part of the format: read() steps through this table by index, startLines() must
// write in the same order, and startLineOf() works out line numbers from it.
const StartLine kStartLines[] = {
    {"camera", readCamera},
    {"helicopter", readHelicopter},
    {"main-rotor", readMainRotor},
    {"tail-rotor", readTailRotor},
    {"light", readLight},
    {"world-eye", readWorldEye},
    {"flight", readFlight},
    {"rotor-clock", readRotorClock},
    {"held", readHeld},
    {"demo", readDemo},
    {"pause", readPause},
    {"shown", readShown},
};

// --- The events' lines
// -----------------------------------------------------------------------------

const Name kEventWords[] = {
    {"step", static_cast<int>(Kind::kStep)},
    {"key", static_cast<int>(Kind::kKey)},
    {"special", static_cast<int>(Kind::kSpecial)},
    {"button", static_cast<int>(Kind::kButton)},
    {"drag", static_cast<int>(Kind::kDrag)},
    {"menu", static_cast<int>(Kind::kMenu)},
    {"pad", static_cast<int>(Kind::kPad)},
    {"stick", static_cast<int>(Kind::kStick)},
    {"release", static_cast<int>(Kind::kRelease)},
    {"modifiers", static_cast<int>(Kind::kModifiers)},
    {"take-over", static_cast<int>(Kind::kTakeOver)},
    {"window-hidden", static_cast<int>(Kind::kWindowHidden)},
    {"window-shown", static_cast<int>(Kind::kWindowShown)},
};

// Both appendEvent() and readEvent() use the result as a string, so each Kind needs its entry in
// kEventWords; a missing one would give null.
const char* wordOf(Kind kind) {
  return nameOf(kEventWords, static_cast<int>(kind));
}

// The event's arguments, from the line's third word on, into `e` (and a step's readings into
// `readings`).
bool readEvent(Line& l, Event& e, std::vector<std::int32_t>& readings) {
  const char* word = wordOf(e.kind);
  switch (e.kind) {
    case Kind::kStep: {
      // The subtraction needs the time and the event's word to be there; read() refuses a line of
      // fewer than two words before it calls this.
      if (l.size() - 2 > static_cast<std::size_t>(FlightLog::kMaxReadingsPerStep)) {
        return l.fail("step: at most " + std::to_string(FlightLog::kMaxReadingsPerStep) +
                      " clock readings, not " + std::to_string(l.size() - 2));
      }
      // The step keeps where its readings begin in the shared vector and how many there are. With
      // two readings in the first step and one in the next, they hold a = 0, b = 2 and a = 2, b =
      // 1.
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
      return l.expectWords(2, 1, word) && l.key(2, e.a);
    case Kind::kSpecial:
      // The key's name or number, then the modifiers held with it: "special up shift" gives a =
      // 101 and b = kShift.
      return l.expectWords(2, 2, word) && l.named(2, kSpecialKeys, word, e.a, &kMoreSpecialKeys) &&
             l.modifiers(3, e.b);
    case Kind::kButton:
      return l.expectWords(2, 1, word) && l.named(2, kButtons, word, e.a, &kMoreButtons);
    case Kind::kDrag:
      // Each number may be negative, down to -kMaxPixel.
      return l.expectWords(2, 4, word) &&
             l.integer(2, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.a) &&
             l.integer(3, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.b) &&
             l.integer(4, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.c) &&
             l.integer(5, -FlightLog::kMaxPixel, FlightLog::kMaxPixel, word, e.d);
    case Kind::kMenu:
      return l.expectWords(2, 1, word) && l.named(2, kMenuEntries, word, e.a, &kMoreEntries);
    case Kind::kPad:
      // Given no numbered form, pad buttons, like the axes and the released arrows below, are read
      // by their listed names alone.
      return l.expectWords(2, 1, word) && l.named(2, kPadButtons, word, e.a);
    case Kind::kStick:
      if (!(l.expectWords(2, 2, word) && l.named(2, kPadAxes, word, e.a) &&
            l.real(3, word, e.share))) {
        return false;
      }
      // real() has only made sure that the number is finite; both ends, -1 and 1, are allowed.
      if (e.share < -1 || e.share > 1) {
        return l.fail("stick: " + quoted(l[3]) + " is not a share from -1 to 1");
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
  // Each kind returns from its own case; this is for a value outside the enum, which read() does
  // not pass, as its kinds come from kEventWords.
  return false;
}

}  // namespace

// --- Writing
// ---------------------------------------------------------------------------------------

std::string FlightLog::headerLine(const std::string& programVersion) {
  // read() expects exactly four words here, so programVersion has to be a single word without
  // blanks.
  return std::string(kFormat) + " " + std::to_string(kVersion) + " " + kProgram + " " +
         programVersion + "\n";
}

// Writes the twelve state lines and the "start" line that closes them. Words, order and number of
// values must match kStartLines and its readers, or read() refuses the result.
std::string FlightLog::startLines(const Start& s) {
  std::string text;
  std::string line = "camera";
  appendNumbers(line, s.eye, 3);
  appendNumbers(line, s.reference, 3);
  appendNumbers(line, s.up, 3);
  appendNumbers(line, &s.fieldOfView, 1);
  appendNumbers(line, &s.nearPlane, 1);
  appendNumbers(line, &s.farPlane, 1);
  text += line + "\n";
  // The three matrices share one layout, so one loop writes their lines, in the order kStartLines
  // has them.
  const struct {
    const char* word;
    const double* m;
  } matrices[] = {
      {"helicopter", s.helicopter}, {"main-rotor", s.mainRotor}, {"tail-rotor", s.tailRotor}};
  for (const auto& m : matrices) {
    line = m.word;
    appendNumbers(line, m.m, 16);
    text += line + "\n";
  }
  line = "light";
  appendNumbers(line, s.lightMarker, 16);
  appendNumbers(line, s.lightPosition, 4);
  text += line + "\n";
  line = "world-eye";
  appendNumbers(line, s.worldEye, 3);
  appendNumbers(line, s.worldReference, 3);
  text += line + (s.lightsOn ? " 1\n" : " 0\n");
  text += std::string("flight ") + (s.flying ? "1 " : "0 ") + number(s.rotorSpeed) + " " +
          number(s.height) + " " + nameOf(kAnimations, static_cast<int>(s.animation)) + "\n";
  line = "rotor-clock " + number(s.clock);
  for (int i = 0; i < kRotorClocks; i++) {
    line += " " + orDash(s.rotorClockSet[i], s.rotorClock[i]);
  }
  text += line + "\n";
  line = "held";
  for (int i = 0; i < kArrows; i++) {
    // Any negative count stands for an arrow not held and is written as "-".
    line += " " + orDash(s.heldSteps[i] >= 0, s.heldSteps[i]);
  }
  text += line + " " + modifiersName(s.heldModifiers) + "\n";
  if (s.demoRunning) {
    text += std::string("demo ") + nameOf(kDemoStages, static_cast<int>(s.demoStage)) +
            (s.demoFirstRound ? " first " : " again ") + number(s.demoStageSteps) + " " +
            number(s.demoLeg) + "\n";
  } else {
    text += "demo off\n";
  }
  text += std::string("pause ") + nameOf(kPauses, static_cast<int>(s.pause)) + "\n";
  text += std::string("shown ") + (s.help ? "1" : "0") + (s.statusLine ? " 1" : " 0") +
          (s.shadow ? " 1" : " 0") + "\n";
  text += "start\n";
  return text;
}

// `readings` points at this event's own first reading, not at the start of the shared vector. Only
// a step looks at it, so it may be null for the other kinds.
void FlightLog::appendEvent(std::string& text, const Event& e, const std::int32_t* readings) {
  text += number(e.after);
  text += ' ';
  text += wordOf(e.kind);
  switch (e.kind) {
    case Kind::kStep:
      // e.b is the number of readings; a step without any is just its time and word.
      for (int i = 0; i < e.b; i++) {
        text += ' ';
        text += number(readings[i]);
      }
      break;
    case Kind::kKey:
      text += " " + keyName(e.a);
      break;
    case Kind::kSpecial:
      text += " " + nameOf(kSpecialKeys, e.a, kMoreSpecialKeys) + " " + modifiersName(e.b);
      break;
    case Kind::kButton:
      text += " " + nameOf(kButtons, e.a, kMoreButtons);
      break;
    case Kind::kDrag:
      text += " " + number(e.a) + " " + number(e.b) + " " + number(e.c) + " " + number(e.d);
      break;
    case Kind::kMenu:
      text += " " + nameOf(kMenuEntries, e.a, kMoreEntries);
      break;
    case Kind::kPad: {
      // The "?" keeps a null name out of the string when the code is not in the table. The same
      // holds for the axis and the arrow below; read() does not accept it as a name.
      const char* name = nameOf(kPadButtons, e.a);
      text += std::string(" ") + (name != nullptr ? name : "?");
      break;
    }
    case Kind::kStick: {
      const char* name = nameOf(kPadAxes, e.a);
      text += std::string(" ") + (name != nullptr ? name : "?") + " " + number(e.share);
      break;
    }
    case Kind::kRelease: {
      const char* name = nameOf(kArrowNames, e.a);
      text += std::string(" ") + (name != nullptr ? name : "?");
      break;
    }
    case Kind::kModifiers:
      text += " " + modifiersName(e.a);
      break;
    case Kind::kTakeOver:
    case Kind::kWindowHidden:
    case Kind::kWindowShown:
      break;
  }
  text += '\n';
}

// Gives callers outside this file the word an event has in the text.
const char* FlightLog::eventWord(Kind kind) {
  return wordOf(kind);
}

int FlightLog::startLineOf(const char* word) {
  for (std::size_t i = 0; i < std::size(kStartLines); i++) {
    if (std::strcmp(kStartLines[i].word, word) == 0) {
      return static_cast<int>(i) + 2;  // after the first line
    }
  }
  return 0;
}

// The count lets read() notice that event lines were lost or added in between.
std::string FlightLog::endLine(std::size_t events) {
  return "end " + std::to_string(events) + "\n";
}

std::string FlightLog::text() const {
  std::string text = headerLine(programVersion) + startLines(start);
  for (const Event& e : events) {
    // For a step, e.a and e.b must lie within readings; the pointer passed is already moved to the
    // step's first one.
    appendEvent(text, e, e.kind == Kind::kStep ? readings.data() + e.a : nullptr);
  }
  return text + endLine(events.size());
}

// --- Reading
// ---------------------------------------------------------------------------------------

bool FlightLog::read(const std::string& text, FlightLog& log, Problem& problem) {
  // Starts from a fresh log, so nothing of its former contents remains. After a failure it holds
  // what was read up to there, and only a return of true makes it a whole recording.
  log = FlightLog();
  auto fail = [&problem](int line, const std::string& what) {
    problem.line = line;
    problem.what = what;
    return false;
  };
  // Checked before anything is parsed, which bounds the work and memory a file can ask for.
  if (text.size() > kMaxBytes) {
    return fail(1, "larger than " + std::to_string(kMaxBytes) +
                       " bytes, more than a recording of the program holds");
  }
  // Used only in the message below; VERSION stands for the program's version.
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
    const std::string bad = badCharacters(raw);
    Line l(raw, 1);
    // Control characters in the first line get this message and not their own, since such a file
    // is most likely no recording at all. The size is tested before l[0] is looked at.
    if (!bad.empty() || l.size() == 0 || l[0] != kFormat) {
      return fail(1,
                  std::string("not a recorded flight: it does not begin with '") + kFormat + "'");
    }
    int version = 0;
    // A version that is no number ends here too, so the message shows the whole expected line and
    // not what Line found.
    if (l.size() != 4 || l[2] != kProgram || !l.integer(1, 0, 1000000, "version", version)) {
      return fail(1, "the first line is not '" + firstLine + "'");
    }
    if (version != kVersion) {
      return fail(1, "a recording in version " + std::to_string(version) + " of the format; " +
                         "this program reads version " + std::to_string(kVersion));
    }
    log.programVersion = std::string(l[3]);
    // Tested last, so a first line broken off midway is told as a wrong one; this catches a
    // complete line that only lacks its newline.
    if (cut) {
      return fail(1, "cut short: the file ends inside its first line");
    }
  }

  // The start, line by line, then the events.
  std::size_t startLine = 0;
  // The reading passes through three phases: state lines until `started`, events until `ended`,
  // and then no further line is allowed.
  bool started = false;
  bool ended = false;
  // The sum of the events' times so far, in microseconds.
  std::int64_t length = 0;
  while (lines.next(raw, cut)) {
    const int number = lines.number();
    const std::string bad = badCharacters(raw);
    if (!bad.empty()) {
      return fail(number, bad);
    }
    Line l(raw, number);
    // Must come before the words are used, because a cut number can still look whole: "end 12" may
    // be the beginning of "end 125".
    if (cut) {
      return fail(number, "cut short: the file ends inside this line");
    }
    if (ended) {
      return fail(number, "a line after the end line");
    }
    // From here on l[0] exists and has at least one character.
    if (l.size() == 0) {
      return fail(number, "an empty line, which no recording holds");
    }
    if (!started) {
      const std::size_t expected = std::size(kStartLines);
      // All state lines have been read, so only a bare "start" may follow.
      if (startLine == expected) {
        if (l[0] != "start" || l.size() != 1) {
          return fail(number, quoted(l[0]) + " where 'start' belongs, after the '" +
                                  kStartLines[expected - 1].word + "' line");
        }
        started = true;
        continue;
      }
      const StartLine& s = kStartLines[startLine];
      // No state line may be missing, doubled or out of place, so each field of the start that has
      // a line gets its value from the text.
      if (l[0] != s.word) {
        return fail(number, quoted(l[0]) + " where the '" + s.word + "' line belongs");
      }
      if (!s.read(l, log.start)) {
        return fail(number, l.what());
      }
      startLine++;
      continue;
    }
    // Looked for before the time is parsed, since this is the one line after "start" that does not
    // begin with a number.
    if (l[0] == "end") {
      std::int64_t count = 0;
      if (l.size() != 2 || !l.integer(1, 0, static_cast<std::int64_t>(kMaxEvents), "end", count)) {
        // With a wrong number of words Line has recorded no problem, so a message is given here.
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
    // Comes after the end line's check, so a recording with exactly kMaxEvents events can still be
    // closed.
    if (log.events.size() == kMaxEvents) {
      return fail(number, "more than " + std::to_string(kMaxEvents) +
                              " events, more than a recording of the program holds");
    }
    Event e;
    e.line = number;
    std::int64_t after = 0;
    const char first = l[0][0];
    // Gives a word such as "key" a message that explains the line's form. A leading minus passes,
    // so that "-5" is told as out of range by integer().
    if (first != '-' && (first < '0' || first > '9')) {
      return fail(number, quoted(l[0]) +
                              " is no time: an event's line begins with the microseconds since "
                              "the event before");
    }
    if (!l.integer(0, 0, kMaxAfter, "time", after)) {
      return fail(number, l.what());
    }
    e.after = after;
    length += after;
    // Tested after each addition, so the sum never exceeds kMaxLength by more than one event's
    // kMaxAfter. The message turns microseconds into seconds and then, by 86400, into whole days.
    if (length > kMaxLength) {
      return fail(number, "the recording lasts longer than " +
                              std::to_string(kMaxLength / 1000000 / 86400) +
                              " days by this event, longer than any flight");
    }
    // Also makes sure of the second word, which the lookup below and the subtraction in
    // readEvent() need.
    if (l.size() < 2) {
      return fail(number, "an event's time with no event after it");
    }
    int kind = 0;
    if (!l.named(1, kEventWords, "event", kind)) {
      // Replaces the message of named(), which would list every event word.
      return fail(number, quoted(l[1]) + " is not an event of a recorded flight");
    }
    e.kind = static_cast<Kind>(kind);
    if (!readEvent(l, e, log.readings)) {
      return fail(number, l.what());
    }
    // Stored only once its arguments are read, so the log's events are whole ones even after a
    // failure.
    log.events.push_back(e);
  }
  if (!started) {
    // One past the last line: the place where the missing line should have stood.
    const int next = lines.number() + 1;
    return fail(next, "cut short: the recording ends before its 'start' line");
  }
  if (!ended) {
    return fail(lines.number() + 1, "cut short: the recording ends before its 'end' line");
  }
  return true;
}
