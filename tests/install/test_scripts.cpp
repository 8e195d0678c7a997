// The scripts' build folder, shared by tools/run.sh (the program alone) and tools/test.sh (the
// tests too): in a scratch copy of the project, either one's configuration after the other's
// still gives what the second needs, because each names its options instead of taking what
// CMake's cache kept. HOVERDRIFT_CONFIGURE_ONLY=1 stops each script once it has configured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Configuring runs tools/deps.sh's package check and CMake; building the program alone on two
// processors is the longest step.
constexpr int kConfigureLimit = 300;  // seconds
constexpr int kBuildLimit = 1200;     // seconds
constexpr int kBuildJobs = 2;

// The project as a newcomer clones it: everything but the build folders, the tests' output and
// the repository itself.
std::string scratchCopy(const std::string& name) {
  const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
  if (source == nullptr) {
    return "";
  }
  const std::string copy = runprog::freshFolder(name);
  for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
    const std::string leaf = entry.path().filename().string();
    if (leaf.rfind("build", 0) == 0 || leaf == ".git" || leaf == "test-output") {
      continue;
    }
    fs::copy(entry.path(), fs::path(copy) / leaf,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  return copy;
}

runprog::Result configureWith(const std::string& project, const std::string& script) {
  return runprog::run({"/bin/bash", "tools/" + script}, project, {"HOVERDRIFT_CONFIGURE_ONLY=1"},
                      {}, kConfigureLimit);
}

// The tests `ctest -N` lists in the build folder.
int testsListed(const std::string& project) {
  const runprog::Result list =
      runprog::run({"/usr/bin/env", "ctest", "--test-dir", "build", "-N"}, project);
  std::smatch m;
  const std::regex total("Total Tests: ([0-9]+)");
  return std::regex_search(list.out, m, total) ? std::stoi(m[1]) : -1;
}

struct OrderCase {
  const char* name;
  const char* first;
  const char* second;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class Scripts : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Scripts, TheSecondScriptsConfigurationGivesWhatItNeeds) {
  const OrderCase c = GetParam();
  const std::string project = scratchCopy(std::string("scripts-") + c.name);
  ASSERT_NE(project, "") << "HOVERDRIFT_SOURCE_DIR is not set";
  for (const char* script : {c.first, c.second}) {
    const runprog::Result r = configureWith(project, script);
    ASSERT_EQ(r.status, 0) << script << ": " << r.out << r.err;
  }
  if (std::string(c.second) == "test.sh") {
    EXPECT_GT(testsListed(project), 0) << "test.sh's round would find no tests";
  } else {
    const runprog::Result build =
        runprog::run({"/usr/bin/env", "cmake", "--build", "build", "--target", "hoverdrift", "-j",
                      std::to_string(kBuildJobs)},
                     project, {}, {}, kBuildLimit);
    EXPECT_EQ(build.status, 0) << build.out << build.err;
    EXPECT_TRUE(runprog::isFile((fs::path(project) / "build" / "hoverdrift").string()));
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, Scripts,
                         ::testing::Values(OrderCase{"run_then_test", "run.sh", "test.sh"},
                                           OrderCase{"test_then_run", "test.sh", "run.sh"}),
                         [](const ::testing::TestParamInfo<OrderCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
