// GLUT's -geometry checked before GLUT sees it: read as X reads it, a value that is no geometry,
// a side of 0 or of more than 16384 pixels is a wrong command line, said in a line and ended with
// status 2 before any display is needed; once GLUT has opened the display, a window larger than
// the screen is refused the same way. A -display that cannot be opened keeps freeglut's one line.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/shell/CCommandLine.h"
#include "support/FirstFrame.h"
#include "support/ProgramCommandLine.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using apptest::kUsage;
using runprog::Result;

// A display nobody serves: no X server listens on it.
const char* const kNoSuchDisplay = ":65501";

// The command line parsed in this process, as main parses it.
struct Parsed {
  CommandLine::Action action;
  std::string error;
};

Parsed parse(const std::vector<std::string>& args) {
  apptest::Argv argv(args);
  const CommandLine line(argv.argc(), argv.argv());
  return {line.action(), line.error()};
}

std::string noGeometry(const std::string& value) {
  return "option '-geometry' needs a geometry WIDTHxHEIGHT+X+Y such as 600x600+100+100, not '" +
         value + "'";
}
std::string noPixels(const std::string& value) {
  return "option '-geometry' asks for a window of 0 pixels: '" + value + "'";
}
std::string tooLarge(const std::string& value) {
  return "option '-geometry' asks for more than 16384 pixels a side: '" + value + "'";
}

struct GeometryCase {
  std::string value;
  std::string error;  // empty: GLUT may have it
};

// What X's own parser takes, and what it does not or what GLUT cannot make a window of.
std::vector<GeometryCase> geometryCases() {
  return {
      {"320x240+30+40", ""},
      {"600x600", ""},
      {"=300x200", ""},
      {"+10+10", ""},  // a place alone
      {"-0-0", ""},    // the bottom right corner
      {"x100", ""},    // a height alone
      {"100", ""},     // a width alone
      {"0300x0200", ""},
      {"12x12+5", ""},  // X takes an x offset without a y one
      {"1x1", ""},
      {"16384x16384", ""},
      {"garbage", noGeometry("garbage")},
      {"", noGeometry("")},
      {"100x", noGeometry("100x")},
      {" 12x12", noGeometry(" 12x12")},
      {"12x12+", noGeometry("12x12+")},
      {"300x200 ", noGeometry("300x200 ")},
      {"0x0", noPixels("0x0")},
      {"0x100", noPixels("0x100")},
      {"100x0", noPixels("100x0")},
      {"x0", noPixels("x0")},
      {"16385x1", tooLarge("16385x1")},
      {"1x16385", tooLarge("1x16385")},
      {"100000x100000", tooLarge("100000x100000")},
      // X reads a side into an int and wraps it round: this would be a 1 x 1 window.
      {"4294967297x1", tooLarge("4294967297x1")},
      {"99999999999999999999x5", tooLarge("99999999999999999999x5")},
      // Past what 64 bits hold, a side read into one would wrap round too: 2^64 + 1 to 1, 2^64 to
      // 0, 2^64 + 16384 to the largest side there is, 2^65 + 1 to 1 again.
      {"18446744073709551615x1", tooLarge("18446744073709551615x1")},
      {"18446744073709551616x1", tooLarge("18446744073709551616x1")},
      {"18446744073709551617x1", tooLarge("18446744073709551617x1")},
      {"18446744073709568000x1", tooLarge("18446744073709568000x1")},
      {"36893488147419103233x1", tooLarge("36893488147419103233x1")},
      {"1x18446744073709551617", tooLarge("1x18446744073709551617")},
      {"=18446744073709551617x18446744073709551617+0+0",
       tooLarge("=18446744073709551617x18446744073709551617+0+0")},
  };
}

TEST(GlutOptions, AGeometryIsReadAsXReadsItAndOneGlutCannotMakeIsAUsageError) {
  for (const GeometryCase& c : geometryCases()) {
    SCOPED_TRACE("-geometry '" + c.value + "'");
    const Parsed p = parse({"-geometry", c.value});
    EXPECT_EQ(p.action,
              c.error.empty() ? CommandLine::Action::kRun : CommandLine::Action::kUsageError);
    EXPECT_EQ(p.error, c.error);
  }
  // Every -geometry is checked, not only the last that GLUT goes by; --help still decides.
  EXPECT_EQ(parse({"-geometry", "0x0", "-geometry", "300x200"}).error, noPixels("0x0"));
  EXPECT_EQ(parse({"-geometry", "garbage", "--help"}).action, CommandLine::Action::kHelp);
}

