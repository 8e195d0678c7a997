/*
 * Turns argv into the program's settings in one pass from left to right. Each argument is offered
 * to a chain of readers until one claims it, and an argument that none claims is an error. Options
 * meant for GLUT are moved together at the front of argv, and argc is cut to match, so glutInit
 * sees only them. The cursor and the first error travel in a Reading that lives as long as the
 * constructor; the settings stay in the object. Afterwards completeGeometry may rewrite the kept
 * geometry value, fitsScreen may turn a run into a usage error, and finish prints the outcome's
 * text and gives the exit status.
 */
#include "app/shell/CCommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "app/input/controls.h"
#include "app/input/replay.h"
#include "app/platform/CGamepads.h"
#include "app/platform/CRenderScale.h"
#include "app/platform/geometry.h"
#include "app/shell/optionvalues.h"

namespace {

// GLUT's own options, left in argv for glutInit; the first two take the next argument as their
// value.
const char* const kGlutOptionsWithValue[] = {"-display", "-geometry"};
const char* const kGlutFlags[] = {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"};

const char kTexturesOption[] = "--textures";
// The same with its value in one argument: --textures=DIR.
const char kTexturesWithValue[] = "--textures=";
// sizeof counts the closing null, so one is taken off: 12 - 1 = 11 characters for "--textures=".
// The length serves both the prefix comparison and the step to the value behind the '='.
constexpr std::size_t kTexturesWithValueLength = sizeof kTexturesWithValue - 1;

const char kDeadZoneOption[] = "--dead-zone";
const char kDeadZoneWithValue[] = "--dead-zone=";
constexpr std::size_t kDeadZoneWithValueLength = sizeof kDeadZoneWithValue - 1;
// Built when an error needs it, so that the limit in the message comes from the program's own
// numbers and is not written out a second time here.
std::string deadZoneError() {
  return "option '--dead-zone' needs a percent of a stick's travel, from 0 to " +
         controlNumber(CommandLine::programOptionNumbers().maxDeadZonePercent);
}

const char kRenderScaleOption[] = "--render-scale";
const char kRenderScaleWithValue[] = "--render-scale=";
constexpr std::size_t kRenderScaleWithValueLength = sizeof kRenderScaleWithValue - 1;
std::string renderScaleError() {
  const OptionNumbers numbers = CommandLine::programOptionNumbers();
  return "option '--render-scale' needs a share of the window's resolution from " +
         controlNumber(numbers.leastRenderScale) + " to " + controlNumber(numbers.mostRenderScale) +
         ", or auto";
}

// The replay's options, each also with its value after '='.
const char kReplayOption[] = "--replay";
const char kSpeedOption[] = "--speed";
const char kFramesOption[] = "--frames";
const char kFrameRateOption[] = "--frame-rate";
std::string speedError() {
  const OptionNumbers numbers = CommandLine::programOptionNumbers();
  return "option '--speed' needs how many times as fast the replay plays, from " +
         controlNumber(numbers.slowestReplay) + " to " + controlNumber(numbers.fastestReplay);
}
std::string frameRateError() {
  const OptionNumbers numbers = CommandLine::programOptionNumbers();
  return "option '--frame-rate' needs " + controlNumber(numbers.lowFrameRate) + " or " +
         controlNumber(numbers.frameRate);
}

const char kGeometryOption[] = "-geometry";

// N is deduced from the list, so a name added to a list needs no count changed. The match is
// exact: "-geometry=800x600" is not "-geometry".
template <std::size_t N>
bool isOneOf(const char* arg, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names),
                     [arg](const char* name) { return std::strcmp(arg, name) == 0; });
}

}  // namespace

// Where the reading of argv stands: the argument read, where the next one GLUT keeps goes, the
// action the first --help or --version asks for, and whether an error came first.
struct CommandLine::Reading {
  int argc;
  char** argv;
  int at = 1;
  // Never ahead of `at`, since each kept argument has been read first: writing at `kept` cannot
  // overwrite an argument still to be read.
  int kept = 1;  // argv[0] stays
  Action asked = Action::kRun;
  bool failed = false;

