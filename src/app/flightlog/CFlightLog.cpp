// The text of a recorded flight as it is written: each piece as the recorder builds it, and a whole
// log's. Its reading is CFlightLogRead.cpp's; the names and the numbers both of them use are
// flightlognames.h's and flightlognumbers.h's.
#include "app/flightlog/CFlightLog.h"

#include "app/flightlog/flightlognames.h"
#include "app/flightlog/flightlognumbers.h"

namespace {

using namespace flightlog;

using Event = FlightLog::Event;
using Kind = FlightLog::Kind;
using Start = FlightLog::Start;

// appendEvent and startLines hand modifiersName these bits as they are, so a reordered or
// renumbered table has to stop the build here.
static_assert(kModifierKeys[0].code == FlightLog::kShift &&
                  kModifierKeys[1].code == FlightLog::kCtrl &&
                  kModifierKeys[2].code == FlightLog::kAlt,
              "a recording names the modifiers by FlightLog's bits");

// Each event's word, the second of its line.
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

// A name of a list that names every code a log can hold; "?" for one that no read log holds.
template <std::size_t N>
std::string nameOrMark(const Name (&names)[N], int code) {
  // The lookup gives null for a code outside the table, and a std::string must not be built from
  // null.
  const char* name = nameOf(names, code);
  return name != nullptr ? name : "?";
}

}  // namespace

// appendEvent appends the result unchecked, so a new Kind needs its row in kEventWords before an
// event of it is written.
const char* FlightLog::eventWord(Kind kind) {
  return nameOf(kEventWords, static_cast<int>(kind));
}

// The search back through the table eventWord uses, so the two cannot disagree; an unknown word
// leaves `kind` as it was.
bool FlightLog::eventKind(std::string_view word, Kind& kind) {
  for (const Name& n : kEventWords) {
    if (word == n.name) {
      kind = static_cast<Kind>(n.code);
      return true;
    }
  }
  return false;
}

std::string FlightLog::headerLine(const std::string& programVersion) {
  return std::string(kFormat) + " " + std::to_string(kVersion) + " " + kProgram + " " +
         programVersion + "\n";
}

// Builds one line for each part of the state, its word first, in a fixed order that the closing
// "start" line ends. The camera's line, for one, carries 3 + 3 + 3 + 1 + 1 + 1 = 12 numbers.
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
  const struct {
    const char* word;
    const double* m;
  } matrices[] = {
      {"helicopter", s.helicopter}, {"main-rotor", s.mainRotor}, {"tail-rotor", s.tailRotor}};
  // The three matrices share one layout, 16 numbers after the word, so they differ only in their
  // row of the table above.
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
    // A clock that was never set is told apart from one set at 0 by its flag, not by its value.
    line += " " + orDash(s.rotorClockSet[i], s.rotorClock[i]);
  }
  text += line + "\n";
  line = "held";
  for (int i = 0; i < kArrows; i++) {
    // A negative count marks an arrow that is not held; 0 is a held arrow with no steps counted
    // yet, so the test has to be >= 0.
    line += " " + orDash(s.heldSteps[i] >= 0, s.heldSteps[i]);
  }
  text += line + " " + modifiersName(s.heldModifiers) + "\n";
  // The stage, round, step count and leg are written only while the demo runs; otherwise the
  // single word "off" stands in place of the four values.
  if (s.demoRunning) {
    text += std::string("demo ") + nameOf(kDemoStages, static_cast<int>(s.demoStage)) + " " +
            nameOf(kDemoRounds, s.demoFirstRound ? 1 : 0) + " " + number(s.demoStageSteps) + " " +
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

// Writes the time, the word and then what the kind needs; the fields a to d change meaning with
// the kind. `readings` is looked at for a step alone and must then point at e.b values: after 5
// with the readings 3 and 7 gives "5 step 3 7". A step with e.b at 0 ends after its word.
void FlightLog::appendEvent(std::string& text, const Event& e, const std::int32_t* readings) {
  text += number(e.after);
  text += ' ';
  text += eventWord(e.kind);
  switch (e.kind) {
    case Kind::kStep:
      for (int i = 0; i < e.b; i++) {
        text += ' ';
        text += number(readings[i]);
      }
      break;
    case Kind::kKey:
      text += " " + keyName(e.a);
      break;
    case Kind::kSpecial:
      // The third argument covers codes without a name of their own, written as a prefix and the
      // number, so they need no "?" as the pads and arrows below do.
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
    case Kind::kPad:
      text += " " + nameOrMark(kPadButtons, e.a);
      break;
    case Kind::kStick:
      text += " " + nameOrMark(kPadAxes, e.a) + " " + number(e.share);
      break;
    case Kind::kRelease:
      text += " " + nameOrMark(kArrowNames, e.a);
      break;
    case Kind::kModifiers:
      text += " " + modifiersName(e.a);
      break;
    // These kinds say everything by their word and time. They are listed rather than left to a
    // default, so that a compiler's switch warnings can point out a new Kind without a case.
    case Kind::kTakeOver:
    case Kind::kWindowHidden:
    case Kind::kWindowShown:
      break;
  }
  text += '\n';
}

// The count is of events alone: the header and the start lines are not in it.
std::string FlightLog::endLine(std::size_t events) {
  return "end " + std::to_string(events) + "\n";
}

std::string FlightLog::text() const {
  std::string text = headerLine(programVersion) + startLines(start);
  for (const Event& e : events) {
    // All steps share one array of readings: e.a is where a step's own begin and e.b how many
    // there are, so a = 4 and b = 2 take readings[4] and readings[5]. In other kinds e.a is no
    // index, hence the null pointer.
    appendEvent(text, e, e.kind == Kind::kStep ? readings.data() + e.a : nullptr);
  }
  return text + endLine(events.size());
}
