// `cmake --install` of this build into a temporary prefix: the program and its data where the
// desktop, the software centres and man look for them and nothing else (no test, benchmark or
// tool), a desktop entry that desktop-file-validate accepts, AppStream metadata that appstreamcli
// accepts and that names the desktop entry, a manual page that man renders without a warning, a
// program that hardening-check passes, and the installed program, started from the root folder
// on an X server of the test's own, drawing the same first frame as the program in its build
// folder.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/input/controls.h"
#include "core/texturetable.h"
#include "support/FirstFrame.h"
#include "support/Hardening.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

namespace fs = std::filesystem;
using runprog::buildDir;
using runprog::freshFolder;
using runprog::readFile;
using runprog::Result;
using runprog::run;

// The files below `root`, as paths relative to it, sorted.
std::set<std::string> filesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) {
      files.insert(fs::relative(entry.path(), root).string());
    }
  }
  return files;
}

// A tool the README's test command installs; a test that needs it fails without it.
bool have(const char* tool) {
  return access(tool, X_OK) == 0;
}

// Runs of spaces as one space.
std::string oneSpaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' || (!out.empty() && out.back() != ' ')) {
      out.push_back(c);
    }
  }
  while (!out.empty() && out.back() == ' ') {
    out.pop_back();
  }
  return out;
}

// An item of a rendered manual page's section: its tag, and its text with its lines joined.
struct ManItem {
  std::string tag;
  std::string text;
};

// The items of the CONTROLS section of the page as man renders it 80 wide: an item's first line
// holds its tag at the section's indent and its text at the item indent, the page's `.TP 18`;
// the text goes on in lines at the item indent. Paragraphs of the section that are not items
// (the note about letters, the flight limits) are left out.
std::vector<ManItem> controlItems(const std::string& page) {
  constexpr std::size_t kSectionIndent = 7;                 // columns
  constexpr std::size_t kItemIndent = kSectionIndent + 18;  // columns
  // A word groff broke at the line's end for hyphenation ends with U+2010, the hyphen.
  const std::string kBreakHyphen = "\xe2\x80\x90";
  std::vector<ManItem> items;
  bool inSection = false;
  bool inItem = false;
  for (const std::string& line : runprog::lines(page)) {
    if (!line.empty() && line[0] != ' ') {
      inSection = line == "CONTROLS";
      inItem = false;
      continue;
    }
    if (!inSection) {
      continue;
    }
    if (line.empty()) {
      inItem = false;
      continue;
    }
    const bool itemStart = line.size() > kItemIndent &&
                           line.find_first_not_of(' ') == kSectionIndent &&
                           line.compare(kItemIndent - 2, 2, "  ") == 0 && line[kItemIndent] != ' ';
    if (itemStart) {
      std::string tag = line.substr(kSectionIndent, kItemIndent - kSectionIndent);
      tag.erase(tag.find_last_not_of(' ') + 1);
      items.push_back({tag, line.substr(kItemIndent)});
      inItem = true;
    } else if (inItem && line.find_first_not_of(' ') == kItemIndent) {
      std::string& text = items.back().text;
      if (text.size() >= kBreakHyphen.size() &&
          text.compare(text.size() - kBreakHyphen.size(), kBreakHyphen.size(), kBreakHyphen) == 0) {
        text.erase(text.size() - kBreakHyphen.size());
      } else {
        text += " ";
      }
      text += line.substr(kItemIndent);
    } else {
      inItem = false;
    }
  }
  for (ManItem& item : items) {
    item.text = oneSpaced(item.text);
  }
  return items;
}

// The desktop entry's and the AppStream metadata's name.
constexpr const char* kAppId = "io.github.hoverdrift.hoverdrift";

class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new std::string(freshFolder("install/prefix"));
    const Result r = run({HOVERDRIFT_CMAKE, "--install", buildDir(), "--prefix", *prefix_});
    installStatus_ = r.status;
    installOutput_ = new std::string(r.out + r.err);
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete installOutput_;
  }
  void SetUp() override {
    ASSERT_EQ(installStatus_, 0) << "cmake --install failed:\n" << *installOutput_;
  }

  static std::string* prefix_;
  static int installStatus_;
  static std::string* installOutput_;
};
std::string* Install::prefix_ = nullptr;
int Install::installStatus_ = -1;
std::string* Install::installOutput_ = nullptr;