  // Valid only while `at` is below `argc`, which the constructor's loop checks before each round
  // of readers.
  const char* arg() const { return argv[at]; }
  // The argument after the one read, or null when there is none.
  const char* next() const { return at + 1 < argc ? argv[at + 1] : nullptr; }
};

// With prog --fps -geometry 800x600 -sync, --fps sets a member and the rest move down to places 1
// to 3: argc becomes 4, argv[4] null, and geometryIndex_ 2.
CommandLine::CommandLine(int* argc, char** argv)
    : deadZone_(Gamepads::kDefaultDeadZone), renderScale_(RenderScale::kDefault) {
  Reading reading{*argc, argv};
  for (; reading.at < reading.argc; reading.at++) {
    // A reader returns true once the argument is its own, even when its value was bad, so a known
    // option with a bad value is not also refused as unknown. The first true ends the chain.
    if (!readAction(reading) && !readSwitch(reading) && !readTextures(reading) &&
        !readDeadZoneOption(reading) && !readRenderScaleOption(reading) &&
        !readReplayOption(reading) && !keepGlutOption(reading)) {
      refuse(reading);
    }
  }
  // Waits until every argument is read, because options may stand in any order: --speed may come
  // before the --replay it belongs to.
  checkTheReplaysOptions(reading);
  *argc = reading.kept;
  // Keeps the list null-terminated at its new length. `kept` is at most the old argc, whose place
  // in argv held the null before.
  argv[reading.kept] = nullptr;
  action_ = reading.failed ? Action::kUsageError : reading.asked;
}

void CommandLine::fail(Reading& reading, const std::string& error) {
  // The first error, which wins over --help and --version wherever they stand.
  if (!reading.failed) {
    reading.failed = true;
    error_ = error;
  }
}

// The first of --help and --version decides; a later one is accepted and changes nothing. Reading
// goes on after it, so a mistake further along is still found.
bool CommandLine::readAction(Reading& reading) {
  const bool help = std::strcmp(reading.arg(), "--help") == 0;
  if (!help && std::strcmp(reading.arg(), "--version") != 0) {
    return false;
  }
  if (reading.asked == Action::kRun) {
    reading.asked = help ? Action::kHelp : Action::kVersion;
  }
  return true;
}

// These options take no value, so the cursor stays put, and giving one twice is the same as giving
// it once.
bool CommandLine::readSwitch(const Reading& reading) {
  const char* arg = reading.arg();
  if (std::strcmp(arg, "--fullscreen") == 0) {
    fullScreen_ = true;
  } else if (std::strcmp(arg, "--fps") == 0) {
    fps_ = true;
  } else if (std::strcmp(arg, "--demo") == 0) {
    demo_ = true;
  } else if (std::strcmp(arg, "--mute") == 0) {
    muted_ = true;
  } else {
    return false;
  }
  return true;
}

// The next argument is the folder whatever it looks like: "--textures --fps" names a folder called
// --fps and does not turn the frame count on.
bool CommandLine::readTextures(Reading& reading) {
  const char* arg = reading.arg();
  if (std::strcmp(arg, kTexturesOption) == 0) {
    // An empty folder is no folder, and is left to be read as an argument of its own.
    const char* value = reading.next();
    if (value == nullptr || value[0] == '\0') {
      fail(reading, "option '--textures' needs a folder");
    } else {
      textures_ = value;
      texturesGiven_ = true;
      // Passes over the folder, which the loop would otherwise read as an argument of its own.
      reading.at++;
    }
    return true;
  }
  if (std::strncmp(arg, kTexturesWithValue, kTexturesWithValueLength) == 0) {
    const char* value = arg + kTexturesWithValueLength;
    if (*value == '\0') {
      fail(reading, "option '--textures' needs a folder");
    } else {
      textures_ = value;
      texturesGiven_ = true;
    }
    return true;
  }
  return false;
}

bool CommandLine::readDeadZoneOption(Reading& reading) {
  const char* arg = reading.arg();
  if (std::strcmp(arg, kDeadZoneOption) == 0) {
    const char* value = reading.next();
    if (value == nullptr || !readDeadZone(value, &deadZone_)) {
      fail(reading, deadZoneError());
    }
    // Done even when the value was bad or absent. With none, `at` ends up beyond argc, and the
    // loop's less-than test still stops there.
    reading.at++;
    return true;
  }
  if (std::strncmp(arg, kDeadZoneWithValue, kDeadZoneWithValueLength) == 0) {
    if (!readDeadZone(arg + kDeadZoneWithValueLength, &deadZone_)) {
      fail(reading, deadZoneError());
    }
    return true;
  }
  return false;
}

