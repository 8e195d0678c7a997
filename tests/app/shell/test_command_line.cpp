// The program's command line: which arguments it takes out of argv and which it leaves there for
// glutInit, and the real program's --help, --version and usage errors, run without an X display,
// as over ssh.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/input/controls.h"
#include "app/input/replay.h"
#include "app/platform/CGamepads.h"
#include "app/platform/CRenderScale.h"
#include "app/shell/CCommandLine.h"
#include "support/ProgramCommandLine.h"
#include "support/ReadmeControls.h"
#include "support/RunProgram.h"

namespace {

using apptest::kUsage;
using runprog::lines;
using runprog::Result;
using runprog::run;

// The arguments each in quotes, for a case's trace: an empty one or a space shows.
std::string quoted(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) {
    text += "'" + a + "' ";
  }
  return text;
}

// The program run with these arguments in the build folder, with no X display to reach.
Result runWithoutDisplay(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {HOVERDRIFT_PROGRAM};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return run(args, "", {}, {"DISPLAY", "WAYLAND_DISPLAY"}, 60);
}

struct ParseCase {
  const char* name;
  std::vector<std::string> args;  // after argv[0]
  CommandLine::Action action;
  std::vector<std::string> kept;  // what glutInit is handed after argv[0]
  const char* textures;           // or null
  bool fullScreen;
  bool fps = false;
  bool demo = false;
};

