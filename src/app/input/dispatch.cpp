#include "app/input/dispatch.h"

#include <GL/glut.h>

#include <cctype>

#include "app/flight/CDemoFlight.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/padpolling.h"
#include "app/flight/pause.h"
#include "app/flight/steps.h"
#include "app/input/controlruns.h"
#include "app/input/controls.h"
#include "app/input/recorder.h"
#include "app/platform/xkeyboard.h"

namespace {

const ReplayControls* gReplay = nullptr;
// True while runRecordedControl runs an input of the recording.
bool gRecordedInput = false;

// An input the user gives while a replay runs in the window.
bool userInputDuringReplay() {
  return gReplay != nullptr && !gRecordedInput;
}

// The inputs that pause: Space's, and whatever runs what Space runs (a pad's Start).
bool pausesTheFlight(const ControlInput& input) {
  const FoundControl space = findControl(InputDevice::kKey, kPauseKey);
  return space.input != nullptr && space.input->run == input.run;
}

// The menu's Reset starts the flight afresh, and its recording with it.
bool startsAfresh(const ControlInput& input) {
  return input.device == InputDevice::kMenuEntry && input.code == kMenuReset;
}

bool modifiersMatch(ModifierRule rule, int modifiers) {
  switch (rule) {
    case ModifierRule::kAny:
      return true;
    case ModifierRule::kShiftAlone:
      return modifiers == GLUT_ACTIVE_SHIFT;
    case ModifierRule::kCtrlAlone:
      return modifiers == GLUT_ACTIVE_CTRL;
    case ModifierRule::kNeitherAlone:
      return modifiers != GLUT_ACTIVE_SHIFT && modifiers != GLUT_ACTIVE_CTRL;
  }
  return false;
}

bool inputMatches(const ControlInput& input, InputDevice device, int code, int modifiers) {
  if (input.device != device) {
    return false;
  }
  switch (device) {
    case InputDevice::kKey:
      // A letter in either case.
      return input.code == std::tolower(code);
    case InputDevice::kSpecialKey:
      return input.code == code && modifiersMatch(input.modifiers, modifiers);
    case InputDevice::kDrag:
      return true;
    default:
      return input.code == code;
  }
}

// Whether the keyboard is still holding `arrow` (its arrow key or its keypad key) as X has it:
// down now, or let go with the release still on its way to the program. False without a display.
bool keyboardHolds(int arrow) {
  ArrowKeysNow now{};
  return readArrowKeys(now) && (now.isDown(arrow) || arrowReleaseQueued(arrow));
}

// A press of an arrow that holds. The press starts a hold, which the steps carry on after the
// delay. A press of an arrow held already is the keyboard's auto-repeat when the keyboard still
// holds the key (the program asks X for repeats without releases, platform/xkeyboard.h): that
// adds nothing, as the hold moves the helicopter. One the keyboard does not hold was not its
// repeat: a caller pressed the arrow again, and it is a new press. False for a repeat.
bool holdArrow(int arrow, int modifiers) {
  HeldKeys& keys = heldKeys();
  if (!keys.press(arrow)) {
    // A recorded press was a press: the recording holds no repeats.
    if (!gRecordedInput && keyboardHolds(arrow)) {
      return false;
    }
    keys.release(arrow);
    keys.press(arrow);
  }
  keys.setModifiers(modifiers);
  return true;
}

double axisShare(const PadSticks& sticks, int axis) {
  switch (static_cast<PadAxis>(axis)) {
    case PadAxis::kLeftX:
      return sticks.leftX;
    case PadAxis::kLeftY:
      return sticks.leftY;
    case PadAxis::kRightX:
      return sticks.rightX;
    case PadAxis::kRightY:
      return sticks.rightY;
    case PadAxis::kLeftTrigger:
      return sticks.leftTrigger;
    case PadAxis::kRightTrigger:
      return sticks.rightTrigger;
  }
  return 0;
}

// Two arrows along one line (UP and DOWN, LEFT and RIGHT) point opposite ways.
bool opposite(int a, int b) {
  return a != b &&
         (a == GLUT_KEY_UP || a == GLUT_KEY_DOWN) == (b == GLUT_KEY_UP || b == GLUT_KEY_DOWN);
}

}  // namespace