TEST_F(Install, PutsTheProgramAndItsDataUnderThePrefixAndNothingElse) {
  const std::set<std::string> expected = {
      "bin/hoverdrift",
      "share/applications/io.github.hoverdrift.hoverdrift.desktop",
      "share/hoverdrift/texture/camo2.bmp",
      "share/hoverdrift/texture/glassframe.bmp",
      "share/hoverdrift/texture/grass.bmp",
      "share/hoverdrift/texture/grass2.bmp",
      "share/hoverdrift/texture/skypoof.bmp",
      "share/hoverdrift/texture/steel.bmp",
      "share/hoverdrift/texture/tree.bmp",
      "share/icons/hicolor/128x128/apps/hoverdrift.png",
      "share/man/man6/hoverdrift.6",
      "share/metainfo/io.github.hoverdrift.hoverdrift.metainfo.xml",
  };
  EXPECT_EQ(filesBelow(*prefix_), expected);
  EXPECT_EQ(access((*prefix_ + "/bin/hoverdrift").c_str(), X_OK), 0);
  for (const TextureFile& t : kTextureFiles) {
    const std::string name = t.file;
    EXPECT_EQ(readFile(*prefix_ + "/share/hoverdrift/texture/" + name),
              readFile(buildDir() + "/texture/" + name))
        << name << " differs from the build's";
  }
  // The icon's folder names its size: the PNG's own header must say the same (width and height,
  // big-endian, at bytes 16 and 20).
  const std::string icon = readFile(*prefix_ + "/share/icons/hicolor/128x128/apps/hoverdrift.png");
  ASSERT_GE(icon.size(), 24u);
  EXPECT_EQ(icon.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  auto be32 = [&icon](std::size_t at) {
    return (static_cast<unsigned char>(icon[at]) << 24) |
           (static_cast<unsigned char>(icon[at + 1]) << 16) |
           (static_cast<unsigned char>(icon[at + 2]) << 8) |
           static_cast<unsigned char>(icon[at + 3]);
  };
  EXPECT_EQ(be32(16), 128u);
  EXPECT_EQ(be32(20), 128u);
}

TEST_F(Install, TheDesktopEntryIsValidAndNamesTheProgramAndItsIcon) {
  ASSERT_TRUE(have(HOVERDRIFT_DESKTOP_FILE_VALIDATE))
      << "desktop-file-validate is missing; tools/deps.sh installs desktop-file-utils";
  const std::string entry = *prefix_ + "/share/applications/" + kAppId + ".desktop";
  const Result r = run({HOVERDRIFT_DESKTOP_FILE_VALIDATE, entry});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "") << "desktop-file-validate has a remark";
  const std::vector<std::string> lines = runprog::lines(readFile(entry));
  auto has = [&lines](const std::string& line) {
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) {
      return testing::AssertionSuccess();
    }
    testing::AssertionResult result = testing::AssertionFailure();
    result << "no line \"" << line << "\" in the entry's " << lines.size() << " lines:";
    for (const std::string& l : lines) {
      result << "\n" << l;
    }
    return result;
  };
  // Exec finds bin/hoverdrift through PATH, Icon the icon by its file name in the theme.
  EXPECT_TRUE(has("Exec=hoverdrift"));
  EXPECT_TRUE(has("Icon=hoverdrift"));
  EXPECT_TRUE(has("Categories=Game;Simulation;"));
  // What a search in a software centre or a desktop's menu finds it by.
  EXPECT_TRUE(has("Keywords=helicopter;flight;fly;hover;simulator;3D;"));
}

