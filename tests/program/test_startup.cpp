// Start-up of the real program when its textures are missing or unreadable: the loader's message
// on standard error, a failure status, and no later texture tried. The folder is handed over with
// --textures, which makes it the only one the program looks in: without it, a ./texture/ that
// lacks a file is passed over for the build's own texture/ beside the program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TextureNames.h"

namespace {

// In load order: the first one that fails ends the program.
const std::vector<const char*> kTextures = testgl::textureNames();

// A folder to start the program in, with a texture/ folder holding the build's textures, each
// one replaced or left out as the case says.
class StartFolder {
 public:
  explicit StartFolder(const std::string& name) {
    const char* out = std::getenv("HOVERDRIFT_TEST_OUTPUT");
    const std::string base = (out != nullptr && *out != '\0') ? out : "test-output";
    mkdir(base.c_str(), 0755);
    dir_ = base + "/startup-" + name;
    mkdir(dir_.c_str(), 0755);
    mkdir((dir_ + "/texture").c_str(), 0755);
    for (const char* t : kTextures) {
      std::remove(path(t).c_str());
    }
  }
  std::string path(const std::string& texture) const {
    return dir_ + "/texture/" + texture + ".bmp";
  }
  void copyFromBuild(const std::string& texture) const {
    const char* build = std::getenv("HOVERDRIFT_BINARY_DIR");
    ASSERT_NE(build, nullptr) << "run through ctest, which names the build folder";
    const std::string bytes =
        runprog::readFile(std::string(build) + "/texture/" + texture + ".bmp");
    ASSERT_FALSE(bytes.empty()) << "the build makes " << texture << ".bmp";
    runprog::writeFile(path(texture), bytes);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// Runs the program in `dir`, reading its textures from ./texture/ there alone, on the test run's
// display and waits for it to end. A program that loaded all its textures would open its window
// and run on; every case here must end by itself, and one that does not is ended after 20
// seconds.
runprog::Result runProgram(const std::string& dir) {
  return runprog::run({HOVERDRIFT_PROGRAM, "--textures", "./texture"}, dir, {}, {}, 20);
}

// A bitmap the loader refuses: a valid file header and a 124-byte (V5) info header, as many tools
// write them.
std::string v5Bitmap() {
  std::string b = "BM";
  auto u32 = [&b](unsigned v) {
    for (int i = 0; i < 4; i++) {
      b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
  };
  u32(14 + 124 + 4);
  u32(0);
  u32(14 + 124);
  u32(124);
  b.append(120, '\0');
  b.append(4, '\x7f');
  return b;
}

// A 24-bit bitmap of width x height grey pixels, its rows padded to four bytes.
std::string greyBitmap(int width, int height) {
  const unsigned rowBytes = (static_cast<unsigned>(width) * 3 + 3) / 4 * 4;
  const unsigned bits = rowBytes * static_cast<unsigned>(height);
  std::string b = "BM";
  auto put = [&b](unsigned v, int bytes) {
    for (int i = 0; i < bytes; i++) {
      b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
  };
  put(14 + 40 + bits, 4);
  put(0, 4);
  put(14 + 40, 4);
  put(40, 4);
  put(static_cast<unsigned>(width), 4);
  put(static_cast<unsigned>(height), 4);
  put(1, 2);   // planes
  put(24, 2);  // bits a pixel
  b.append(24, '\0');
  b.append(bits, '\x80');
  return b;
}

struct StartCase {
  const char* name;
  const char* missing;  // left out of texture/ (or null)
  const char* refused;  // replaced by a V5 bitmap (or null)
  const char* message;  // what standard error must say, exactly; {start} is the start folder
};

TEST(Startup, TheFirstTextureThatCannotBeLoadedEndsTheProgramWithItsMessage) {
  const StartCase cases[] = {
      {"no-grass", "grass", nullptr,
       "Error: Failed to open DIB file ./texture/grass.bmp (No such file or directory).\n"
       "Looked for the textures in ./texture/, which lacks grass.bmp.\n"},
      // Looked for in slot order: tree is the last, so the six before it are there.
      {"no-tree", "tree", nullptr,
       "Error: Failed to open DIB file ./texture/tree.bmp (No such file or directory).\n"
       "Looked for the textures in ./texture/, which lacks tree.bmp.\n"},
      {"v5-sky", nullptr, "skypoof",
       "Error: Unknown DIB file format.\nCould not load the texture skypoof.bmp from the folder "
       "./texture/ ({start}/texture/).\n"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartFolder folder(c.name);
    for (const char* t : kTextures) {
      if (c.missing == nullptr || std::string(t) != c.missing) {
        folder.copyFromBuild(t);
      }
    }
    if (c.refused != nullptr) {
      runprog::writeFile(folder.path(c.refused), v5Bitmap());
    }
    const runprog::Result run = runProgram(folder.dir());
    // A file the decoder refuses is named after its message, with the folder's absolute path.
    std::string message = c.message;
    const std::size_t start = message.find("{start}");
    if (start != std::string::npos) {
      message.replace(start, 7, std::filesystem::canonical(folder.dir()).string());
    }
    EXPECT_EQ(run.err, message);
    EXPECT_NE(run.status, 0) << "a texture that cannot be loaded is a failure";
    EXPECT_EQ(run.status, 1);
  }
}

// Mesa's software rasteriser, on which the tests run, takes textures of at most 16384 pixels a
// side (GL_MAX_TEXTURE_SIZE); one pixel more either way is refused.
struct TooLargeCase {
  const char* name;
  const char* texture;
  int width, height;
  const char* message;
};

TEST(Startup, ATextureLargerThanGlTakesEndsTheProgramNamingItsSizeAndTheLimit) {
  const TooLargeCase cases[] = {
      {"wide-sky", "skypoof", 16385, 1,
       "Error: DIB file ./texture/skypoof.bmp is 16385 x 1 pixels; this OpenGL takes at most "
       "16384 x 16384.\n"},
      {"tall-tree", "tree", 1, 16385,
       "Error: DIB file ./texture/tree.bmp is 1 x 16385 pixels; this OpenGL takes at most "
       "16384 x 16384.\n"},
  };
  for (const TooLargeCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartFolder folder(c.name);
    for (const char* t : kTextures) {
      folder.copyFromBuild(t);
    }
    runprog::writeFile(folder.path(c.texture), greyBitmap(c.width, c.height));
    const runprog::Result run = runProgram(folder.dir());
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.status, 1);
  }
}

TEST(Startup, LaterTexturesAreNotTriedOnceOneFails) {
  // With both the first and the last missing, only the first is reported.
  StartFolder folder("no-grass-no-tree");
  for (const char* t : kTextures) {
    const std::string name = t;
    if (name != "grass" && name != "tree") {
      folder.copyFromBuild(t);
    }
  }
  const runprog::Result run = runProgram(folder.dir());
  EXPECT_EQ(run.err,
            "Error: Failed to open DIB file ./texture/grass.bmp (No such file or directory).\n"
            "Looked for the textures in ./texture/, which lacks grass.bmp.\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