// The value is either a number or auto, so one call is given both members to fill. The auto flag
// is looked at again in checkTheReplaysOptions. As with the dead zone, a separate value is passed
// over, good or bad.
bool CommandLine::readRenderScaleOption(Reading& reading) {
  const char* arg = reading.arg();
  if (std::strcmp(arg, kRenderScaleOption) == 0) {
    const char* value = reading.next();
    if (value == nullptr || !readRenderScale(value, &renderScale_, &renderScaleAuto_)) {
      fail(reading, renderScaleError());
    }
    reading.at++;
    return true;
  }
  if (std::strncmp(arg, kRenderScaleWithValue, kRenderScaleWithValueLength) == 0) {
    if (!readRenderScale(arg + kRenderScaleWithValueLength, &renderScale_, &renderScaleAuto_)) {
      fail(reading, renderScaleError());
    }
    return true;
  }
  return false;
}

// optionValue deals with both spellings, and `separate` tells whether the value stood in an
// argument of its own. A member and its Given flag are set only once the value has passed its
// check; the flags are what checkTheReplaysOptions goes by.
bool CommandLine::readReplayOption(Reading& reading) {
  const char* arg = reading.arg();
  const char* value = nullptr;
  bool separate = false;
  if (optionValue(arg, kReplayOption, reading.next(), &value, &separate)) {
    if (value == nullptr || *value == '\0') {
      fail(reading, "option '--replay' needs a recorded flight's file");
    } else {
      replay_ = value;
      replayGiven_ = true;
    }
  } else if (optionValue(arg, kSpeedOption, reading.next(), &value, &separate)) {
    double speed = 0;
    // Both limits are themselves allowed speeds.
    if (!readNumber(value, &speed) || speed < kSlowestReplay || speed > kFastestReplay) {
      fail(reading, speedError());
    } else {
      speed_ = speed;
      speedGiven_ = true;
    }
  } else if (optionValue(arg, kFramesOption, reading.next(), &value, &separate)) {
    if (value == nullptr || *value == '\0') {
      fail(reading, "option '--frames' needs a folder");
    } else {
      frames_ = value;
      framesGiven_ = true;
    }
  } else if (optionValue(arg, kFrameRateOption, reading.next(), &value, &separate)) {
    double rate = 0;
    if (!readNumber(value, &rate) || (rate != kLowFrameRate && rate != kDefaultFrameRate)) {
      fail(reading, frameRateError());
    } else {
      frameRate_ = static_cast<int>(rate);
      frameRateGiven_ = true;
    }
  } else {
    return false;
  }
  // A value of its own is taken with the option, given or not.
  if (separate && value != nullptr) {
    // An empty value is passed over too, unlike an empty folder after --textures.
    reading.at++;
  }
  return true;
}

// A value refused earlier leaves its Given flag unset, so "--speed 2 --replay=" also meets the
// first test here, but fail keeps the earlier message about the missing file. The tests run from
// the outer need to the inner: --frames and --frame-rate without --replay are answered with the
// error about --frames.
void CommandLine::checkTheReplaysOptions(Reading& reading) {
  if (speedGiven_ && !replayGiven_) {
    fail(reading, "option '--speed' goes with '--replay FILE'");
  } else if (framesGiven_ && !replayGiven_) {
    fail(reading, "option '--frames' goes with '--replay FILE'");
  } else if (frameRateGiven_ && !framesGiven_) {
    fail(reading, "option '--frame-rate' goes with '--frames DIR'");
  } else if (demo_ && replayGiven_) {
    fail(reading,
         "options '--demo' and '--replay' do not go together: a replay flies what was recorded");
  } else if (framesGiven_ && renderScaleAuto_) {
    fail(reading,
         "option '--render-scale auto' does not go with '--frames': a video's frames keep one "
         "scale");
  }
}

