// Where the real program reads its textures from: a copy of the program in PREFIX/bin, with
// texture folders in the working directory, beside the program, in the installed layout, in the
// games layout and given with --textures, each complete, left out, empty, short of one file, or
// holding all seven with one of them damaged. The program takes the first folder that holds all
// seven, passing over one that lacks any; the folder it took is told by the loader's message for
// its damaged file, which names the folder. Where no folder holds them all, it ends naming each
// folder it looked in and the first file each lacked.
//
// And where the program's folder comes from when /proc/self/exe cannot be read: argv[0].
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/CTextureFolder.h"
#include "support/RunProgram.h"
#include "support/TextureNames.h"

namespace {

namespace fs = std::filesystem;
using runprog::buildDir;
using runprog::freshFolder;
using runprog::Result;
using runprog::run;

const std::vector<const char*> kTextures = testgl::textureNames();

// What a folder holds in a case.
struct Contents {
  enum Kind { kAbsent, kComplete, kShort, kDamaged, kEmpty, kPlainFile } kind;
  const char* texture;  // for kShort, the one left out; for kDamaged, the one that is no bitmap
};
constexpr Contents kAbsent{Contents::kAbsent, nullptr};
constexpr Contents kComplete{Contents::kComplete, nullptr};
constexpr Contents kEmpty{Contents::kEmpty, nullptr};
constexpr Contents shortOf(const char* texture) {
  return {Contents::kShort, texture};
}
// All seven, with `texture` not a bitmap: a folder the program takes, and then tells of when it
// cannot load that file.
constexpr Contents damaged(const char* texture) {
  return {Contents::kDamaged, texture};
}
// A file named like the folder, which is not a folder.
constexpr Contents kPlainFile{Contents::kPlainFile, nullptr};

void lay(const fs::path& folder, Contents contents) {
  if (contents.kind == Contents::kAbsent) {
    return;
  }
  if (contents.kind == Contents::kPlainFile) {
    fs::create_directories(folder.parent_path());
    runprog::writeFile(folder.string(), "not a folder\n");
    return;
  }
  fs::create_directories(folder);
  if (contents.kind == Contents::kEmpty) {
    return;
  }
  for (const char* t : kTextures) {
    const bool named = contents.texture != nullptr && std::string(t) == contents.texture;
    const std::string file = std::string(t) + ".bmp";
    if (named && contents.kind == Contents::kShort) {
      continue;
    }
    if (named && contents.kind == Contents::kDamaged) {
      runprog::writeFile((folder / file).string(), "this is no bitmap\n");
      continue;
    }
    fs::copy_file(fs::path(buildDir()) / "texture" / file, folder / file);
  }
}

// Every {NAME} in `text` replaced by its folder.
std::string expand(std::string text,
                   const std::vector<std::pair<std::string, std::string>>& names) {
  for (const auto& [name, value] : names) {
    const std::string key = "{" + name + "}";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, key.size(), value);
      at += value.size();
    }
  }
  return text;
}

struct FolderCase {
  const char* name;
  Contents working;     // WORK/texture, in the working directory
  Contents beside;      // PREFIX/bin/texture
  Contents installed;   // PREFIX/share/hoverdrift/texture
  Contents games;       // PREFIX/share/games/hoverdrift/texture
  Contents given;       // GIVEN, handed over as --textures GIVEN when not absent or ...
  bool giveFolder;      // ... when this says so even though it is absent
  bool throughLink;     // started as LINKS/hoverdrift, a link to PREFIX/bin/hoverdrift
  const char* message;  // standard error, with {prefix}, {given} and {work} for their folders
};

// The loader's message for a damaged texture in `folder`, as the program names the folder.
std::string damagedIn(const std::string& texture, const std::string& folder) {
  return "Error: Unknown DIB file format.\nCould not load the texture " + texture +
         ".bmp from the folder " + folder + ".\n";
}