struct ScreenCase {
  std::string geometry;  // or empty for none
  bool fits;
};

TEST(GlutOptions, AWindowLargerThanTheScreenIsAUsageErrorOnceTheScreenIsKnown) {
  const ScreenCase cases[] = {
      {"", true},
      {"1280x1024", true},
      {"1281x1024", false},
      {"1280x1025", false},
      // A place off the screen is the window manager's business.
      {"+5000+5000", true},
      {"1281", false},
      {"x1025", false},
      {"16384x16384", false},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE("-geometry '" + c.geometry + "'");
    apptest::Argv argv(c.geometry.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{"-geometry", c.geometry});
    CommandLine line(argv.argc(), argv.argv());
    ASSERT_EQ(line.action(), CommandLine::Action::kRun);
    EXPECT_EQ(line.fitsScreen(1280, 1024), c.fits);
    if (c.fits) {
      EXPECT_EQ(line.action(), CommandLine::Action::kRun);
      EXPECT_EQ(line.error(), "");
    } else {
      EXPECT_EQ(line.action(), CommandLine::Action::kUsageError);
      EXPECT_EQ(line.error(),
                "option '-geometry' asks for more than the screen's 1280 x 1024 "
                "pixels: '" +
                    c.geometry + "'");
    }
  }
}

// The program run with these arguments in the build folder, with no X display to reach.
Result runWithoutDisplay(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {HOVERDRIFT_PROGRAM};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return runprog::run(args, "", {}, {"DISPLAY", "WAYLAND_DISPLAY"}, 60);
}

TEST(GlutOptionsProgram, AGeometryGlutCannotMakeEndsTheProgramWithStatus2WithoutADisplay) {
  for (const GeometryCase& c : geometryCases()) {
    if (c.error.empty()) {
      continue;
    }
    SCOPED_TRACE("-geometry '" + c.value + "'");
    const Result r = runWithoutDisplay({"-geometry", c.value});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "hoverdrift: " + c.error + "\n" + kUsage);
    EXPECT_EQ(r.out, "");
  }
}

TEST(GlutOptionsProgram, ADisplayThatCannotBeOpenedSaysSoInFreeglutsOneLine) {
  const std::string line = std::string("freeglut (") + HOVERDRIFT_PROGRAM +
                           "): failed to open display '" + kNoSuchDisplay + "'\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-display", kNoSuchDisplay},
        std::vector<std::string>{"-display", kNoSuchDisplay, "-geometry", "320x240+30+40"},
        std::vector<std::string>{"-geometry", "2000x2000", "-display", kNoSuchDisplay}}) {
    SCOPED_TRACE(args.back());
    const Result r = runWithoutDisplay(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, line);
  }
  // A geometry that is wrong whatever the display is refused first.
  const Result r = runWithoutDisplay({"-display", kNoSuchDisplay, "-geometry", "0x0"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "hoverdrift: " + noPixels("0x0") + "\n" + kUsage);
}

// On an X server of the test's own, with its one 1280 x 1024 screen.
TEST(GlutOptionsProgram, AWindowLargerThanTheScreenIsRefusedAndOneAsLargeOpens) {
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  const std::vector<std::string> env = xprog::environmentWith({"DISPLAY=" + x.name()});
  for (const char* geometry : {"1281x600", "600x1025", "16384x16384"}) {
    SCOPED_TRACE(geometry);
    const Result r = runprog::run({HOVERDRIFT_PROGRAM, "-geometry", geometry}, "",
                                  {"DISPLAY=" + x.name()}, {}, 60);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("hoverdrift: option '-geometry' asks for more than the screen's "
                                 "1280 x 1024 pixels: '") +
                         geometry + "'\n" + kUsage);
    EXPECT_EQ(xprog::findWindowByTitle(x.display(), xprog::kProgramTitle), 0u);
  }
  // The whole screen is not too large.
  xprog::Child program;
  ASSERT_TRUE(program.start({HOVERDRIFT_PROGRAM, "-geometry", "1280x1024+0+0"}, env, ""));
  Window w = 0;
  ASSERT_TRUE(xprog::waitFor(
      [&] {
        w = xprog::findWindowByTitle(x.display(), xprog::kProgramTitle);
        return w != 0 || program.exited();
      },
      std::chrono::seconds(60)))
      << "no window titled \"" << xprog::kProgramTitle << "\"";
  ASSERT_NE(w, 0u) << "the program " << xprog::describe(program.status());
  XWindowAttributes a;
  ASSERT_NE(XGetWindowAttributes(x.display(), w, &a), 0);
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 1024);
}

}  // namespace