TEST_F(Install, TheAppStreamMetadataIsValidAndLaunchesTheDesktopEntry) {
  ASSERT_TRUE(have(HOVERDRIFT_APPSTREAMCLI))
      << "appstreamcli is missing; tools/deps.sh installs appstream";
  const std::string metainfo = *prefix_ + "/share/metainfo/" + kAppId + ".metainfo.xml";
  // In a UTF-8 locale, so that its tick is a tick whatever the test run's locale.
  const Result r = run({HOVERDRIFT_APPSTREAMCLI, "validate", "--pedantic", "--no-net", metainfo},
                       "", {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Not even a pedantic remark: the one line says so.
  EXPECT_EQ(r.out, "\u2714 Validation was successful.\n") << r.err;
  const std::string xml = readFile(metainfo);
  for (const std::string& element : {
           "<id>" + std::string(kAppId) + "</id>",
           "<launchable type=\"desktop-id\">" + std::string(kAppId) + ".desktop</launchable>",
           std::string("<project_license>MIT</project_license>"),
           std::string("<content_rating type=\"oars-1.1\"/>"),
           std::string("<binary>hoverdrift</binary>"),
           "<release version=\"" + std::string(HOVERDRIFT_EXPECTED_VERSION) + "\"",
       }) {
    EXPECT_NE(xml.find(element), std::string::npos) << element;
  }
  // The screenshot is the README's first frame.
  EXPECT_NE(xml.find("/first-frame.png</image>"), std::string::npos);
}

TEST_F(Install, TheManualPageRendersWithoutWarningsAndTellsItAll) {
  ASSERT_TRUE(have(HOVERDRIFT_MAN)) << "man is missing; tools/deps.sh installs man-db";
  ASSERT_TRUE(have(HOVERDRIFT_GROFF)) << "groff is missing; tools/deps.sh installs groff-base";
  const std::string page = *prefix_ + "/share/man/man6/hoverdrift.6";
  const Result man =
      run({HOVERDRIFT_MAN, "--warnings=w", "-l", page}, "",
          {"MANWIDTH=80", "MAN_KEEP_FORMATTING=", "MANPAGER=cat", "PAGER=cat", "LC_ALL=C.UTF-8"});
  EXPECT_EQ(man.status, 0);
  EXPECT_EQ(man.err, "") << "man warns";
  // groff itself with every warning on, as a second opinion.
  const Result groff = run({HOVERDRIFT_GROFF, "-ww", "-man", "-z", page});
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.err, "") << "groff warns";

  // man pipes through a pager only to a terminal; here the text comes as it is, perhaps with
  // overstriking for bold, which is taken out.
  std::string text;
  for (std::size_t i = 0; i < man.out.size(); i++) {
    if (i + 1 < man.out.size() && man.out[i + 1] == '\b') {
      i++;
      continue;
    }
    text.push_back(man.out[i]);
  }
  for (const char* heading :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "CONTROLS", "FILES", "EXIT STATUS"}) {
    EXPECT_NE(text.find("\n" + std::string(heading) + "\n"), std::string::npos) << heading;
  }
  for (const char* option :
       {"--textures", "--fullscreen", "--fps", "--demo", "--help", "--version"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  // The CONTROLS section lists every control of the program's table, in its order, each as an
  // item: the input as the tag, its description as the item's sentence.
  const std::vector<ManItem> items = controlItems(text);
  ASSERT_EQ(items.size(), static_cast<std::size_t>(static_cast<int>(programControls().size())))
      << text;
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    EXPECT_EQ(items[i].tag, programControls()[i].input) << "item " << i;
    std::string sentence = programControls()[i].description;
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    EXPECT_EQ(items[i].text, oneSpaced(sentence + ".")) << "item " << i;
  }
  for (const char* folder :
       {"./texture/", "../share/hoverdrift/texture/", "../share/games/hoverdrift/texture/"}) {
    EXPECT_NE(text.find(folder), std::string::npos) << folder;
  }
  EXPECT_NE(text.find(std::string("hoverdrift ") + HOVERDRIFT_EXPECTED_VERSION), std::string::npos)
      << "the page carries the project's version";
}

// The hardening is the build's own (cmake/hardening.cmake), not only the package's.
TEST_F(Install, TheBuiltAndTheInstalledProgramAreHardened) {
  ASSERT_TRUE(have(HOVERDRIFT_HARDENING_CHECK))
      << "hardening-check is missing; tools/deps.sh installs devscripts";
  const hardening::Tools tools = {HOVERDRIFT_HARDENING_CHECK, HOVERDRIFT_CXX, HOVERDRIFT_READELF,
                                  HOVERDRIFT_OBJDUMP};
  for (const std::string& program :
       {std::string(HOVERDRIFT_PROGRAM), *prefix_ + "/bin/hoverdrift"}) {
    EXPECT_EQ(hardening::faults(tools, program, HOVERDRIFT_FORTIFIED != 0),
              std::vector<std::string>{})
        << program;
  }
}

TEST_F(Install, TheInstalledProgramStartedFromTheRootDrawsTheFirstFrame) {
  if (fs::exists("/texture")) {
    GTEST_SKIP() << "/texture exists: the root folder's own textures would win";
  }
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  const std::string out = testgl::outputDir();
  const xprog::FirstFrame built =
      xprog::firstFrame(x, {HOVERDRIFT_PROGRAM}, buildDir(), out + "/install_build_stderr.txt");
  ASSERT_EQ(built.problem, "") << built.stderrText;
  const xprog::FirstFrame installed = xprog::firstFrame(x, {*prefix_ + "/bin/hoverdrift"}, "/",
                                                        out + "/install_installed_stderr.txt");
  ASSERT_EQ(installed.problem, "") << installed.stderrText;
  const int differing = xprog::differingPixels(built.image, installed.image);
  if (differing != 0) {
    std::printf("build: %s\ninstalled: %s\n",
                testgl::savePng(built.image, "install_build_first").c_str(),
                testgl::savePng(installed.image, "install_installed_first").c_str());
  }
  EXPECT_EQ(differing, 0) << "the installed program's first frame differs from the build's";
}

}  // namespace
