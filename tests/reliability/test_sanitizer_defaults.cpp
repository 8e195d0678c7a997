// The sanitizer runtime's defaults (cmake/sanitizer_defaults.cpp) in a sanitizer build: every
// executable of the build carries them, the runtime reads them, and with them LeakSanitizer
// still reports a leak beside a dynamic TLS block at the place that crashed its tracer without
// them. Built only in a build with AddressSanitizer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

namespace fs = std::filesystem;

#if !defined(__SANITIZE_ADDRESS__)
#error "test_sanitizer_defaults belongs to a build with HOVERDRIFT_SANITIZE"
#endif

constexpr auto kFixtureLimit = std::chrono::seconds(60);

// An unset variable becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string buildDir() {
  const char* dir = std::getenv("HOVERDRIFT_BINARY_DIR");
  return dir != nullptr ? dir : "";
}

// stat follows symbolic links, so a link to a program counts as that program. A shared library can
// be an ELF file with the execute bit too, hence the test on its extension.
bool isElfExecutable(const fs::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IXUSR) == 0 ||
      path.extension() == ".so") {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, sizeof magic);
  // A file shorter than four bytes leaves the stream failed, so it is turned down before its bytes
  // are compared.
  return in && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

// What the runtime says its flag `name` is set to, from the flag list ASAN_OPTIONS=help=1 prints.
std::string currentValue(const std::string& help, const std::string& name) {
  // The tab and newline around the name make it match a whole entry, not a longer flag name that
  // contains it.
  const std::size_t flag = help.find("\t" + name + "\n");
  if (flag == std::string::npos) {
    return "(not listed)";
  }
  const std::string marker = "(Current Value: ";
  const std::size_t value = help.find(marker, flag);
  // When the marker was not found, this search starts at npos and finds nothing either, so one
  // check below covers both.
  const std::size_t end = help.find(')', value);
  if (value == std::string::npos || end == std::string::npos) {
    return "(no value)";
  }
  // For "(Current Value: false)" the marker is 16 characters and the bracket lies 21 past its
  // start, which leaves the 5 of "false".
  return help.substr(value + marker.size(), end - value - marker.size());
}

TEST(SanitizerDefaults, EveryExecutableOfTheBuildCarriesThem) {
  ASSERT_NE(buildDir(), "") << "HOVERDRIFT_BINARY_DIR is not set";
  // Every executable the build defines, as its configuration lists them.
  const std::string listPath = buildDir() + "/sanitized_executables.txt";
  std::ifstream list(listPath);
  ASSERT_TRUE(list) << "no list of the build's executables: " << listPath;
  std::vector<std::string> checked;
  for (std::string line; std::getline(list, line);) {
    if (line.empty()) {
      continue;
    }
    const fs::path path(line);
    if (!isElfExecutable(path)) {
      // A missing program is recorded as a failure and the loop goes on, so one run names them
      // all.
      ADD_FAILURE() << path << " is not built";
      continue;
    }
    // --defined-only drops symbols the program merely refers to; T marks a global definition in
    // the code section, where a weak one would show as W.
    const std::string symbols =
        runprog::run({"/usr/bin/nm", "-D", "--defined-only", path.string()}).out;
    EXPECT_TRUE(runprog::contains(symbols, " T __asan_default_options\n"))
        << path << " does not carry the sanitizer defaults";
    checked.push_back(path.filename().string());
  }
  // Guards against a list that is empty or cut short, with which the loop above would pass having
  // checked little.
  for (const char* expected : {"hoverdrift", "test_sanitizer_defaults", "leak_check_fixture",
                               "make_textures", "test_first_frame"}) {
    EXPECT_NE(std::find(checked.begin(), checked.end(), expected), checked.end())
        << expected << " was not among the executables looked at";
  }
}

TEST(SanitizerDefaults, TheProgramAndTheTestsRunWithThem) {
  // The link is resolved here because /proc/self means whichever process reads it. Listing the
  // tests runs none of them, so this test does not start itself again.
  const std::vector<std::vector<std::string>> runs = {
      {buildDir() + "/hoverdrift", "--version"},
      {fs::read_symlink("/proc/self/exe").string(), "--gtest_list_tests"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[0]);
    // The variable sets help alone, so the values printed for the two flags below are not ones
    // this test passed in.
    const runprog::Result r = runprog::run(args, "", {"ASAN_OPTIONS=help=1"});
    EXPECT_EQ(currentValue(r.err, "intercept_tls_get_addr"), "false");
    EXPECT_EQ(currentValue(r.err, "handle_abort"), "1");
  }
}

TEST(SanitizerDefaults, APlantedLeakIsReportedBesideATlsBlockAtAPageStart) {
  const std::string err = testgl::outputDir() + "/leak_check_fixture_stderr.txt";
  xprog::Child fixture;
  ASSERT_TRUE(fixture.start({LEAK_CHECK_FIXTURE, LEAK_CHECK_TLS_MODULE},
                            xprog::environmentWith({"ASAN_OPTIONS=detect_leaks=1"}), "", -1, err));
  // The leak check runs as the process exits, so the report is read only after that.
  ASSERT_TRUE(xprog::waitFor([&] { return fixture.exited(); }, kFixtureLimit))
      << "the fixture did not end within " << kFixtureLimit.count() << " s";
  const std::string report = runprog::readFile(err);
  // Without this placement, a report free of tracer errors would prove nothing.
  ASSERT_TRUE(runprog::contains(report, "the TLS block starts 16 bytes past a page"))
      << "the fixture did not place the block where the runtime misreads it";
  EXPECT_FALSE(runprog::contains(report, "Tracer caught")) << report;
  EXPECT_FALSE(runprog::contains(report, "LeakSanitizer has encountered a fatal error")) << report;
  EXPECT_TRUE(runprog::contains(report, "Direct leak of 77 byte(s)"));
  // WEXITSTATUS has meaning only after a normal exit, so death by a signal fails here as well.
  EXPECT_TRUE(WIFEXITED(fixture.status()) && WEXITSTATUS(fixture.status()) != 0)
      << "a leak was found, yet the fixture " << xprog::describe(fixture.status());
}

}  // namespace
