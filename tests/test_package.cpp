// `cpack -G DEB` of this build: hoverdrift_<version>_<arch>.deb with the fields Debian wants
// (dependencies worked out by dpkg-shlibdeps from the libraries the program links, a maintainer,
// section games, a summary and one paragraph), the installed files under /usr and nothing else,
// and the program from a copy unpacked with dpkg-deb -x, started from the root folder on an X
// server of the test's own, drawing the same first frame as the program in its build folder.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/FirstFrame.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

namespace fs = std::filesystem;
using runprog::freshFolder;
using runprog::lines;
using runprog::Result;
using runprog::run;

std::string buildDir() {
  const char* dir = std::getenv("HOVERDRIFT_BINARY_DIR");
  return dir != nullptr ? dir : ".";
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) {
    s.pop_back();
  }
  return s;
}

class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    state_ = new State;
    if (access(HOVERDRIFT_DPKG_DEB, X_OK) != 0 || access(HOVERDRIFT_DPKG, X_OK) != 0) {
      state_->problem = "dpkg-deb is missing; tools/deps.sh installs dpkg-dev";
      return;
    }
    state_->arch = trimmed(run({HOVERDRIFT_DPKG, "--print-architecture"}).out);
    state_->dir = freshFolder("package");
    // Into a folder of its own, staging area and all, so the build folder stays as it was.
    const Result r = run({HOVERDRIFT_CPACK, "-G", "DEB", "-B", state_->dir}, buildDir());
    if (r.status != 0) {
      state_->problem = "cpack failed:\n" + r.out + r.err;
      return;
    }
    for (const auto& entry : fs::directory_iterator(state_->dir)) {
      if (entry.path().extension() == ".deb") {
        state_->debs.push_back(entry.path().filename().string());
      }
    }
  }
  static void TearDownTestSuite() { delete state_; }
  void SetUp() override {
    ASSERT_EQ(state_->problem, "");
    ASSERT_EQ(state_->debs.size(), 1u) << "cpack made one package";
  }
  static std::string deb() { return state_->dir + "/" + state_->debs[0]; }
  static std::string field(const char* name) {
    return trimmed(run({HOVERDRIFT_DPKG_DEB, "-f", deb(), name}).out);
  }

  struct State {
    std::string problem, arch, dir;
    std::vector<std::string> debs;
  };
  static State* state_;
};
Package::State* Package::state_ = nullptr;

TEST_F(Package, IsNamedAfterTheProjectsVersionAndTheArchitecture) {
  EXPECT_EQ(state_->debs[0],
            std::string("hoverdrift_") + HOVERDRIFT_EXPECTED_VERSION + "_" + state_->arch + ".deb");
}

TEST_F(Package, HasTheFieldsDebianWants) {
  EXPECT_EQ(field("Package"), "hoverdrift");
  EXPECT_EQ(field("Version"), HOVERDRIFT_EXPECTED_VERSION);
  EXPECT_EQ(field("Architecture"), state_->arch);
  EXPECT_EQ(field("Section"), "games");
  EXPECT_TRUE(std::regex_match(field("Maintainer"), std::regex(R"([^<>]+ <[^<>@ ]+@[^<>@ ]+>)")))
      << field("Maintainer");

  // From dpkg-shlibdeps: a package for each library the program is linked with.
  const std::string depends = field("Depends");
  for (const char* library :
       {R"(libc6 \()", R"(libstdc\+\+6 \()", R"(libglut[0-9.]+)", R"(libglu1-mesa)",
        R"((libopengl0|libgl1))", R"(libpng16-16)", R"(libx11-6)"}) {
    EXPECT_TRUE(std::regex_search(depends, std::regex(std::string("(^|, )") + library)))
        << library << " not in Depends: " << depends;
  }

  // The summary on the field's line, then one paragraph: every further line starts with a space
  // and none is the " ." that separates paragraphs.
  const std::vector<std::string> description = lines(field("Description"));
  ASSERT_GE(description.size(), 2u) << "a summary and a paragraph";
  EXPECT_FALSE(description[0].empty());
  EXPECT_LE(description[0].size(), 80u);
  for (std::size_t i = 1; i < description.size(); i++) {
    EXPECT_EQ(description[i].compare(0, 1, " "), 0) << description[i];
    EXPECT_NE(description[i], " .") << "more than one paragraph";
    EXPECT_LE(description[i].size(), 80u) << description[i];
  }
}

TEST_F(Package, HoldsTheInstalledFilesUnderUsrAndNothingElse) {
  // dpkg-deb -c lists in tar's long form; the names are what is after the last field.
  const Result contents = run({HOVERDRIFT_DPKG_DEB, "-c", deb()});
  ASSERT_EQ(contents.status, 0) << contents.err;
  std::set<std::string> files;
  for (const std::string& line : lines(contents.out)) {
    if (!line.empty() && line[0] != 'd') {
      files.insert(line.substr(line.rfind(' ') + 1));
    }
  }
  const std::set<std::string> expected = {
      "./usr/bin/hoverdrift",
      "./usr/share/applications/hoverdrift.desktop",
      "./usr/share/hoverdrift/texture/camo2.bmp",
      "./usr/share/hoverdrift/texture/glassframe.bmp",
      "./usr/share/hoverdrift/texture/grass.bmp",
      "./usr/share/hoverdrift/texture/grass2.bmp",
      "./usr/share/hoverdrift/texture/skypoof.bmp",
      "./usr/share/hoverdrift/texture/steel.bmp",
      "./usr/share/hoverdrift/texture/tree.bmp",
      "./usr/share/icons/hicolor/128x128/apps/hoverdrift.png",
      "./usr/share/man/man6/hoverdrift.6",
  };
  EXPECT_EQ(files, expected);
}

TEST_F(Package, TheUnpackedProgramStartedFromTheRootDrawsTheFirstFrame) {
  if (fs::exists("/texture")) {
    GTEST_SKIP() << "/texture exists: the root folder's own textures would win";
  }
  const std::string root = freshFolder("package-unpacked");
  const Result unpack = run({HOVERDRIFT_DPKG_DEB, "-x", deb(), root});
  ASSERT_EQ(unpack.status, 0) << unpack.err;

  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  const std::string out = testgl::outputDir();
  const xprog::FirstFrame built =
      xprog::firstFrame(x, {HOVERDRIFT_PROGRAM}, buildDir(), out + "/package_build_stderr.txt");
  ASSERT_EQ(built.problem, "") << built.stderrText;
  const xprog::FirstFrame unpacked = xprog::firstFrame(x, {root + "/usr/bin/hoverdrift"}, "/",
                                                       out + "/package_unpacked_stderr.txt");
  ASSERT_EQ(unpacked.problem, "") << unpacked.stderrText;
  const int differing = xprog::differingPixels(built.image, unpacked.image);
  if (differing != 0) {
    std::printf("build: %s\nunpacked: %s\n",
                testgl::savePng(built.image, "package_build_first").c_str(),
                testgl::savePng(unpacked.image, "package_unpacked_first").c_str());
  }
  EXPECT_EQ(differing, 0) << "the unpacked program's first frame differs from the build's";
}

}  // namespace
