// The names a recorded flight's text (app/flightlog/CFlightLog.h) gives what its events and its
// start name: GLUT's special keys and mouse buttons, the menu's entries, a pad's buttons and axes,
// the arrows, the modifier keys, the character keys named by a word, and the animations, the demo's
// stages and rounds and the pauses. The writer (CFlightLog.cpp) writes them and the reader reads
// them back (CFlightLogLine.h), both from these tables, so that a name is added or changed here
// alone.
//
// Each names a code: a GLUT number, a place in an order (PadButton and PadAxis; FlightLog's
// Animation, DemoStage and Pause) or a modifier's bit. Nothing here knows the program: where the
// program's own numbers are known, they are held to these (input/replay.cpp, input/flightstart.cpp,
// and CFlightLog.cpp for FlightLog's modifier bits).
#ifndef HOVERDRIFT_APP_FLIGHTLOGNAMES_H
#define HOVERDRIFT_APP_FLIGHTLOGNAMES_H

#include <cstddef>
#include <string>

namespace flightlog {

struct Name {
  const char* name;
  int code;
};

// GLUT's special keys, by their GLUT_KEY_* numbers.
inline constexpr Name kSpecialKeys[] = {
    {"f1", 1},       {"f2", 2},        {"f3", 3},          {"f4", 4},     {"f5", 5},
    {"f6", 6},       {"f7", 7},        {"f8", 8},          {"f9", 9},     {"f10", 10},
    {"f11", 11},     {"f12", 12},      {"left", 100},      {"up", 101},   {"right", 102},
    {"down", 103},   {"page-up", 104}, {"page-down", 105}, {"home", 106}, {"end", 107},
    {"insert", 108},
};
// GLUT's mouse buttons; freeglut hands the wheel's notches over as buttons 3 and 4.
inline constexpr Name kButtons[] = {
    {"left", 0}, {"middle", 1}, {"right", 2}, {"wheel-forward", 3}, {"wheel-back", 4}};
// The right-button menu's entries, by their values (input/controls.h).
inline constexpr Name kMenuEntries[] = {{"reset", 1}, {"lights", 2}, {"quit", 3}};
// A pad's buttons and axes, in the order of PadButton and PadAxis.
inline constexpr Name kPadButtons[] = {
    {"A", 0},    {"B", 1},    {"Y", 2}, {"left-shoulder", 3}, {"right-shoulder", 4},
    {"back", 5}, {"start", 6}};
inline constexpr Name kPadAxes[] = {{"left-x", 0},  {"left-y", 1},       {"right-x", 2},
                                    {"right-y", 3}, {"left-trigger", 4}, {"right-trigger", 5}};
// The arrows, by GLUT's numbers, in the order a held line lists them.
inline constexpr Name kArrowNames[] = {{"up", 101}, {"down", 103}, {"left", 100}, {"right", 102}};
// The modifier keys' bits, as GLUT reports them, in the order a name joins them ("shift+alt").
inline constexpr Name kModifierKeys[] = {{"shift", 1}, {"ctrl", 2}, {"alt", 4}};
// The character keys named by a word rather than by themselves.
inline constexpr Name kKeyWords[] = {{"space", ' '}, {"escape", 27}};
inline constexpr Name kAnimations[] = {{"none", 0}, {"take-off", 1}, {"flying", 2}, {"landing", 3}};
inline constexpr Name kDemoStages[] = {
    {"resting", 0}, {"taking-off", 1}, {"touring", 2}, {"landing", 3}};
// The demo's round: its first (1), or one again (0).
inline constexpr Name kDemoRounds[] = {{"first", 1}, {"again", 0}};
inline constexpr Name kPauses[] = {{"none", 0}, {"asked", 1}, {"hidden", 2}};

// The names of what is numbered beyond a list's names: "key-200", "button-7", "entry-9", and a
// character key that does not print, "code-200".
struct Numbered {
  const char* prefix;
  int most;
};
inline constexpr Numbered kMoreSpecialKeys = {"key-", 1023};
inline constexpr Numbered kMoreButtons = {"button-", 31};
inline constexpr Numbered kMoreEntries = {"entry-", 1000};
inline constexpr Numbered kMoreKeys = {"code-", 255};

// The name of `code` in `names`, or null for none.
template <std::size_t N>
const char* nameOf(const Name (&names)[N], int code) {
  for (const Name& n : names) {
    if (n.code == code) {
      return n.name;
    }
  }
  return nullptr;
}

// The name of `code` in `names`, or else its numbered name.
template <std::size_t N>
std::string nameOf(const Name (&names)[N], int code, const Numbered& more) {
  const char* name = nameOf(names, code);
  return name != nullptr ? name : more.prefix + std::to_string(code);
}

// A character key: itself when it prints, space and escape by name, any other by its number.
std::string keyName(int code);

// The modifiers held: "-" for none, or their names joined by '+'.
std::string modifiersName(int modifiers);

}  // namespace flightlog

#endif  // HOVERDRIFT_APP_FLIGHTLOGNAMES_H
