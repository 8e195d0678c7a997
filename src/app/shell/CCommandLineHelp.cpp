// The texts the command line prints: the version, the usage and the help, each number in them
// read from the constant it quotes (programOptionNumbers), so that a changed constant changes the
// text with it.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/input/controls.h"
#include "app/input/replay.h"
#include "app/platform/CGamepads.h"
#include "app/platform/CRenderScale.h"
#include "app/shell/CCommandLine.h"

#ifndef HOVERDRIFT_VERSION
#error "the build hands the version over as HOVERDRIFT_VERSION"
#endif

// The name is turned into a std::string first because two character arrays cannot be joined with
// +. HOVERDRIFT_VERSION must be something a std::string can append, such as a string literal. The
// text ends with its own newline, as the usage and the help do.
std::string CommandLine::versionText() {
  return std::string(kProgramName) + " " + HOVERDRIFT_VERSION + "\n";
}

// Stands alone after a usage error and also opens the help, so a change here shows in both. With
// the rates at 30 and 60 the replay line reads [--frame-rate 30|60].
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

// Gathers what the help quotes in one struct, so that the text can also be built from other
// numbers.
OptionNumbers CommandLine::programOptionNumbers() {
  // The values go in by position and must keep the order of OptionNumbers' fields: all of those
  // are double, so two swapped values would still compile and the help would quote the wrong one.
  // The dead zone's default comes in percent already, while its maximum is a share, hence the
  // factor: 0.9 becomes 90.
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

// The numbers in the options' words come from n, but the usage at the top takes its frame rates
// from the class's constants and the controls come from their own table; neither follows n. Lines
// are broken by hand, so a longer number lengthens its line and nothing wraps it again.
std::string CommandLine::helpText(const OptionNumbers& n) {
  std::string text = usageText();
  // Neighbouring literals are joined before any + is applied, so each + has a controlNumber result
  // or the string built so far on one side. A + between two bare literals would not compile.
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
  // The widest input has to be known before the first row is written, hence two passes over the
  // controls. It is a std::size_t, as strlen's result is, because std::max takes two values of one
  // type. Without controls it stays 0 and no row follows.
  std::size_t inputWidth = 0;
  for (const Control& control : controls()) {
    inputWidth = std::max(inputWidth, std::strlen(control.input));
  }
  for (const Control& control : controls()) {
    std::string input = control.input;
    // Pads with spaces and never cuts, since no input is longer than the widest. If that has 9
    // characters, an input of 1 gets 8 spaces, and every effect starts after 2 + 9 + 2 = 13
    // characters.
    input.resize(inputWidth, ' ');
    text += "  " + input + "  " + control.effect + "\n";
  }
  // The exit statuses below are written out as digits, so a change to kUsageErrorStatus has to be
  // made here by hand too.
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