TEST(TextureFolder, TheProgramReadsAllSevenFromTheFirstFolderThatHoldsThemAll) {
  const std::string working = damagedIn("tree", "./texture/ ({work}/texture/)");
  const std::string beside = damagedIn("steel", "{prefix}/bin/texture/");
  const std::string installed = damagedIn("skypoof", "{prefix}/share/hoverdrift/texture/");
  const std::string games = damagedIn("camo2", "{prefix}/share/games/hoverdrift/texture/");
  const std::string grass2 = damagedIn("grass2", "{prefix}/bin/texture/");
  const std::string inGiven = damagedIn("camo2", "{given}/");
  const std::string glassframe = damagedIn("glassframe", "{prefix}/bin/texture/");
  const std::string gamesTree = damagedIn("tree", "{prefix}/share/games/hoverdrift/texture/");
  const FolderCase cases[] = {
      {"working folder wins", damaged("tree"), kComplete, kComplete, kComplete, kAbsent, false,
       false, working.c_str()},
      {"a working folder short of one is passed over", shortOf("tree"), damaged("steel"), kComplete,
       kComplete, kAbsent, false, false, beside.c_str()},
      {"an empty working folder is passed over", kEmpty, kAbsent, damaged("skypoof"), kComplete,
       kAbsent, false, false, installed.c_str()},
      {"games layout last", kAbsent, shortOf("camo2"), kEmpty, damaged("camo2"), kAbsent, false,
       false, games.c_str()},
      {"a file named texture is no folder", kPlainFile, damaged("grass2"), kComplete, kComplete,
       kAbsent, false, false, grass2.c_str()},
      {"--textures before all", kComplete, kComplete, kComplete, kComplete, damaged("camo2"), true,
       false, inGiven.c_str()},
      {"--textures short of one is the only folder", kComplete, kComplete, kComplete, kComplete,
       shortOf("camo2"), true, false,
       "Error: Failed to open DIB file {given}/camo2.bmp (No such file or directory).\n"
       "Looked for the textures in {given}/, which lacks camo2.bmp.\n"},
      {"--textures that does not exist", kComplete, kComplete, kComplete, kComplete, kAbsent, true,
       false,
       "Error: Failed to open DIB file {given}/grass.bmp (No such file or directory).\n"
       "Looked for the textures in {given}/, which does not exist.\n"},
      // LINKS/texture is complete: a program that took the link's folder for its own would open
      // its window there.
      {"through a symbolic link", kAbsent, damaged("glassframe"), kComplete, kComplete, kAbsent,
       false, true, glassframe.c_str()},
      {"games layout through a symbolic link", shortOf("grass"), kAbsent, kAbsent, damaged("tree"),
       kAbsent, false, true, gamesTree.c_str()},
      {"none holds them all", shortOf("tree"), kAbsent, kEmpty, kPlainFile, kAbsent, false, false,
       "Error: Failed to open DIB file ./texture/tree.bmp (No such file or directory).\n"
       "Looked for the textures in ./texture/, which lacks tree.bmp; {prefix}/bin/texture/, which "
       "does not exist; {prefix}/share/hoverdrift/texture/, which lacks grass.bmp; and "
       "{prefix}/share/games/hoverdrift/texture/, which is not a folder: none holds all seven.\n"},
      {"none at all", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, false, false,
       "Error: Failed to open DIB file ./texture/grass.bmp (No such file or directory).\n"
       "Looked for the textures in ./texture/, which does not exist; {prefix}/bin/texture/, which "
       "does not exist; {prefix}/share/hoverdrift/texture/, which does not exist; and "
       "{prefix}/share/games/hoverdrift/texture/, which does not exist: none holds all seven.\n"},
  };
  int index = 0;
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = freshFolder("texture-folder/case-" + std::to_string(index++));
    const fs::path prefix = root / "prefix";
    const fs::path work = root / "work";
    const fs::path given = root / "given";
    const fs::path links = root / "links";
    fs::create_directories(prefix / "bin");
    fs::create_directories(work);
    fs::copy_file(HOVERDRIFT_PROGRAM, prefix / "bin" / "hoverdrift");
    lay(work / "texture", c.working);
    lay(prefix / "bin" / "texture", c.beside);
    lay(prefix / "share" / "hoverdrift" / "texture", c.installed);
    lay(prefix / "share" / "games" / "hoverdrift" / "texture", c.games);
    lay(given, c.given);
    std::string program = (prefix / "bin" / "hoverdrift").string();
    if (c.throughLink) {
      fs::create_directories(links);
      fs::create_symlink(program, links / "hoverdrift");
      lay(links / "texture", kComplete);
      program = (links / "hoverdrift").string();
    }
    std::vector<std::string> args = {program};
    if (c.given.kind != Contents::kAbsent || c.giveFolder) {
      args.push_back("--textures");
      args.push_back(given.string());
    }
    // A program that loaded all seven runs on; the limit ends it, and the case fails.
    const Result r = run(args, work.string(), {}, {}, 30);
    EXPECT_EQ(r.err, expand(c.message, {{"prefix", prefix.string()},
                                        {"given", given.string()},
                                        {"work", fs::canonical(work).string()}}));
    EXPECT_EQ(r.status, 1);
  }
}

