// tools/package.sh holds one version: debian/changelog's top entry must state the one
// project(... VERSION ...) in CMakeLists.txt has. In a scratch copy of the files the script reads
// with either of the two changed, it stops with a message naming both before it builds anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Long enough for a build of the package, so that a script that went on to build would be seen
// to fail rather than time out.
constexpr int kScriptLimit = 1200;  // seconds

// The files tools/package.sh reads and copies, as a newcomer's clone has them.
std::string scratchCopy(const std::string& name) {
  const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
  if (source == nullptr) {
    return "";
  }
  const std::string copy = runprog::freshFolder(name);
  for (const char* leaf : {"CMakeLists.txt", "cmake", "data", "debian", "src", "tools"}) {
    fs::copy(fs::path(source) / leaf, fs::path(copy) / leaf,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  return copy;
}

// Replaces the first match of `pattern` in the file with `replacement`; false if none.
bool edit(const std::string& path, const std::string& pattern, const std::string& replacement) {
  const std::string text = runprog::readFile(path);
  const std::string edited = std::regex_replace(text, std::regex(pattern), replacement,
                                                std::regex_constants::format_first_only);
  runprog::writeFile(path, edited);
  return edited != text;
}

TEST(PackageVersion, AChangelogAtAnotherVersionThanCMakeStopsTheScriptBeforeItBuilds) {
  struct Case {
    const char* name;
    const char* file;     // changed
    const char* pattern;  // the version in it
    const char* changed;
    const char* says;
  };
  const Case cases[] = {
      {"changelog_ahead", "debian/changelog", "^hoverdrift \\([^)]*\\)", "hoverdrift (9.9.9)",
       "debian/changelog is at 9.9.9 but CMakeLists.txt at "},
      {"cmake_ahead", "CMakeLists.txt", "project\\(hoverdrift VERSION [0-9.]+",
       "project(hoverdrift VERSION 9.9.9", "but CMakeLists.txt at 9.9.9: add a changelog entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string project = scratchCopy(std::string("package-version-") + c.name);
    ASSERT_NE(project, "") << "HOVERDRIFT_SOURCE_DIR is not set";
    ASSERT_TRUE(edit(project + "/" + c.file, c.pattern, c.changed)) << "no version in " << c.file;
    const std::string out = project + "/out";
    const runprog::Result r =
        runprog::run({"/bin/bash", "tools/package.sh", out}, project, {}, {}, kScriptLimit);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(runprog::contains(r.err, c.says));
    EXPECT_FALSE(runprog::exists(out + "/build.log")) << "the script went on to build";
    EXPECT_EQ(r.out, "") << "the script named a package";
  }
}

}  // namespace
