/*
 * Loading runs in stages: read the file, parse it, check the start, then look each input event up
 * in the controls table. The first stage that fails fills the message and ends the load, so a true
 * result means they all passed. The lookup uses the same findControl as the replay itself, so an
 * event refused here is one that could not be run or is not marked as recorded. A difference of
 * program version only sets the warning.
 */
#include "app/input/replayload.h"

#include <GL/glut.h>

#include "app/input/controls.h"
#include "app/input/dispatch.h"
#include "app/input/flightstart.h"
#include "app/platform/CGamepads.h"
#include "app/platform/readfile.h"

#ifndef HOVERDRIFT_VERSION
#error "the build hands the version over as HOVERDRIFT_VERSION"
#endif

namespace {

using Event = FlightLog::Event;
using Kind = FlightLog::Kind;

// A recording names keys, buttons and axes by GLUT's numbers and the pads' order.
static_assert(GLUT_KEY_F1 == 1 && GLUT_KEY_F12 == 12 && GLUT_KEY_LEFT == 100 &&
                  GLUT_KEY_UP == 101 && GLUT_KEY_RIGHT == 102 && GLUT_KEY_DOWN == 103 &&
                  GLUT_KEY_PAGE_UP == 104 && GLUT_KEY_INSERT == 108,
              "a recording's special keys are GLUT's");
static_assert(GLUT_LEFT_BUTTON == 0 && GLUT_MIDDLE_BUTTON == 1 && GLUT_RIGHT_BUTTON == 2 &&
                  kWheelForwardButton == 3 && kWheelBackButton == 4,
              "a recording's mouse buttons are GLUT's");
static_assert(kMenuReset == 1 && kMenuLights == 2 && kMenuQuit == 3,
              "a recording's menu entries are the menu's");
// Recordings hold these as bare numbers, so reordering the enum would make an existing recording
// press other buttons; the build stops instead.
static_assert(static_cast<int>(PadButton::kA) == 0 && static_cast<int>(PadButton::kB) == 1 &&
                  static_cast<int>(PadButton::kY) == 2 &&
                  static_cast<int>(PadButton::kLeftShoulder) == 3 &&
                  static_cast<int>(PadButton::kRightShoulder) == 4 &&
                  static_cast<int>(PadButton::kBack) == 5 &&
                  static_cast<int>(PadButton::kStart) == 6,
              "a recording's pad buttons are PadButton's");
static_assert(static_cast<int>(PadAxis::kLeftX) == 0 && static_cast<int>(PadAxis::kLeftY) == 1 &&
                  static_cast<int>(PadAxis::kRightX) == 2 &&
                  static_cast<int>(PadAxis::kRightY) == 3 &&
                  static_cast<int>(PadAxis::kLeftTrigger) == 4 &&
                  static_cast<int>(PadAxis::kRightTrigger) == 5,
              "a recording's pad axes are PadAxis's");

// The text of an event as its line has it, its time aside: for a message that quotes it.
std::string eventText(const FlightLog& log, const Event& e) {
  // The cut starts after the first space, which ends the time, and drops the line's last
  // character: in a line of 10 characters with that space at index 2, it takes 6 characters from
  // index 3.
  std::string line;
  // Only a step has readings, and its `a` is the index of the first of them.
  FlightLog::appendEvent(line, e, e.kind == Kind::kStep ? log.readings.data() + e.a : nullptr);
  const std::size_t space = line.find(' ');
  return line.substr(space + 1, line.size() - space - 2);
}

// The table's input an event of the recording names, or null for one that names none.
const ControlInput* inputOf(const Event& e) {
  // The arguments must match those runEvent passes when it replays the event: a special key is
  // looked up with its modifiers, a drag under code 0.
  switch (e.kind) {
    case Kind::kKey:
      return findControl(InputDevice::kKey, e.a).input;
    case Kind::kSpecial:
      return findControl(InputDevice::kSpecialKey, e.a, e.b).input;
    case Kind::kButton:
      return findControl(InputDevice::kMouseButton, e.a).input;
    case Kind::kDrag:
      return findControl(InputDevice::kDrag, 0).input;
    case Kind::kMenu:
      return findControl(InputDevice::kMenuEntry, e.a).input;
    case Kind::kPad:
      return findControl(InputDevice::kPadButton, e.a).input;
    case Kind::kStick:
      return findControl(InputDevice::kPadAxis, e.a).input;
    default:
      // Null here also covers steps, releases and the like, so callers ask namesAnInput first.
      return nullptr;
  }
}

// Keep these cases in step with inputOf: a kind missing here goes unchecked, and one listed only
// here is always refused.
bool namesAnInput(Kind kind) {
  switch (kind) {
    case Kind::kKey:
    case Kind::kSpecial:
    case Kind::kButton:
    case Kind::kDrag:
    case Kind::kMenu:
    case Kind::kPad:
    case Kind::kStick:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool loadReplay(const std::string& path, FlightLog& log, std::string& message,
                std::string& warning) {
  warning.clear();
  std::string text;
  std::string error;
  if (!readWholeFile(path, FlightLog::kMaxBytes, text, error)) {
    message = path + ": " + error;
    return false;
  }
  // From here on a false return may leave `log` filled, so use it only after true.
  FlightLog::Problem problem;
  if (!FlightLog::read(text, log, problem)) {
    message = path + ":" + std::to_string(problem.line) + ": " + problem.what;
    return false;
  }
  const std::string unreachable = unreachableStart(log.start);
  if (!unreachable.empty()) {
    message = path + ":" + std::to_string(FlightLog::startLineOf("demo")) + ": " + unreachable;
    return false;
  }
  for (const Event& e : log.events) {
    if (!namesAnInput(e.kind)) {
      continue;
    }
    const ControlInput* input = inputOf(e);
    // Null means the table has no such input; an input without `recorded` exists but is refused
    // too, with its own wording.
    if (input == nullptr || !input->recorded) {
      message = path + ":" + std::to_string(e.line) + ": '" + eventText(log, e) + "' is " +
                (input == nullptr ? "no input of the program's controls"
                                  : "no part of a flight: a replay does not run it");
      return false;
    }
  }
  if (log.programVersion != HOVERDRIFT_VERSION) {
    warning = path + ": recorded by hoverdrift " + log.programVersion + ", replayed by " +
              HOVERDRIFT_VERSION + ": the flight may not go as it went";
  }
  return true;
}