TEST(CommandLine, TakesItsOwnOptionsOutAndLeavesGlutsInTheirOrder) {
  using A = CommandLine::Action;
  const ParseCase cases[] = {
      {"nothing", {}, A::kRun, {}, nullptr, false},
      {"mixed",
       {"-display", ":3", "--textures", "/t", "-geometry", "320x240+1+2", "--fullscreen", "-sync"},
       A::kRun,
       {"-display", ":3", "-geometry", "320x240+1+2", "-sync"},
       "/t",
       true},
      {"every GLUT flag",
       {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"},
       A::kRun,
       {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"},
       nullptr,
       false},
      // The value of a GLUT option is GLUT's, whatever it looks like.
      {"GLUT value like an option",
       {"-display", "--textures"},
       A::kRun,
       {"-display", "--textures"},
       nullptr,
       false},
      {"the last folder wins", {"--textures=/a", "--textures", "/b"}, A::kRun, {}, "/b", false},
      {"folder with '=' form", {"--textures=rel/dir"}, A::kRun, {}, "rel/dir", false},
      {"frames a second", {"-sync", "--fps"}, A::kRun, {"-sync"}, nullptr, false, true},
      {"frames a second takes no value", {"--fps=5"}, A::kUsageError, {}, nullptr, false},
      {"help anywhere", {"-sync", "--help", "--version"}, A::kHelp, {}, nullptr, false},
      {"version first", {"--version", "--help"}, A::kVersion, {}, nullptr, false},
      // An error anywhere wins over --help and --version, as with GNU programs.
      {"unknown before help", {"--bogus", "--help"}, A::kUsageError, {}, nullptr, false},
      {"unknown after help", {"--help", "--bogus"}, A::kUsageError, {}, nullptr, false},
      {"argument after version", {"--version", "extra"}, A::kUsageError, {}, nullptr, false},
      {"missing value after version",
       {"--version", "--textures"},
       A::kUsageError,
       {},
       nullptr,
       false},
      {"demo", {"--demo", "-iconic"}, A::kRun, {"-iconic"}, nullptr, false, false, true},
      {"demo among the others",
       {"--fullscreen", "-sync", "--demo", "--textures=/d"},
       A::kRun,
       {"-sync"},
       "/d",
       true,
       false,
       true},
      {"unknown", {"--fly"}, A::kUsageError, {}, nullptr, false},
      {"demo takes no value", {"--demo=yes"}, A::kUsageError, {}, nullptr, false},
      {"missing folder", {"--textures"}, A::kUsageError, {}, nullptr, false},
      {"missing GLUT value", {"-geometry"}, A::kUsageError, {}, nullptr, false},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    apptest::Argv args(c.args);
    const CommandLine line(args.argc(), args.argv());
    EXPECT_EQ(line.action(), c.action);
    if (c.action != A::kRun) {
      continue;
    }
    const int argc = *args.argc();
    char** const argv = args.argv();
    std::vector<std::string> kept;
    for (int i = 1; i < argc; i++) {
      kept.emplace_back(argv[i]);
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(std::string(argv[0]), "hoverdrift");
    EXPECT_EQ(argv[argc], nullptr) << "glutInit reads argv up to argc; argv[argc] stays null";
    if (c.textures == nullptr) {
      EXPECT_EQ(line.textures(), nullptr);
    } else {
      ASSERT_NE(line.textures(), nullptr);
      EXPECT_EQ(std::string(line.textures()), c.textures);
    }
    EXPECT_EQ(line.fullScreen(), c.fullScreen);
    EXPECT_EQ(line.fps(), c.fps);
    EXPECT_EQ(line.demo(), c.demo);
  }
}

// The gamepads' dead zone: a percent from 0 to 90, as a share; anything else a usage error that
// says what the option needs.
TEST(CommandLine, TheDeadZoneIsAPercentFrom0To90) {
  struct Case {
    std::vector<std::string> args;
    bool valid;
    double share;  // when valid
  };
  const Case cases[] = {
      {{}, true, 0.15},
      {{"--dead-zone", "20"}, true, 0.20},
      {{"--dead-zone=7.5"}, true, 0.075},
      {{"--dead-zone", "0"}, true, 0},
      {{"--dead-zone", "90"}, true, 0.9},
      {{"--dead-zone", "10", "--dead-zone=30"}, true, 0.3},
      {{"-sync", "--dead-zone", "25", "-iconic"}, true, 0.25},
      {{"--dead-zone", "15."}, true, 0.15},
      {{"--dead-zone", ".5"}, true, 0.005},
      {{"--dead-zone", "007"}, true, 0.07},
      {{"--dead-zone", "90.5"}, false, 0},
      // A plain decimal number only: no sign, hexadecimal, exponent or space, which a reading
      // by strtod would all take or trip over.
      {{"--dead-zone", "+15"}, false, 0},
      {{"--dead-zone", "0x10"}, false, 0},
      {{"--dead-zone", "1e1"}, false, 0},
      {{"--dead-zone", "1E1"}, false, 0},
      {{"--dead-zone", " 15"}, false, 0},
      {{"--dead-zone", "15 "}, false, 0},
      {{"--dead-zone", "1.2.3"}, false, 0},
      {{"--dead-zone", "."}, false, 0},
      {{"--dead-zone", "1,5"}, false, 0},
      {{"--dead-zone", "-1"}, false, 0},
      {{"--dead-zone", "15%"}, false, 0},
      {{"--dead-zone", "ten"}, false, 0},
      {{"--dead-zone", ""}, false, 0},
      {{"--dead-zone", " 5"}, false, 0},
      {{"--dead-zone", "nan"}, false, 0},
      {{"--dead-zone", "inf"}, false, 0},
      {{"--dead-zone="}, false, 0},
      {{"--dead-zone"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(quoted(c.args));
    apptest::Argv args(c.args);
    const CommandLine line(args.argc(), args.argv());
    if (c.valid) {
      EXPECT_EQ(line.action(), CommandLine::Action::kRun);
      EXPECT_DOUBLE_EQ(line.deadZone(), c.share);
    } else {
      EXPECT_EQ(line.action(), CommandLine::Action::kUsageError);
      EXPECT_EQ(line.error(),
                "option '--dead-zone' needs a percent of a stick's travel, from 0 to 90");
    }
  }
}

// Each number the help quotes of an option, changed, changes the help to say it in its place and
// nowhere else; the program's help quotes the pads' own dead zone and its bound, and the render
// scale's bounds, its default, auto's bounds and the pace it keeps up with.
TEST(CommandLineHelp, EachNumberQuotedIsItsConstants) {
  const OptionNumbers program = CommandLine::programOptionNumbers();
  const std::string base = CommandLine::helpText(program);
  EXPECT_EQ(base, CommandLine::helpText());
  const std::string scaleRange = "\n                  " + controlNumber(RenderScale::kLeast) +
                                 " to " + controlNumber(RenderScale::kMost) + " (" +
                                 controlNumber(RenderScale::kDefault) + " unless given), stretched";
  for (const std::string& quoted :
       {"(" + controlNumber(Gamepads::kDefaultDeadZone * 100) + " unless given)",
        "travel from 0 to " + controlNumber(Gamepads::kMaxDeadZone * 100) + ",", scaleRange,
        "not below " + controlNumber(RenderScale::kLeastAuto) + ",",
        "behind " + controlNumber(RenderScale::kFramesPerSecondAimed) + " a second",
        "keeps " + controlNumber(RenderScale::kAutoScales[0]) + "\n",
        "as fast, from " + controlNumber(kSlowestReplay) + " to " + controlNumber(kFastestReplay) +
            "\n",
        "--frames: " + controlNumber(CommandLine::kLowFrameRate) + " or " +
            controlNumber(CommandLine::kDefaultFrameRate) + " (" +
            controlNumber(CommandLine::kDefaultFrameRate) + " unless given)\n"}) {
    EXPECT_NE(base.find(quoted), std::string::npos) << quoted << " in\n" << base;
  }
  struct Case {
    double OptionNumbers::*number;
    const char* quoted;  // where the help says it, the number being 123.5
    int places = 1;      // how many times it says it there
  };
  const Case cases[] = {
      {&OptionNumbers::deadZonePercent, "(123.5 unless given)"},
      {&OptionNumbers::maxDeadZonePercent, "travel from 0 to 123.5,"},
      {&OptionNumbers::leastRenderScale, "\n                  123.5 to "},
      {&OptionNumbers::mostRenderScale, " to 123.5 ("},
      {&OptionNumbers::renderScale, "(123.5 unless given), stretched"},
      {&OptionNumbers::leastAutoRenderScale, "not below 123.5,"},
      {&OptionNumbers::framesPerSecondAimed, "behind 123.5 a second"},
      {&OptionNumbers::mostAutoRenderScale, "keeps 123.5\n"},
      {&OptionNumbers::slowestReplay, "as fast, from 123.5 to "},
      {&OptionNumbers::fastestReplay, " to 123.5\n  --frames"},
      {&OptionNumbers::lowFrameRate, "--frames: 123.5 or "},
      {&OptionNumbers::frameRate, " or 123.5 (123.5 unless given)\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    OptionNumbers changed = program;
    changed.*c.number = 123.5;
    std::string help = CommandLine::helpText(changed);
    const std::size_t at = help.find(c.quoted);
    ASSERT_NE(at, std::string::npos) << help;
    // With the program's number put back where the changed one stands, the help is the program's.
    std::size_t number = at;
    for (int i = 0; i < c.places; i++) {
      number = help.find("123.5", number);
      help.replace(number, 5, controlNumber(program.*c.number));
    }
    EXPECT_EQ(help, base);
  }
}

// The render scale: a share of the window's resolution from 0.25 to 1, or auto; 1 unless given;
// anything else a usage error that says what the option needs.
TEST(CommandLine, TheRenderScaleIsAShareFromAQuarterTo1OrAuto) {
  struct Case {
    std::vector<std::string> args;
    bool valid;
    double scale;  // when valid
    bool automatic;
  };
  const Case cases[] = {
      {{}, true, 1, false},
      {{"--render-scale", "0.5"}, true, 0.5, false},
      {{"--render-scale=0.75"}, true, 0.75, false},
      {{"--render-scale", "1"}, true, 1, false},
      {{"--render-scale", "0.25"}, true, 0.25, false},
      {{"--render-scale", "auto"}, true, 1, true},
      {{"--render-scale=auto"}, true, 1, true},
      {{"--render-scale", "auto", "--render-scale", "0.5"}, true, 0.5, false},
      {{"--render-scale", "0.5", "--render-scale=auto"}, true, 1, true},
      {{"-iconic", "--render-scale", ".5", "-sync"}, true, 0.5, false},
      {{"--render-scale", "0.24"}, false, 0, false},
      {{"--render-scale", "1.01"}, false, 0, false},
      {{"--render-scale", "0"}, false, 0, false},
      {{"--render-scale", "-0.5"}, false, 0, false},
      {{"--render-scale", "50%"}, false, 0, false},
      {{"--render-scale", "Auto"}, false, 0, false},
      {{"--render-scale", "half"}, false, 0, false},
      {{"--render-scale", " 0.5"}, false, 0, false},
      {{"--render-scale", "+0.5"}, false, 0, false},
      {{"--render-scale", "5e-1"}, false, 0, false},
      {{"--render-scale", "0x0.8p0"}, false, 0, false},
      {{"--render-scale", "0.5 "}, false, 0, false},
      {{"--render-scale", "nan"}, false, 0, false},
      {{"--render-scale", ""}, false, 0, false},
      {{"--render-scale="}, false, 0, false},
      {{"--render-scale"}, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(quoted(c.args));
    apptest::Argv args(c.args);
    const CommandLine line(args.argc(), args.argv());
    if (c.valid) {
      EXPECT_EQ(line.action(), CommandLine::Action::kRun);
      EXPECT_DOUBLE_EQ(line.renderScale(), c.scale);
      EXPECT_EQ(line.renderScaleAuto(), c.automatic);
    } else {
      EXPECT_EQ(line.action(), CommandLine::Action::kUsageError);
      EXPECT_EQ(line.error(),
                "option '--render-scale' needs a share of the window's resolution from 0.25 to "
                "1, or auto");
    }
  }
}

// The replay's options: the recording, how many times as fast, the frames' folder and their rate,
// each given alone or with '=', and each only with the option it goes with.
TEST(CommandLine, TheReplaysOptionsTakeTheirValuesAndGoWithEachOther) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr when the line is taken
    const char* replay = nullptr;
    double speed = 1;
    const char* frames = nullptr;
    int frameRate = 60;
    std::vector<std::string> kept = {};
  };
  const char* const speedError =
      "option '--speed' needs how many times as fast the replay plays, from 0.1 to 100";
  const char* const rateError = "option '--frame-rate' needs 30 or 60";
  const Case cases[] = {
      {{"--replay", "f.txt"}, nullptr, "f.txt"},
      {{"--replay=f.txt", "-sync"}, nullptr, "f.txt", 1, nullptr, 60, {"-sync"}},
      {{"--replay", "a", "--replay", "b"}, nullptr, "b"},
      {{"--replay", "f", "--speed", "4"}, nullptr, "f", 4},
      {{"--speed=0.5", "--replay", "f"}, nullptr, "f", 0.5},
      {{"--replay", "f", "--speed", "0.1"}, nullptr, "f", 0.1},
      {{"--replay", "f", "--speed", "100"}, nullptr, "f", 100},
      {{"--replay", "f", "--frames", "out"}, nullptr, "f", 1, "out"},
      {{"--replay", "f", "--frames=out", "--frame-rate", "30"}, nullptr, "f", 1, "out", 30},
      {{"--replay", "f", "--frames", "o", "--frame-rate=60"}, nullptr, "f", 1, "o", 60},
      {{"--replay", "f", "--frames", "o", "--speed", "2"}, nullptr, "f", 2, "o"},
      {{"--replay", "f", "--mute", "--fullscreen", "--fps"}, nullptr, "f"},
      {{"--replay"}, "option '--replay' needs a recorded flight's file"},
      {{"--replay="}, "option '--replay' needs a recorded flight's file"},
      {{"--replay", ""}, "option '--replay' needs a recorded flight's file"},
      {{"--replay", "f", "--speed"}, speedError},
      {{"--replay", "f", "--speed", "0"}, speedError},
      {{"--replay", "f", "--speed", "0.09"}, speedError},
      {{"--replay", "f", "--speed", "100.5"}, speedError},
      {{"--replay", "f", "--speed", "-2"}, speedError},
      {{"--replay", "f", "--speed", "1e1"}, speedError},
      {{"--replay", "f", "--speed", "0x2"}, speedError},
      {{"--replay", "f", "--speed", "2x"}, speedError},
      {{"--replay", "f", "--speed", "inf"}, speedError},
      {{"--replay", "f", "--frames"}, "option '--frames' needs a folder"},
      {{"--replay", "f", "--frames="}, "option '--frames' needs a folder"},
      {{"--replay", "f", "--frames", "o", "--frame-rate", "24"}, rateError},
      {{"--replay", "f", "--frames", "o", "--frame-rate", "30.5"}, rateError},
      {{"--replay", "f", "--frames", "o", "--frame-rate"}, rateError},
      {{"--speed", "2"}, "option '--speed' goes with '--replay FILE'"},
      {{"--frames", "o"}, "option '--frames' goes with '--replay FILE'"},
      {{"--replay", "f", "--frame-rate", "30"}, "option '--frame-rate' goes with '--frames DIR'"},
      {{"--demo", "--replay", "f"},
       "options '--demo' and '--replay' do not go together: a replay flies what was recorded"},
      // A video's frames are drawn as fast as they can be, at no pace for auto to keep.
      {{"--replay", "f", "--frames", "o", "--render-scale", "auto"},
       "option '--render-scale auto' does not go with '--frames': a video's frames keep one scale"},
      {{"--replay", "f", "--frames", "o", "--render-scale", "0.5"}, nullptr, "f", 1, "o"},
      {{"--replay", "f", "--render-scale", "auto"}, nullptr, "f"},
      // The first error is the one told.
      {{"--replay", "f", "--speed", "0", "--frame-rate", "24"}, speedError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(quoted(c.args));
    apptest::Argv args(c.args);
    const CommandLine line(args.argc(), args.argv());
    if (c.error != nullptr) {
      EXPECT_EQ(line.action(), CommandLine::Action::kUsageError);
      EXPECT_EQ(line.error(), c.error);
      continue;
    }
    EXPECT_EQ(line.action(), CommandLine::Action::kRun) << line.error();
    ASSERT_NE(line.replay(), nullptr);
    EXPECT_STREQ(line.replay(), c.replay);
    EXPECT_DOUBLE_EQ(line.speed(), c.speed);
    if (c.frames == nullptr) {
      EXPECT_EQ(line.frames(), nullptr);
    } else {
      ASSERT_NE(line.frames(), nullptr);
      EXPECT_STREQ(line.frames(), c.frames);
    }
    EXPECT_EQ(line.frameRate(), c.frameRate);
    const std::vector<std::string> kept(args.argv() + 1, args.argv() + *args.argc());
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(CommandLineProgram, HelpShowsTheUsageTheOptionsAndTheControlsWithoutADisplay) {
  const Result r = runWithoutDisplay({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.compare(0, std::string(kUsage).size(), kUsage), 0) << r.out;
  for (const char* option :
       {"--textures DIR", "--fullscreen", "--fps", "--demo", "--mute", "--dead-zone PERCENT",
        "--render-scale SCALE|auto", "--replay FILE", "--speed N", "--frames DIR", "--frame-rate N",
        "--help", "--version", "-display", "-geometry", "-sync"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
  // The controls, after their heading, one line each in the table's order and nothing else up
  // to the blank line: the input in a column as wide as the widest, then its effect.
  const std::vector<std::string> outLines = lines(r.out);
  std::size_t at = 0;
  while (at < outLines.size() && outLines[at] != "Controls in the window:") {
    at++;
  }
  ASSERT_LT(at, outLines.size()) << "no heading \"Controls in the window:\"";
  std::vector<std::string> listed;
  for (at++; at < outLines.size() && !outLines[at].empty(); at++) {
    listed.push_back(outLines[at]);
  }
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(static_cast<int>(programControls().size())))
      << r.out;
  std::size_t widest = 0;
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    widest = std::max(widest, std::string(programControls()[i].input).size());
  }
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    std::string input = programControls()[i].input;
    input.resize(widest, ' ');
    EXPECT_EQ(listed[i], "  " + input + "  " + programControls()[i].effect) << "control " << i;
  }
  // And the inputs are the README's, which a reader reads: a control that is missing, added or
  // out of place in the table fails here as well as in the README's own test.
  std::string problem;
  const std::vector<readme::Row> rows = readme::controlsTable(&problem);
  ASSERT_EQ(problem, "");
  ASSERT_EQ(rows.size(), listed.size());
  for (std::size_t i = 0; i < rows.size(); i++) {
    EXPECT_EQ(listed[i].compare(2, rows[i].input.size(), rows[i].input), 0)
        << "--help: " << listed[i] << "\nREADME.md line " << rows[i].line << ": " << rows[i].input;
  }
  for (const char* folder :
       {"./texture/", "texture/ beside the program", "../share/hoverdrift/texture/",
        "../share/games/hoverdrift/texture/"}) {
    EXPECT_NE(r.out.find(folder), std::string::npos) << folder;
  }
}

TEST(CommandLineProgram, VersionNamesTheProgramAndTheProjectsVersion) {
  const Result r = runWithoutDisplay({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string("hoverdrift ") + HOVERDRIFT_EXPECTED_VERSION + "\n");
  // --version anywhere among options that are right decides.
  EXPECT_EQ(runWithoutDisplay({"--fullscreen", "--version", "--textures", "/t"}).out, r.out);
}

struct UsageErrorCase {
  std::vector<std::string> args;
  const char* error;  // the first line, after "hoverdrift: "
};

TEST(CommandLineProgram, AWrongCommandLinePrintsTheUsageToStandardErrorWithStatus2) {
  const UsageErrorCase cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--"}, "unknown option '--'"},
      {{"--textures"}, "option '--textures' needs a folder"},
      {{"--textures="}, "option '--textures' needs a folder"},
      {{"--textures", ""}, "option '--textures' needs a folder"},
      {{"-display"}, "option '-display' needs a value"},
      {{"--fullscreen", "-geometry"}, "option '-geometry' needs a value"},
      {{"somewhere"}, "unexpected argument 'somewhere'"},
      // The first error is the one told.
      {{"--one", "--two"}, "unknown option '--one'"},
      // It wins over --help and --version, wherever they stand.
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--version", "extra"}, "unexpected argument 'extra'"},
      {{"--version", "--dead-zone", "0x10"},
       "option '--dead-zone' needs a percent of a stick's travel, from 0 to 90"},
      {{"--help", "--speed", "3"}, "option '--speed' goes with '--replay FILE'"},
      {{"--replay"}, "option '--replay' needs a recorded flight's file"},
  };
  for (const UsageErrorCase& c : cases) {
    SCOPED_TRACE(c.error);
    const Result r = runWithoutDisplay(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("hoverdrift: ") + c.error + "\n" + kUsage);
  }
}

}  // namespace
