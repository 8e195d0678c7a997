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

#ifndef HOVERDRIFT_VERSION
#error "the build hands the version over as HOVERDRIFT_VERSION"
#endif

namespace {

const char* const kProgramName = "hoverdrift";

// GLUT's own options, left in argv for glutInit; the first two take the next argument as their
// value.
const char* const kGlutOptionsWithValue[] = {"-display", "-geometry"};
const char* const kGlutFlags[] = {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"};

const char kTexturesOption[] = "--textures";
// The same with its value in one argument: --textures=DIR.
const char kTexturesWithValue[] = "--textures=";
constexpr std::size_t kTexturesWithValueLength = sizeof kTexturesWithValue - 1;

const char kDeadZoneOption[] = "--dead-zone";
const char kDeadZoneWithValue[] = "--dead-zone=";
constexpr std::size_t kDeadZoneWithValueLength = sizeof kDeadZoneWithValue - 1;
std::string deadZoneError() {
  return "option '--dead-zone' needs a percent of a stick's travel, from 0 to " +
         controlNumber(CommandLine::programOptionNumbers().maxDeadZonePercent);
}

// Whether `value` is a plain decimal number: digits with at most one point among or after them
// (15, 7.5, .5), and nothing else: no sign, space, hexadecimal or exponent, which strtod would
// all take.
bool plainDecimal(const char* value) {
  bool digits = false;
  bool point = false;
  for (const char* c = value; *c != '\0'; c++) {
    if (*c >= '0' && *c <= '9') {
      digits = true;
    } else if (*c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// A percent from 0 to the pads' largest dead zone, written as a plain decimal number (such as 15
// or 7.5), into *share as a share of 1. False for anything else, an empty value included.
bool readDeadZone(const char* value, double* share) {
  if (!plainDecimal(value)) {
    return false;
  }
  char* end = nullptr;
  const double percent = std::strtod(value, &end);
  if (*end != '\0' || !std::isfinite(percent) || percent < 0 ||
      percent > Gamepads::kMaxDeadZone * 100) {
    return false;
  }
  *share = percent / 100.0;
  return true;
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

// A scale from RenderScale::kLeast to kMost written as a plain decimal number (such as 0.5 or 1),
// into *scale, or "auto", into *automatic. False for anything else, an empty value included.
bool readRenderScale(const char* value, double* scale, bool* automatic) {
  if (std::strcmp(value, "auto") == 0) {
    *automatic = true;
    *scale = RenderScale::kDefault;
    return true;
  }
  if (!plainDecimal(value)) {
    return false;
  }
  char* end = nullptr;
  const double read = std::strtod(value, &end);
  if (*end != '\0' || !std::isfinite(read) || read < RenderScale::kLeast ||
      read > RenderScale::kMost) {
    return false;
  }
  *automatic = false;
  *scale = read;
  return true;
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

// `arg` is `option` alone (its value the next argument, or null when there is none) or
// `option=VALUE`: true, with the value in *value and *separate telling which.
bool optionValue(const char* arg, const char* option, const char* next, const char** value,
                 bool* separate) {
  const std::size_t length = std::strlen(option);
  if (std::strcmp(arg, option) == 0) {
    *value = next;
    *separate = true;
    return true;
  }
  if (std::strncmp(arg, option, length) == 0 && arg[length] == '=') {
    *value = arg + length + 1;
    *separate = false;
    return true;
  }
  return false;
}

// A plain decimal number (as plainDecimal has it), whole, into *out.
bool readNumber(const char* value, double* out) {
  if (value == nullptr || !plainDecimal(value)) {
    return false;
  }
  char* end = nullptr;
  const double number = std::strtod(value, &end);
  if (*end != '\0' || !std::isfinite(number)) {
    return false;
  }
  *out = number;
  return true;
}

const char kGeometryOption[] = "-geometry";

// What is wrong with a -geometry value, or an empty string when GLUT may have it.
std::string geometryError(const char* value, const GeometrySize& size) {
  const std::string quoted = std::string("'") + value + "'";
  if (!size.parsed) {
    return "option '-geometry' needs a geometry WIDTHxHEIGHT+X+Y such as 600x600+100+100, not " +
           quoted;
  }
  if (size.negativeSide) {
    return "option '-geometry' asks for a side of less than one pixel: " + quoted;
  }
  if ((size.hasWidth && size.width == 0) || (size.hasHeight && size.height == 0)) {
    return "option '-geometry' asks for a window of 0 pixels: " + quoted;
  }
  if (size.width > kLargestWindowSide || size.height > kLargestWindowSide) {
    return "option '-geometry' asks for more than " + std::to_string(kLargestWindowSide) +
           " pixels a side: " + quoted;
  }
  // X places a window at 16-bit coordinates: a place farther out cannot be asked of it.
  const long farthest = static_cast<long>(kLargestWindowSide);
  if (size.x > farthest || size.x < -farthest || size.y > farthest || size.y < -farthest) {
    return "option '-geometry' places the window more than " + std::to_string(kLargestWindowSide) +
           " pixels from the screen's edge: " + quoted;
  }
  return "";
}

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
  int kept = 1;  // argv[0] stays
  Action asked = Action::kRun;
  bool failed = false;

  const char* arg() const { return argv[at]; }
  // The argument after the one read, or null when there is none.
  const char* next() const { return at + 1 < argc ? argv[at + 1] : nullptr; }
};

CommandLine::CommandLine(int* argc, char** argv)
    : deadZone_(Gamepads::kDefaultDeadZone), renderScale_(RenderScale::kDefault) {
  Reading reading{*argc, argv};
  for (; reading.at < reading.argc; reading.at++) {
    if (!readAction(reading) && !readSwitch(reading) && !readTextures(reading) &&
        !readDeadZoneOption(reading) && !readRenderScaleOption(reading) &&
        !readReplayOption(reading) && !keepGlutOption(reading)) {
      refuse(reading);
    }
  }
  checkTheReplaysOptions(reading);
  *argc = reading.kept;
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
    reading.at++;
  }
  return true;
}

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
  if (value == nullptr) {
    fail(reading, std::string("option '") + arg + "' needs a value");
    return true;
  }
  if (std::strcmp(arg, kGeometryOption) == 0) {
    readGeometry(reading, value);
  }
  argv[reading.kept++] = argv[reading.at];
  argv[reading.kept++] = argv[++reading.at];
  return true;
}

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
  geometryWidth_ = size.hasWidth ? size.width : 0;
  geometryHeight_ = size.hasHeight ? size.height : 0;
}

void CommandLine::refuse(Reading& reading) {
  const char* arg = reading.arg();
  if (arg[0] == '-') {
    fail(reading, std::string("unknown option '") + arg + "'");
  } else {
    fail(reading, std::string("unexpected argument '") + arg + "'");
  }
}

void CommandLine::completeGeometry(char** argv, int width, int height) {
  if (geometryIndex_ == 0 || (geometrySize_.hasWidth && geometrySize_.hasHeight)) {
    return;
  }
  completedGeometry_ = completedGeometry(geometry_.c_str(), geometrySize_, width, height);
  argv[geometryIndex_] = completedGeometry_.data();
}

bool CommandLine::fitsScreen(int screenWidth, int screenHeight) {
  if (geometryWidth_ <= static_cast<unsigned long>(std::max(screenWidth, 0)) &&
      geometryHeight_ <= static_cast<unsigned long>(std::max(screenHeight, 0))) {
    return true;
  }
  if (action_ == Action::kRun) {
    action_ = Action::kUsageError;
    error_ = "option '-geometry' asks for more than the screen's " + std::to_string(screenWidth) +
             " x " + std::to_string(screenHeight) + " pixels: '" + geometry_ + "'";
  }
  return false;
}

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

std::string CommandLine::versionText() {
  return std::string(kProgramName) + " " + HOVERDRIFT_VERSION + "\n";
}

std::string CommandLine::usageText() {
  return std::string(
             "Usage: hoverdrift [--textures DIR] [--fullscreen] [--fps] [--demo] [--mute]\n"
             "                  [--dead-zone PERCENT] [--render-scale SCALE|auto] [GLUT options]\n"
             "       hoverdrift --replay FILE [--speed N] [--frames DIR [--frame-rate ") +
         std::to_string(kLowFrameRate) + "|" + std::to_string(kDefaultFrameRate) +
         "]]\n"
         "                  [other options but --demo]\n"
         "       hoverdrift --help | --version\n";
}

OptionNumbers CommandLine::programOptionNumbers() {
  return {programNumbers().deadZonePercent,
          Gamepads::kMaxDeadZone * 100,
          RenderScale::kLeast,
          RenderScale::kMost,
          RenderScale::kDefault,
          RenderScale::kLeastAuto,
          RenderScale::kFramesPerSecondAimed,
          RenderScale::kAutoScales[0],
          kSlowestReplay,
          kFastestReplay,
          kLowFrameRate,
          kDefaultFrameRate};
}

std::string CommandLine::helpText() {
  return helpText(programOptionNumbers());
}

std::string CommandLine::helpText(const OptionNumbers& n) {
  std::string text = usageText();
  text +=
      "\n"
      "Fly a helicopter over a ground of coloured squares inside a textured sky.\n"
      "\n"
      "Options:\n"
      "  --textures DIR  read the seven textures from DIR\n"
      "  --fullscreen    start full screen (f or F11 leaves it)\n"
      "  --fps           print the frames a second every five seconds while drawing\n"
      "  --demo          fly a tour by itself until a key that flies or a click takes over\n"
      "  --mute          start with the rotor sound muted (m unmutes it)\n"
      "  --dead-zone PERCENT\n"
      "                  how far a gamepad's stick moves before it counts, in percent of\n"
      "                  its travel from 0 to " +
      controlNumber(n.maxDeadZonePercent) + ", such as 15 or 7.5 (" +
      controlNumber(n.deadZonePercent) +
      " unless given)\n"
      "  --render-scale SCALE|auto\n"
      "                  draw the scene at that share of the window's resolution, from\n"
      "                  " +
      controlNumber(n.leastRenderScale) + " to " + controlNumber(n.mostRenderScale) + " (" +
      controlNumber(n.renderScale) +
      " unless given), stretched over the window, the text\n"
      "                  kept sharp; auto lowers it, not below " +
      controlNumber(n.leastAutoRenderScale) +
      ", while frames fall\n"
      "                  behind " +
      controlNumber(n.framesPerSecondAimed) +
      " a second, raises it when they have room, and keeps " +
      controlNumber(n.mostAutoRenderScale) +
      "\n"
      "                  where a lower scale is no faster: for a slow graphics card (in\n"
      "                  Mesa's software renderer the stretch costs what the scale saves)\n"
      "  --replay FILE   fly again the flight recorded in FILE (r saves the flight so far)\n"
      "  --speed N       replay it N times as fast, from " +
      controlNumber(n.slowestReplay) + " to " + controlNumber(n.fastestReplay) +
      "\n"
      "  --frames DIR    draw every frame of the replay into DIR as numbered PNG files,\n"
      "                  as fast as they can be drawn, then end\n"
      "  --frame-rate N  the frames a second of --frames: " +
      controlNumber(n.lowFrameRate) + " or " + controlNumber(n.frameRate) + " (" +
      controlNumber(n.frameRate) +
      " unless given)\n"
      "  --help          show this help and exit\n"
      "  --version       show the version and exit\n"
      "GLUT's own options are passed on to it: -display NAME, -geometry WxH+X+Y,\n"
      "-direct, -indirect, -iconic, -gldebug, -sync. A -geometry may leave out a part:\n"
      "a side left out is the default window's (+50+50 is 600x600 at 50, 50).\n"
      "\n"
      "Controls in the window:\n";
  std::size_t inputWidth = 0;
  for (const Control& control : controls()) {
    inputWidth = std::max(inputWidth, std::strlen(control.input));
  }
  for (const Control& control : controls()) {
    std::string input = control.input;
    input.resize(inputWidth, ' ');
    text += "  " + input + "  " + control.effect + "\n";
  }
  text +=
      "\n"
      "Without --textures the textures are read from the first of these folders that holds\n"
      "all seven: ./texture/ in the working directory, texture/ beside the program,\n"
      "../share/hoverdrift/texture/ and ../share/games/hoverdrift/texture/ from the program's\n"
      "folder.\n"
      "\n"
      "The rotor sound plays through OpenAL; without a sound device the program says so in\n"
      "one line and runs silent.\n"
      "\n"
      "Gamepads and joysticks are read through SDL, plugged in before or while the program\n"
      "runs; each plugged in or pulled out is named in one line.\n"
      "\n"
      "Exit status: 0 on Quit, Esc or closing the window, 1 when the textures cannot be\n"
      "found or one cannot be loaded or a frame of --frames cannot be written, 2 for a\n"
      "wrong command line or a file of --replay that is no recording the program reads.\n";
  return text;
}