FoundControl findControl(InputDevice device, int code, int modifiers) {
  for (const Control& row : controls()) {
    for (const ControlInput& input : row.inputs) {
      if (inputMatches(input, device, code, modifiers)) {
        return {&row, &input};
      }
    }
  }
  return {};
}

bool runControl(const Control& row, const ControlInput& input, const ControlPress& press) {
  if (userInputDuringReplay() && pausesTheFlight(input)) {
    gReplay->togglePause();
    glutPostRedisplay();
    return true;
  }
  if (row.kind == ControlKind::kFlies && paused()) {
    // In the demo too: the demo stands paused, and so does a replay.
    say(kPausedNotice);
    recordInput(input, press);
    glutPostRedisplay();
    return true;
  }
  if (row.kind != ControlKind::kLooks) {
    takeOverFromReplay();
    demoFlight().stop();
  }
  if (input.holds && !holdArrow(input.code, press.modifiers)) {
    return false;
  }
  input.run(input, press);
  if (startsAfresh(input)) {
    restartRecording();
  } else {
    recordInput(input, press);
  }
  flightChanged();
  glutPostRedisplay();
  return true;
}

void runUnknownInput() {
  takeOverFromReplay();
  takeControlsFromDemo();
  glutPostRedisplay();
}

void takeControlsFromDemo() {
  if (demoFlight().running()) {
    demoFlight().stop();
    recordTakeOver();
  }
}

void replayUnder(const ReplayControls* controls) {
  gReplay = controls;
}

bool replayInWindow() {
  return gReplay != nullptr;
}

void takeOverFromReplay() {
  if (userInputDuringReplay()) {
    gReplay->takeOver();
  }
}

bool runRecordedControl(const Control& row, const ControlInput& input, const ControlPress& press) {
  gRecordedInput = true;
  const bool ran = runControl(row, input, press);
  gRecordedInput = false;
  return ran;
}

void padButtonPressed(PadButton button) {
  const FoundControl found = findControl(InputDevice::kPadButton, static_cast<int>(button));
  if (found.row != nullptr) {
    runControl(*found.row, *found.input, {});
  }
}

void padSticksStep(const PadSticks& sticks) {
  // The axes that run the same function along the same line add up; each sum is run once, in the
  // order of the table, kept within a whole share.
  struct Sum {
    const Control* row;
    const ControlInput* input;
    double share;
  };
  constexpr int kMostSums = 8;
  Sum sums[kMostSums];
  int count = 0;
  for (const Control& row : controls()) {
    for (const ControlInput& input : row.inputs) {
      if (input.device != InputDevice::kPadAxis) {
        continue;
      }
      const double share = axisShare(sticks, input.code);
      int i = 0;
      while (i < count && !(sums[i].input->run == input.run &&
                            (sums[i].input->argument == input.argument ||
                             opposite(sums[i].input->argument, input.argument)))) {
        i++;
      }
      if (i == count) {
        if (count == kMostSums) {
          continue;
        }
        sums[count++] = {&row, &input, 0.0};
      }
      sums[i].share += sums[i].input->argument == input.argument ? share : -share;
    }
  }
  for (int i = 0; i < count; i++) {
    const double share = sums[i].share > 1 ? 1 : sums[i].share < -1 ? -1 : sums[i].share;
    if (share != 0) {
      ControlPress press;
      press.share = share;
      runControl(*sums[i].row, *sums[i].input, press);
    }
  }
}

void listenToPads() {
  onPadButton(padButtonPressed);
  onPadSticks(padSticksStep);
}
