// The test rounds of tools/test.sh and tools/soak.sh (tools/rounds.sh), run on small CMake
// projects of the test's own: a round runs each test once and fails when one fails, even a test
// that would pass on a second run, and when it finds no test at all; the soak's table counts the
// failed runs of each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRoundLimit = 120;  // seconds

// A test that fails on its first run in a build folder and passes on every later one.
const char* const kFailsOnce =
    "add_test(NAME fails_once COMMAND sh -c \"if [ -e ran ]; then exit 0; fi; touch ran; exit "
    "1\")\n";
// A test that fails on every odd run: the first, the third...
const char* const kFailsEveryOther =
    "add_test(NAME every_other COMMAND sh -c \"n=$(cat runs 2>/dev/null || echo 0); "
    "n=$((n + 1)); echo $n > runs; [ $((n % 2)) -eq 0 ]\")\n";
const char* const kPasses = "add_test(NAME passes COMMAND true)\n";

std::string sourceDir() {
  const char* dir = std::getenv("HOVERDRIFT_SOURCE_DIR");
  return dir != nullptr ? dir : "";
}

// A configured project whose only tests are `tests`; answers its build folder.
std::string project(const std::string& name, const std::string& tests) {
  const std::string dir = runprog::freshFolder("rounds-" + name);
  runprog::writeFile(dir + "/CMakeLists.txt", "cmake_minimum_required(VERSION 3.18)\nproject(" +
                                                  name + " NONE)\nenable_testing()\n" + tests);
  const runprog::Result r = runprog::run({"/usr/bin/env", "cmake", "-S", dir, "-B", dir + "/build"},
                                         "", {}, {}, kRoundLimit);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return dir + "/build";
}

// Runs `commands` in bash with tools/rounds.sh sourced, in the project's source folder.
runprog::Result withRounds(const std::string& commands, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/bin/bash", "-c", ". tools/rounds.sh && " + commands, "rounds"};
  argv.insert(argv.end(), args.begin(), args.end());
  return runprog::run(argv, sourceDir(), {}, {}, kRoundLimit);
}

TEST(Rounds, ARoundRunsEachTestOnceAndFailsOnAnyFailureOrNoTest) {
  ASSERT_NE(sourceDir(), "") << "HOVERDRIFT_SOURCE_DIR is not set";
  struct Case {
    const char* name;
    const char* tests;
    bool passes;
    const char* says;  // in ctest's output
  };
  const Case cases[] = {
      {"none", "", false, "No tests were found"},
      {"fails_once", kFailsOnce, false, "fails_once (Failed)"},
      {"all_pass", kPasses, true, "100% tests passed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string build = project(c.name, c.tests);
    const runprog::Result r = withRounds("run_round \"$1\"", {build});
    EXPECT_EQ(r.status == 0, c.passes) << r.out << r.err;
    EXPECT_TRUE(runprog::contains(r.out + r.err, c.says));
  }
}

TEST(Rounds, TheSoaksTableCountsTheFailedRunsOfEachTest) {
  ASSERT_NE(sourceDir(), "") << "HOVERDRIFT_SOURCE_DIR is not set";
  const std::string build = project("soak", std::string(kPasses) + kFailsEveryOther);
  const std::string out = runprog::freshFolder("rounds-soak-out");
  const runprog::Result r = withRounds(
      "for r in 1 2 3; do run_round \"$1\" --output-junit \"$2/round-$r-build.xml\" >/dev/null "
      "2>&1 || true; done; soak_table \"$2\" 3 build",
      {build, out});
  EXPECT_NE(r.status, 0) << "two failed runs, yet the table passed:\n" << r.out << r.err;
  const std::vector<std::string> lines = runprog::lines(r.out);
  auto row = [&](const std::string& test) {
    for (const std::string& line : lines) {
      if (line.rfind(test + " ", 0) == 0) {
        return line;
      }
    }
    return std::string("(no row for " + test + ")");
  };
  EXPECT_TRUE(runprog::contains(row("every_other"), "2 of 3")) << r.out;
  EXPECT_TRUE(runprog::contains(row("passes"), "0 of 3")) << r.out;
  EXPECT_TRUE(runprog::contains(r.out, "Failed first runs in all: 2"));
}

// tools/soak.sh itself, for one round, on a project of the test's own laid out as the repository
// is (its scripts in tools/ beside its CMakeLists.txt): the line of a failed round names the tests
// that failed, not those ctest lists before them as skipped.
TEST(Rounds, TheSoaksLineForAFailedRoundNamesTheFailedTestsAlone) {
  ASSERT_NE(sourceDir(), "") << "HOVERDRIFT_SOURCE_DIR is not set";
  const std::string dir = runprog::freshFolder("rounds-soak-script");
  fs::create_directories(dir + "/tools");
  for (const char* script : {"soak.sh", "rounds.sh", "deps.sh"}) {
    fs::copy_file(sourceDir() + "/tools/" + script, dir + "/tools/" + script);
  }
  runprog::writeFile(dir + "/CMakeLists.txt",
                     std::string("cmake_minimum_required(VERSION 3.18)\nproject(soaked NONE)\n"
                                 "enable_testing()\n") +
                         kPasses +
                         "add_test(NAME is_skipped COMMAND sh -c \"exit 77\")\n"
                         "set_tests_properties(is_skipped PROPERTIES SKIP_RETURN_CODE 77)\n"
                         "add_test(NAME fails_always COMMAND false)\n");
  const runprog::Result r =
      runprog::run({"/bin/bash", "tools/soak.sh", "1"}, dir, {"HOVERDRIFT_SKIP_SANITIZE=1"},
                   {"HOVERDRIFT_TSAN", "HOVERDRIFT_SOAK_LOAD"}, kRoundLimit);
  EXPECT_NE(r.status, 0) << "a test failed, yet the soak passed:\n" << r.out << r.err;
  std::string line = "(no line for the round of build)";
  for (const std::string& l : runprog::lines(r.out)) {
    if (runprog::contains(l, "build: ")) {
      line = l;
    }
  }
  EXPECT_EQ(line, "   build: FAILED: fails_always (see build-soak/round-1-build.log)")
      << r.out << r.err;
  EXPECT_TRUE(runprog::contains(runprog::readFile(dir + "/build-soak/round-1-build.log"),
                                "is_skipped (Skipped)"))
      << "ctest did not list the skipped test: the case shows nothing";
}

}  // namespace
