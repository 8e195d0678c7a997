// The Debian package as the README makes it (`bash tools/package.sh FOLDER`) and as a packager
// checks it: hoverdrift_<version>_<arch>.deb named on the script's last line, with the fields
// Debian wants (dependencies worked out by dpkg-shlibdeps, a maintainer, section games, a summary
// and one paragraph); the games layout and the files every package must have and nothing else;
// nothing left for lintian --pedantic to say; a program hardening-check passes (Hardening.h);
// AppStream metadata appstreamcli accepts; and the program from a copy unpacked with dpkg-deb -x,
// started from the root folder directly and by a link elsewhere on an X server of the test's own,
// drawing the same first frame as the program in its build folder.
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
#include "support/Hardening.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

namespace fs = std::filesystem;
using runprog::buildDir;
using runprog::freshFolder;
using runprog::lines;
using runprog::readFile;
using runprog::Result;
using runprog::run;

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) {
    s.pop_back();
  }
  return s;
}

// A tool the README's test command installs; a test that needs it fails without it.
bool have(const char* tool) {
  return access(tool, X_OK) == 0;
}

class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    state_ = new State;
    if (!have(HOVERDRIFT_DPKG_DEB) || !have(HOVERDRIFT_DPKG)) {
      state_->problem = "dpkg-deb is missing; tools/deps.sh installs dpkg-dev";
      return;
    }
    const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
    if (source == nullptr) {
      state_->problem = "HOVERDRIFT_SOURCE_DIR is not set";
      return;
    }
    state_->arch = trimmed(run({HOVERDRIFT_DPKG, "--print-architecture"}).out);
    state_->dir = freshFolder("package");
    // The README's way, into a folder of the test's own. A busy machine may take minutes.
    const int kPackageLimitSeconds = 900;
    const Result r = run({HOVERDRIFT_BASH, std::string(source) + "/tools/package.sh", state_->dir},
                         source, {}, {}, kPackageLimitSeconds);
    if (r.status != 0) {
      state_->problem = "tools/package.sh failed:\n" + r.out + r.err;
      return;
    }
    const std::vector<std::string> out = lines(trimmed(r.out));
    state_->deb = out.empty() ? "" : out.back();
    for (const auto& entry : fs::directory_iterator(state_->dir)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".deb" && name.compare(0, 11, "hoverdrift_") == 0) {
        state_->debs.push_back(name);
      }
    }
  }
  static void TearDownTestSuite() { delete state_; }
  void SetUp() override {
    ASSERT_EQ(state_->problem, "");
    ASSERT_EQ(state_->debs.size(), 1u) << "tools/package.sh made one package of the program";
    ASSERT_EQ(state_->deb, deb()) << "the script's last line names the package";
  }
  static std::string deb() { return state_->dir + "/" + state_->debs[0]; }
  static std::string field(const char* name) {
    return trimmed(run({HOVERDRIFT_DPKG_DEB, "-f", deb(), name}).out);
  }
  // The package unpacked once, for the tests that look at its files.
  static std::string unpacked() {
    if (state_->root.empty()) {
      const std::string root = freshFolder("package-unpacked");
      const Result r = run({HOVERDRIFT_DPKG_DEB, "-x", deb(), root});
      EXPECT_EQ(r.status, 0) << r.err;
      state_->root = root;
    }
    return state_->root;
  }

  struct State {
    std::string problem, arch, dir, deb, root;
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
        R"((libopengl0|libgl1))", R"(libpng16-16)", R"(libx11-6)", R"(libopenal1)"}) {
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

TEST_F(Package, HoldsTheGamesLayoutAndWhatEveryPackageMustHaveAndNothingElse) {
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
      "./usr/games/hoverdrift",
      "./usr/share/applications/io.github.hoverdrift.hoverdrift.desktop",
      "./usr/share/doc/hoverdrift/changelog.gz",
      "./usr/share/doc/hoverdrift/copyright",
      "./usr/share/games/hoverdrift/texture/camo2.bmp",
      "./usr/share/games/hoverdrift/texture/glassframe.bmp",
      "./usr/share/games/hoverdrift/texture/grass.bmp",
      "./usr/share/games/hoverdrift/texture/grass2.bmp",
      "./usr/share/games/hoverdrift/texture/skypoof.bmp",
      "./usr/share/games/hoverdrift/texture/steel.bmp",
      "./usr/share/games/hoverdrift/texture/tree.bmp",
      "./usr/share/icons/hicolor/128x128/apps/hoverdrift.png",
      "./usr/share/man/man6/hoverdrift.6.gz",
      "./usr/share/metainfo/io.github.hoverdrift.hoverdrift.metainfo.xml",
  };
  EXPECT_EQ(files, expected);

  // The copyright file in the machine-readable format, with the licence of LICENSE.
  const std::string copyright = readFile(unpacked() + "/usr/share/doc/hoverdrift/copyright");
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u);
  EXPECT_NE(copyright.find("\nFiles: *\n"), std::string::npos);
  EXPECT_NE(copyright.find("\nLicense: Expat\n"), std::string::npos);
  const std::string license =
      readFile(std::string(std::getenv("HOVERDRIFT_SOURCE_DIR")) + "/LICENSE");
  EXPECT_EQ(license.rfind("MIT License\n", 0), 0u);
}

