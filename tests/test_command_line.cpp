// The program's command line: which arguments it takes out of argv and which it leaves there for
// glutInit, and the real program's --help, --version and usage errors, run without an X display,
// as over ssh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CCommandLine.h"
#include "app/controls.h"
#include "support/RunProgram.h"

namespace {

using runprog::lines;
using runprog::Result;
using runprog::run;

// Compared byte for byte, as the start of the --help output and as everything after the error line
// on standard error. A change to the program's usage text, down to its spacing or last newline,
// has to be repeated here.
const char* const kUsage =
    "Usage: hoverdrift [--textures DIR] [--fullscreen] [GLUT options]\n"
    "       hoverdrift --help | --version\n";

// The program run with these arguments in the build folder, with no X display to reach.
Result runWithoutDisplay(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {HOVERDRIFT_PROGRAM};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return run(args, "", {}, {"DISPLAY", "WAYLAND_DISPLAY"}, 60);
}

// One parse made inside the test process. The kept, textures and fullScreen fields are compared
// only when action is kRun; in the other rows they are just fillers.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;  // after argv[0]
  CommandLine::Action action;
  std::vector<std::string> kept;  // what glutInit is handed after argv[0]
  const char* textures;           // or null
  bool fullScreen;
};

TEST(CommandLine, TakesItsOwnOptionsOutAndLeavesGlutsInTheirOrder) {
  using A = CommandLine::Action;
  // In the "mixed" row argc goes in as 9 and must come back as 6: the program's name and the five
  // arguments in kept. "--textures", "/t" and "--fullscreen" are gone, and the rest have closed up
  // in their old order.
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
      {"help anywhere", {"--bogus", "--help", "--version"}, A::kHelp, {}, nullptr, false},
      {"version first", {"--version", "--help"}, A::kVersion, {}, nullptr, false},
      {"unknown", {"--fly"}, A::kUsageError, {}, nullptr, false},
      {"missing folder", {"--textures"}, A::kUsageError, {}, nullptr, false},
      {"missing GLUT value", {"-geometry"}, A::kUsageError, {}, nullptr, false},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> storage = {"hoverdrift"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) {
      // These pointers lead into storage's own strings, so storage must be complete before this
      // loop: a later insertion could move the strings and leave argv dangling.
      argv.push_back(&s[0]);
    }
    argv.push_back(nullptr);
    // Counted from storage, not from argv, whose size now includes the closing null.
    int argc = static_cast<int>(storage.size());
    // The constructor gets argc by address and shortens it along with argv, so the checks below
    // read both as they stand after the parse.
    const CommandLine line(&argc, argv.data());
    EXPECT_EQ(line.action(), c.action);
    // What is left in argv matters only when the program goes on to run, so the other actions end
    // their check here.
    if (c.action != A::kRun) {
      continue;
    }
    std::vector<std::string> kept;
    for (int i = 1; i < argc; i++) {
      kept.emplace_back(argv[i]);
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(std::string(argv[0]), "hoverdrift");
    EXPECT_EQ(argv[argc], nullptr) << "glutInit reads argv up to argc; argv[argc] stays null";
    // Null is tested apart from text because building a std::string from a null pointer is
    // undefined. For the same reason the other branch asserts before it compares.
    if (c.textures == nullptr) {
      EXPECT_EQ(line.textures(), nullptr);
    } else {
      ASSERT_NE(line.textures(), nullptr);
      EXPECT_EQ(std::string(line.textures()), c.textures);
    }
    EXPECT_EQ(line.fullScreen(), c.fullScreen);
  }
}

TEST(CommandLineProgram, HelpShowsTheUsageTheOptionsAndTheControlsWithoutADisplay) {
  const Result r = runWithoutDisplay({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.compare(0, std::string(kUsage).size(), kUsage), 0) << r.out;
  for (const char* option : {"--textures DIR", "--fullscreen", "--help", "--version", "-display",
                             "-geometry", "-sync"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
  // Every control of the table the help panel shows, on a line of its own: the key, then its
  // effect.
  const std::vector<std::string> outLines = lines(r.out);
  for (int i = 0; i < kControlCount; i++) {
    const std::string input = kControls[i].input;
    const std::string effect = kControls[i].effect;
    bool listed = false;
    for (const std::string& l : outLines) {
      // The line must end with the effect, and the key must end before the effect starts. For key
      // "h" and effect "show help", "  h   show help" passes, since 2 + 1 <= 15 - 9; "  show help"
      // fails, since its first h lies inside the effect: 3 + 1 > 11 - 9. The length test comes
      // first because the unsigned subtraction would wrap on a shorter line.
      const std::size_t at = l.find(input);
      listed = listed || (at != std::string::npos && l.size() >= effect.size() &&
                          l.compare(l.size() - effect.size(), effect.size(), effect) == 0 &&
                          at + input.size() <= l.size() - effect.size());
    }
    EXPECT_TRUE(listed) << "no line \"" << input << " ... " << effect << "\"";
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
  // --help or --version anywhere decides, before anything else is looked at.
  EXPECT_EQ(runWithoutDisplay({"--fullscreen", "--version", "--textures"}).out, r.out);
}

struct UsageErrorCase {
  std::vector<std::string> args;
  const char* error;  // the first line, after "hoverdrift: "
};

TEST(CommandLineProgram, AWrongCommandLinePrintsTheUsageToStandardErrorWithStatus2) {
  // An empty folder name counts as a missing one, in both spellings, and a valid option ahead of
  // the mistake does not hide it.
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
  };
  for (const UsageErrorCase& c : cases) {
    SCOPED_TRACE(c.error);
    const Result r = runWithoutDisplay(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The whole stream is compared, so a second error or a stray warning fails the row. For
    // "--fly" it is "hoverdrift: unknown option '--fly'", a newline, then the usage.
    EXPECT_EQ(r.err, std::string("hoverdrift: ") + c.error + "\n" + kUsage);
  }
}

}  // namespace
