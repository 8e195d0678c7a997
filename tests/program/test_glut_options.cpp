// GLUT's -geometry checked before GLUT sees it: read as X reads it, a value that is no geometry,
// a side of 0 or less or of more than 16384 pixels, or a place farther than that from the screen's
// edge is a wrong command line, said in a line and ended with status 2 before any display is
// needed; once GLUT has opened the display, a window larger than the screen is refused the same
// way. A geometry that leaves a side out opens a window of the default side there, at the place
// it asks for, as X reads it: a table of the forms X takes, and thousands of random and mutated
// strings, all held to the program's own check and a sample of them to the real program's window
// on an X server of the test's own. A -display that cannot be opened keeps freeglut's one line.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <thread>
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

std::string farOut(const std::string& value) {
  return "option '-geometry' places the window more than 16384 pixels from the screen's edge: '" +
         value + "'";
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
      // X reads a height with a sign: a minus one is no side.
      {"x-5", "option '-geometry' asks for a side of less than one pixel: 'x-5'"},
      {"1x1+16385+0", farOut("1x1+16385+0")},
      {"+0-16385", farOut("+0-16385")},
      {"+99999999999+0", farOut("+99999999999+0")},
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
  // Every -geometry is checked, not only the last that GLUT goes by; it wins over --help.
  EXPECT_EQ(parse({"-geometry", "0x0", "-geometry", "300x200"}).error, noPixels("0x0"));
  EXPECT_EQ(parse({"-geometry", "garbage", "--help"}).action, CommandLine::Action::kUsageError);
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

// --- Where the window opens -------------------------------------------------------------------

using xprog::Geometry;
using xprog::kScreenHeight;
using xprog::kScreenWidth;

// The window a geometry opens on PrivateX's 1280 x 1024 screen, where the default 600 x 600 at
// (100, 100) fits: each side it leaves out is 600, each part of the place it leaves out 100, and a
// place counted from the right or bottom edge (X's XNegative, YNegative) puts the window's far
// side that far from it.
Geometry expectedWindow(const std::string& value) {
  int x = 0, y = 0;
  unsigned int width = 0, height = 0;
  const int mask = XParseGeometry(value.c_str(), &x, &y, &width, &height);
  Geometry g;
  g.width = (mask & WidthValue) != 0 ? static_cast<int>(width) : xprog::kProgramWindowSize;
  g.height = (mask & HeightValue) != 0 ? static_cast<int>(height) : xprog::kProgramWindowSize;
  g.x = (mask & XValue) == 0      ? xprog::kProgramWindowPlace
        : (mask & XNegative) != 0 ? kScreenWidth - g.width + x
                                  : x;
  g.y = (mask & YValue) == 0      ? xprog::kProgramWindowPlace
        : (mask & YNegative) != 0 ? kScreenHeight - g.height + y
                                  : y;
  return g;
}

// The real program with -geometry `value` on `x`'s server: its window's geometry once it has
// shown it and drawn a while, or the status it ended with and its standard error.
struct Opened {
  bool window = false;
  Geometry geometry;
  int status = 0;  // when it ended
  std::string err;
};

Opened openWith(const xprog::PrivateX& x, const std::string& value) {
  Opened opened;
  const std::string errPath = testgl::outputDir() + "/glut_options_geometry.stderr.txt";
  xprog::Child program;
  // No sound device: nothing but the window is wanted of the program.
  if (!program.start(
          {HOVERDRIFT_PROGRAM, "-geometry", value},
          xprog::environmentWith({"DISPLAY=" + x.name(), "ALSOFT_DRIVERS=null",
                                  "ASAN_OPTIONS=" + xprog::asanOptionsWithoutLeakCheck()}),
          runprog::buildDir(), -1, errPath)) {
    opened.err = "cannot start the program";
    return opened;
  }
  const Window w = xprog::waitForProgramWindow(x.display(), program, std::chrono::seconds(60));
  if (w != 0) {
    // Mapped, and a few frames drawn: a window of sides GLUT never set crashed in the rasteriser
    // as its first frames were swapped.
    xprog::waitFor(
        [&] {
          XWindowAttributes a;
          return XGetWindowAttributes(x.display(), w, &a) != 0 && a.map_state == IsViewable;
        },
        std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    opened.geometry = xprog::geometryOf(x.display(), w);
    opened.window = !program.exited();
  }
  if (!opened.window) {
    xprog::waitFor([&] { return program.exited(); }, std::chrono::seconds(30));
    opened.status = program.status();
  }
  program.kill();
  opened.err = runprog::readFile(errPath);
  return opened;
}

struct FormCase {
  const char* value;
  Geometry window;  // x, y, width, height
};

// The forms X takes, and the window each opens.
const FormCase kForms[] = {
    {"320x240+30+40", {30, 40, 320, 240}},  {"600x600", {100, 100, 600, 600}},
    {"=300x200", {100, 100, 300, 200}},     {"+50+50", {50, 50, 600, 600}},
    {"=+50+50", {50, 50, 600, 600}},        {"-0-0", {680, 424, 600, 600}},
    {"=-0+0", {680, 0, 600, 600}},          {"x300", {100, 100, 600, 300}},
    {"x+300", {100, 100, 600, 300}},        {"300", {100, 100, 300, 600}},
    {"300x200-10+20", {970, 20, 300, 200}}, {"300x200+10-20", {10, 804, 300, 200}},
    {"+-50+0", {-50, 0, 600, 600}},         {"--50+0", {730, 0, 600, 600}},
    {"-+50-+5", {630, 419, 600, 600}},      {"12x12+5", {5, 100, 12, 12}},
    {"300x200++5", {5, 100, 300, 200}},     {"+-+-", {0, 0, 600, 600}},
    {"1280x1024+0+0", {0, 0, 1280, 1024}},
};

TEST(GlutOptionsProgram, EachFormXTakesOpensTheWindowItAsksFor) {
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(std::string("-geometry '") + c.value + "'");
    EXPECT_EQ(expectedWindow(c.value), c.window) << "the table and X's reading differ";
    const Opened opened = openWith(x, c.value);
    ASSERT_TRUE(opened.window) << "the program " << xprog::describe(opened.status) << ": "
                               << opened.err;
    EXPECT_EQ(opened.geometry, c.window);
  }
}

// On a screen too small for the default, a side left out is the side of the default window that
// fits there (the largest square with room for a title bar and a frame: 432 pixels here).
TEST(GlutOptionsProgram, ASideLeftOutOnASmallScreenIsTheSideThatFitsIt) {
  xprog::PrivateX x;
  ASSERT_EQ(x.start(640, 480), "");
  const FormCase cases[] = {
      {"+10+10", {10, 10, 432, 432}}, {"x200", {104, 8, 432, 200}}, {"-0-0", {208, 48, 432, 432}}};
  for (const FormCase& c : cases) {
    SCOPED_TRACE(std::string("-geometry '") + c.value + "'");
    const Opened opened = openWith(x, c.value);
    ASSERT_TRUE(opened.window) << "the program " << xprog::describe(opened.status) << ": "
                               << opened.err;
    EXPECT_EQ(opened.geometry, c.window);
  }
}

// Strings of the characters a geometry is made of, random and mutated from the forms above, from
// a fixed seed: the same every run.
class GeometryStrings {
 public:
  std::vector<std::string> make(int count) {
    std::vector<std::string> strings;
    while (static_cast<int>(strings.size()) < count) {
      strings.push_back(next() % 3 == 0 ? randomString() : mutated());
    }
    return strings;
  }

 private:
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  char character() {
    static const char kCharacters[] = "0123456789+-xX= ";
    return kCharacters[next() % (sizeof kCharacters - 1)];
  }
  // A run of one character, as long as a number could be written, or longer.
  std::string run() { return std::string(1 + next() % 24, character()); }
  std::string randomString() {
    std::string s;
    const int pieces = static_cast<int>(next() % 7);
    for (int i = 0; i < pieces; i++) {
      s += next() % 4 == 0 ? run() : std::string(1 + next() % 5, '\0');
      for (char& c : s) {
        if (c == '\0') {
          c = character();
        }
      }
    }
    return s;
  }
  std::string mutated() {
    std::string s = kForms[next() % (sizeof kForms / sizeof kForms[0])].value;
    const int edits = 1 + static_cast<int>(next() % 3);
    for (int i = 0; i < edits; i++) {
      const std::size_t at = s.empty() ? 0 : next() % (s.size() + 1);
      switch (next() % 4) {
        case 0:  // a character in
          s.insert(at, 1, character());
          break;
        case 1:  // one out
          if (at < s.size()) {
            s.erase(at, 1);
          }
          break;
        case 2:  // one changed
          if (at < s.size()) {
            s[at] = character();
          }
          break;
        default:  // a long run in
          s.insert(at, run());
          break;
      }
    }
    return s;
  }

  std::uint32_t state_ = 0x9e3779b9u;
};

constexpr int kStringsTried = 4000;
constexpr int kWindowsOpened = 30;
constexpr int kRefusalsRun = 6;

// What the program's own check makes of `value`, held to the rule: a usage error whose one line
// names the option and the value, or a geometry GLUT gets with both sides, each from 1 to 16384
// pixels, and the place as X reads the value.
::testing::AssertionResult checkedAsXReadsIt(const std::string& value, bool* accepted) {
  apptest::Argv argv({"-geometry", value});
  CommandLine line(argv.argc(), argv.argv());
  int x = 0, y = 0;
  unsigned int width = 0, height = 0;
  const int mask = XParseGeometry(value.c_str(), &x, &y, &width, &height);
  *accepted = line.action() == CommandLine::Action::kRun;
  if (!*accepted) {
    if (line.action() != CommandLine::Action::kUsageError) {
      return ::testing::AssertionFailure() << "neither taken nor refused";
    }
    if (line.error().rfind("option '-geometry' ", 0) != 0 ||
        line.error().find("'" + value + "'") == std::string::npos ||
        line.error().find('\n') != std::string::npos) {
      return ::testing::AssertionFailure() << "refused with \"" << line.error() << "\"";
    }
    if (mask == NoValue && line.error() != noGeometry(value)) {
      return ::testing::AssertionFailure() << "no geometry to X, refused with " << line.error();
    }
    return ::testing::AssertionSuccess();
  }
  if (mask == NoValue) {
    return ::testing::AssertionFailure() << "taken, though X reads no geometry in it";
  }
  line.completeGeometry(argv.argv(), xprog::kProgramWindowSize, xprog::kProgramWindowSize);
  const std::string handed = argv.argv()[2];
  int hx = 0, hy = 0;
  unsigned int hw = 0, hh = 0;
  const int handedMask = XParseGeometry(handed.c_str(), &hx, &hy, &hw, &hh);
  if ((handedMask & (WidthValue | HeightValue)) != (WidthValue | HeightValue) || hw < 1 ||
      hw > kLargestWindowSide || hh < 1 || hh > kLargestWindowSide) {
    return ::testing::AssertionFailure() << "GLUT is handed '" << handed << "'";
  }
  const int place = XValue | YValue | XNegative | YNegative;
  if ((handedMask & place) != (mask & place) || ((mask & XValue) != 0 && hx != x) ||
      ((mask & YValue) != 0 && hy != y) || ((mask & WidthValue) != 0 && hw != width) ||
      ((mask & HeightValue) != 0 && hh != height)) {
    return ::testing::AssertionFailure() << "GLUT is handed '" << handed << "', which X reads "
                                         << "otherwise";
  }
  return ::testing::AssertionSuccess();
}

TEST(GlutOptionsProgram, RandomAndMutatedGeometriesGiveAUsageErrorOrAWindowTheScreenHolds) {
  const std::vector<std::string> strings = GeometryStrings().make(kStringsTried);
  std::vector<std::string> accepted, refused;
  for (const std::string& value : strings) {
    bool taken = false;
    EXPECT_TRUE(checkedAsXReadsIt(value, &taken)) << "-geometry '" << value << "'";
    (taken ? accepted : refused).push_back(value);
  }
  std::cout << strings.size() << " strings tried: " << accepted.size() << " taken, "
            << refused.size() << " refused\n";
  ASSERT_GE(accepted.size(), static_cast<std::size_t>(kWindowsOpened));
  ASSERT_GE(refused.size(), static_cast<std::size_t>(kRefusalsRun));

  // A sample through the real program: spread over the list, the same every run.
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  for (int i = 0; i < kWindowsOpened + kRefusalsRun; i++) {
    const bool window = i < kWindowsOpened;
    const std::vector<std::string>& from = window ? accepted : refused;
    const int count = window ? kWindowsOpened : kRefusalsRun;
    const std::string& value = from[(window ? i : i - kWindowsOpened) * from.size() / count];
    SCOPED_TRACE("-geometry '" + value + "'");
    const Opened opened = openWith(x, value);
    const Geometry wanted = expectedWindow(value);
    if (opened.window) {
      EXPECT_TRUE(window) << "a refused geometry opened a window";
      EXPECT_EQ(opened.geometry, wanted);
      EXPECT_LE(opened.geometry.width, kScreenWidth);
      EXPECT_LE(opened.geometry.height, kScreenHeight);
    } else {
      // Refused, here or once the screen is known: one line naming the option, then the usage.
      EXPECT_TRUE(WIFEXITED(opened.status) && WEXITSTATUS(opened.status) == 2)
          << xprog::describe(opened.status) << ": " << opened.err;
      EXPECT_EQ(opened.err.rfind("hoverdrift: option '-geometry' ", 0), 0u) << opened.err;
      EXPECT_NE(opened.err.find("'" + value + "'\n" + kUsage), std::string::npos) << opened.err;
      if (window) {
        EXPECT_TRUE(wanted.width > kScreenWidth || wanted.height > kScreenHeight)
            << "a geometry the check took, of a window the screen holds, was refused";
      }
    }
  }
}

}  // namespace