TEST_F(Package, LeavesLintianNothingToSay) {
  ASSERT_TRUE(have(HOVERDRIFT_LINTIAN)) << "lintian is missing; tools/deps.sh installs it";
  // Every tag down to the pedantic and the experimental ones, each on a line of its own; run as
  // root, lintian warns on standard error that it should not be.
  const Result r = run({HOVERDRIFT_LINTIAN, "--pedantic", "-I", "-E", deb()}, "", {}, {}, 900);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "") << "lintian's tags";
}

TEST_F(Package, TheProgramIsHardened) {
  ASSERT_TRUE(have(HOVERDRIFT_HARDENING_CHECK))
      << "hardening-check is missing; tools/deps.sh installs devscripts";
  const hardening::Tools tools = {HOVERDRIFT_HARDENING_CHECK, HOVERDRIFT_CXX, HOVERDRIFT_READELF,
                                  HOVERDRIFT_OBJDUMP};
  EXPECT_EQ(hardening::faults(tools, unpacked() + "/usr/games/hoverdrift", true),
            std::vector<std::string>{});
}

TEST_F(Package, TheAppStreamMetadataIsValid) {
  ASSERT_TRUE(have(HOVERDRIFT_APPSTREAMCLI))
      << "appstreamcli is missing; tools/deps.sh installs appstream";
  const Result r =
      run({HOVERDRIFT_APPSTREAMCLI, "validate", "--pedantic", "--no-net",
           unpacked() + "/usr/share/metainfo/io.github.hoverdrift.hoverdrift.metainfo.xml"},
          "", {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\u2714 Validation was successful.\n") << r.err;
}

// How the unpacked program is started, from the root folder.
struct StartCase {
  const char* name;
  bool throughLink;  // by a symbolic link in a folder of its own, else by its own path
};

TEST_F(Package, TheUnpackedProgramStartedFromTheRootDrawsTheFirstFrame) {
  if (fs::exists("/texture")) {
    GTEST_SKIP() << "/texture exists: the root folder's own textures would win";
  }
  const std::string root = unpacked();
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  const std::string out = testgl::outputDir();
  const xprog::FirstFrame built =
      xprog::firstFrame(x, {HOVERDRIFT_PROGRAM}, buildDir(), out + "/package_build_stderr.txt");
  ASSERT_EQ(built.problem, "") << built.stderrText;

  const StartCase cases[] = {{"by its own path", false}, {"by a link elsewhere", true}};
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string program = root + "/usr/games/hoverdrift";
    if (c.throughLink) {
      // A folder of links like ~/bin: no texture folder beside it or above it.
      const std::string links = freshFolder("package-links");
      fs::create_symlink(program, links + "/hoverdrift");
      program = links + "/hoverdrift";
    }
    const std::string tag = c.throughLink ? "link" : "path";
    const xprog::FirstFrame unpackedFrame =
        xprog::firstFrame(x, {program}, "/", out + "/package_unpacked_" + tag + "_stderr.txt");
    ASSERT_EQ(unpackedFrame.problem, "") << unpackedFrame.stderrText;
    const int differing = xprog::differingPixels(built.image, unpackedFrame.image);
    if (differing != 0) {
      std::printf("build: %s\nunpacked: %s\n",
                  testgl::savePng(built.image, "package_build_first").c_str(),
                  testgl::savePng(unpackedFrame.image, "package_unpacked_" + tag).c_str());
    }
    EXPECT_EQ(differing, 0) << "the unpacked program's first frame differs from the build's";
  }
}

}  // namespace