// A folder with the built program under another name, for argv[0] to name.
struct Argv0Case {
  const char* name;
  const char* argv0;  // {dir} stands for the folder
  const char* path;   // PATH while the case runs; {dir} likewise
  bool found;         // the program's folder is the build folder
};

TEST(TextureFolder, WithoutTheSystemsLinkTheProgramsFolderComesFromArgv0) {
  const fs::path dir = freshFolder("texture-folder/argv0");
  const fs::path real = fs::canonical(HOVERDRIFT_PROGRAM);
  fs::create_symlink(real, dir / "hoverdrift-link");
  // A file of the same name that cannot be run, earlier in PATH: the shell would pass it by.
  fs::create_directories(dir / "not-runnable");
  runprog::writeFile((dir / "not-runnable" / "hoverdrift-link").string(), "");
  chmod((dir / "not-runnable" / "hoverdrift-link").c_str(), 0644);

  const Argv0Case cases[] = {
      {"absolute link", "{dir}/hoverdrift-link", "", true},
      {"bare name from PATH", "hoverdrift-link", "/nonexistent:{dir}", true},
      {"a file in PATH that cannot be run is passed by", "hoverdrift-link",
       "{dir}/not-runnable:{dir}", true},
      {"bare name not in PATH", "hoverdrift-link", "/nonexistent", false},
      // An empty entry stands for the working folder, which is {dir} here: at the end, at the
      // start, between two others, and as the whole of PATH.
      {"empty entry at the end", "hoverdrift-link", "/nonexistent:", true},
      {"empty entry at the start", "hoverdrift-link", ":/nonexistent", true},
      {"empty entry in the middle", "hoverdrift-link", "/nonexistent::/nonexistent-too", true},
      {"an empty PATH", "hoverdrift-link", "", true},
      {"an empty entry after a file that cannot be run", "hoverdrift-link",
       "{dir}/not-runnable:", true},
      {"no such file", "{dir}/nothing-here", "", false},
      {"empty", "", "{dir}", false},
  };
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  // The cases run in the folder that holds the link, where PATH's empty entries point.
  const fs::path savedWorkingFolder = fs::current_path();
  fs::current_path(dir);
  for (const Argv0Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("PATH", expand(c.path, {{"dir", dir.string()}}).c_str(), 1);
    const std::string argv0 = expand(c.argv0, {{"dir", dir.string()}});
    const std::string folder =
        TextureFolder::programFolder("/nonexistent/self-link", argv0.c_str());
    EXPECT_EQ(folder, c.found ? real.parent_path().string() : "");
  }
  setenv("PATH", savedPath.c_str(), 1);
  fs::current_path(savedWorkingFolder);
  // Where the system's link can be read, argv[0] is not needed at all.
  EXPECT_EQ(TextureFolder::programFolder(TextureFolder::kSelfLink, "nothing"),
            fs::canonical("/proc/self/exe").parent_path().string());
  EXPECT_EQ(TextureFolder::programFolder("/nonexistent/self-link", nullptr), "");
}

}  // namespace