bool CommandLine::keepGlutOption(Reading& reading) {
  const char* arg = reading.arg();
  char** argv = reading.argv;
  if (!isOneOf(arg, kGlutOptionsWithValue)) {
    if (!isOneOf(arg, kGlutFlags)) {
      return false;
    }
    argv[reading.kept++] = argv[reading.at];
    return true;
  }
  const char* value = reading.next();
  // The option is claimed but not kept, so argv never holds such an option without its value.
  if (value == nullptr) {
    fail(reading, std::string("option '") + arg + "' needs a value");
    return true;
  }
  if (std::strcmp(arg, kGeometryOption) == 0) {
    // Must come before the two copies below, as readGeometry works out the value's place from
    // `kept` before it moves.
    readGeometry(reading, value);
  }
  argv[reading.kept++] = argv[reading.at];
  // Moves the cursor on to the value and copies it in one step, leaving `at` on the value for the
  // loop to pass.
  argv[reading.kept++] = argv[++reading.at];
  return true;
}

// A repeated -geometry overwrites what is remembered here, so the last one counts for
// completeGeometry and fitsScreen, though each pair stays in argv.
void CommandLine::readGeometry(Reading& reading, const char* value) {
  const GeometrySize size = parseGeometrySize(value);
  const std::string error = geometryError(value, size);
  if (!error.empty()) {
    fail(reading, error);
  }
  geometry_ = value;
  geometrySize_ = size;
  // The value stands after the option, in the place the option is kept at.
  geometryIndex_ = reading.kept + 1;
  // A side that was not given counts as 0, which fits any screen in fitsScreen.
  geometryWidth_ = size.hasWidth ? size.width : 0;
  geometryHeight_ = size.hasHeight ? size.height : 0;
}

void CommandLine::refuse(Reading& reading) {
  const char* arg = reading.arg();
  // A lone "-" counts as an option here, and an empty argument as an unexpected one.
  if (arg[0] == '-') {
    fail(reading, std::string("unknown option '") + arg + "'");
  } else {
    fail(reading, std::string("unexpected argument '") + arg + "'");
  }
}

void CommandLine::completeGeometry(char** argv, int width, int height) {
  // Index 0 means no -geometry was read: a value's place is at least 2, behind argv[0] and the
  // option itself.
  if (geometryIndex_ == 0 || (geometrySize_.hasWidth && geometrySize_.hasHeight)) {
    return;
  }
  completedGeometry_ = completedGeometry(geometry_.c_str(), geometrySize_, width, height);
  // argv now points into this object's string, so the object must outlive every use of argv. The
  // index holds only while argv is as the constructor left it, so this has to run before anything
  // else moves its entries.
  argv[geometryIndex_] = completedGeometry_.data();
}

bool CommandLine::fitsScreen(int screenWidth, int screenHeight) {
  // A negative screen size is raised to 0 first; cast directly, it would become a huge unsigned
  // number that every geometry fits.
  if (geometryWidth_ <= static_cast<unsigned long>(std::max(screenWidth, 0)) &&
      geometryHeight_ <= static_cast<unsigned long>(std::max(screenHeight, 0))) {
    return true;
  }
  // Help, version or an earlier error keeps its place; the result is false all the same.
  if (action_ == Action::kRun) {
    action_ = Action::kUsageError;
    error_ = "option '-geometry' asks for more than the screen's " + std::to_string(screenWidth) +
             " x " + std::to_string(screenHeight) + " pixels: '" + geometry_ + "'";
  }
  return false;
}

// Help and version text go to standard output, where they can be piped; an error goes to standard
// error with the usage behind it. A plain run prints nothing.
int CommandLine::finish() const {
  switch (action_) {
    case Action::kHelp:
      std::fputs(helpText().c_str(), stdout);
      return kCommandLineDoneStatus;
    case Action::kVersion:
      std::fputs(versionText().c_str(), stdout);
      return kCommandLineDoneStatus;
    case Action::kUsageError:
      std::fprintf(stderr, "%s: %s\n%s", kProgramName, error_.c_str(), usageText().c_str());
      return kUsageErrorStatus;
    case Action::kRun:
      break;
  }
  return kCommandLineDoneStatus;
}
