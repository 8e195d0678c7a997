/*
 * Reads the lines that describe how the flight stood through one table, which pairs each line's
 * opening word with the function that parses the rest. The caller walks an index up from 0, and
 * the word at that index must match, so a missing, repeated or swapped line is refused where it
 * stands. Each function settles the number of words before reading values and stops at the first
 * bad one, leaving the fields already read in the Start.
 */
#include "app/flightlog/flightlogstart.h"

#include <iterator>
#include <limits>

namespace flightlog {

namespace {

using Line = FlightLogLine;
using Start = FlightLog::Start;

// The state lines in the order they stand, each read by its function.
bool readCamera(Line& l, Start& s) {
  // Word 0 is the line's own name, so values count from 1: eye 1 to 3, reference 4 to 6, up 7 to
  // 9, then three single numbers.
  return l.expectWords(1, 12, "camera") && l.reals(1, 3, "camera", s.eye) &&
         l.reals(4, 3, "camera", s.reference) && l.reals(7, 3, "camera", s.up) &&
         l.real(10, "camera", s.fieldOfView) && l.real(11, "camera", s.nearPlane) &&
         l.real(12, "camera", s.farPlane);
}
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
  s.animation = static_cast<FlightLog::Animation>(animation);
  return true;
}
bool readRotorClock(Line& l, Start& s) {
  // The four words are the clock and one for each rotor clock from word 2 on, so this count and
  // kRotorClocks must change together.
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
  if (!l.expectWords(1, 5, "held")) {
    return false;
  }
  for (int i = 0; i < FlightLog::kArrows; i++) {
    bool set = false;
    std::int64_t steps = 0;
    if (!l.dashOr(1 + i, 0, std::numeric_limits<int>::max(), "held", set, steps)) {
      return false;
    }
    // -1 marks an arrow that is not held, as distinct from 0 steps: "held - 12 - - shift" gives
    // -1, 12, -1, -1. The upper limit passed above keeps the cast from losing anything.
    s.heldSteps[i] = set ? static_cast<int>(steps) : -1;
  }
  return l.modifiers(5, s.heldModifiers);
}
bool readDemo(Line& l, Start& s) {
  // The word count tells the two shapes apart: "demo off", or five words such as "demo touring
  // again 120 3", which gives stage 2, not the first round, 120 steps and leg 3.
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
  if (!(l.named(1, kDemoStages, "demo", stage) && l.named(2, kDemoRounds, "demo", round) &&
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

struct StartLine {
  const char* word;
  bool (*read)(Line& line, Start& start);
};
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

}  // namespace

std::size_t startLineCount() {
  return std::size(kStartLines);
}

// The index must be below startLineCount(), here and in readStartLine.
const char* startLineWord(std::size_t index) {
  return kStartLines[index].word;
}

bool readStartLine(std::size_t index, FlightLogLine& line, FlightLog::Start& start) {
  const StartLine& s = kStartLines[index];
  if (line[0] != s.word) {
    return line.fail(FlightLogLine::quoted(line[0]) + " where the '" + s.word + "' line belongs");
  }
  return s.read(line, start);
}

}  // namespace flightlog
