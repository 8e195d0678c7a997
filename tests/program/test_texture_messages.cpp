// The real program's start-up with one damaged texture of each kind the decoder refuses: after
// the decoder's own message, which names no file, one line says which of the seven files it was
// and in which folder (as an absolute path too when the folder was named relative to the working
// directory), and the program ends with status 1. A texture that is no regular file (a folder, a
// link to a device, a FIFO) gets one line that names its path and says what it is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BmpWriter.h"
#include "support/RunProgram.h"
#include "support/TextureNames.h"

namespace {

namespace fs = std::filesystem;

std::string buildTexture(const std::string& name) {
  const char* build = std::getenv("HOVERDRIFT_BINARY_DIR");
  return runprog::readFile(std::string(build != nullptr ? build : ".") + "/texture/" + name +
                           ".bmp");
}

// Bytes that are no bitmap: a fixed sequence from a small generator, so every run sees the same.
std::string noise(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 2463534242u;
  for (std::size_t i = 0; i < size; i++) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    bytes.push_back(static_cast<char>(state & 0xff));
  }
  return bytes;
}

// A run-length bitmap of 10000 x 10000 pixels in a few bytes: the decoder will not set aside a
// picture that large for a stream that short.
std::string hugeRunLength() {
  bmpfix::Bitmap b;
  b.width = 10000;
  b.height = 10000;
  b.bitCount = 8;
  b.compression = bmpfix::kRle8;
  b.colorsUsed = 2;
  b.palette = {0x000000, 0xffffff};
  b.bits = {0x00, 0x02, 0xff, 0xff, 0x00, 0x01};
  const bmpfix::Bytes bytes = bmpfix::write(b);
  return std::string(bytes.begin(), bytes.end());
}

struct DamageCase {
  const char* name;
  const char* texture;  // the one file that is damaged
  std::string bytes;    // what it holds instead
  const char* message;  // the decoder's line, as it always was
};

std::vector<DamageCase> damages() {
  return {
      {"cut short", "camo2", buildTexture("camo2").substr(0, 1000),
       "Error: Image file conversion error."},
      {"random bytes", "tree", noise(4096), "Error: Unknown DIB file format."},
      {"empty", "grass", "", "Error: Unknown DIB file format."},
      {"a picture too large for its bytes", "skypoof", hugeRunLength(), "Error: Out of memory."},
  };
}

// A folder with the build's seven textures in `sub`, `damage` replacing one of them.
void layOut(const std::string& folder, const DamageCase& damage) {
  fs::create_directories(folder);
  for (const char* t : testgl::textureNames()) {
    const std::string bytes = std::string(t) == damage.texture ? damage.bytes : buildTexture(t);
    runprog::writeFile(folder + "/" + t + ".bmp", bytes);
  }
}

std::string canonical(const std::string& path) {
  return fs::canonical(path).string();
}

TEST(TextureMessages, ADamagedTexturesMessageIsFollowedByItsFileAndFolder) {
  ASSERT_FALSE(buildTexture("camo2").empty()) << "the build draws texture/ beside the program";
  for (const DamageCase& c : damages()) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.texture) + ".bmp";

    // Found as ./texture/ in the working directory: the folder as the program names it, then
    // where that is.
    const std::string start = runprog::freshFolder(std::string("texture-messages-") + c.texture);
    layOut(start + "/texture", c);
    runprog::Result r = runprog::run({HOVERDRIFT_PROGRAM}, start, {}, {}, 30);
    EXPECT_EQ(r.err, std::string(c.message) + "\nCould not load the texture " + file +
                         " from the folder ./texture/ (" + canonical(start + "/texture") + "/).\n");
    EXPECT_EQ(r.status, 1);

    // Named absolute with --textures: that path alone.
    const std::string given = start + "/given";
    layOut(given, c);
    r = runprog::run({HOVERDRIFT_PROGRAM, "--textures", given}, start, {}, {}, 30);
    EXPECT_EQ(r.err, std::string(c.message) + "\nCould not load the texture " + file +
                         " from the folder " + given + "/.\n");
    EXPECT_EQ(r.status, 1);

    // Named relative with --textures: as given, then where that is.
    r = runprog::run({HOVERDRIFT_PROGRAM, "--textures=given"}, start, {}, {}, 30);
    EXPECT_EQ(r.err, std::string(c.message) + "\nCould not load the texture " + file +
                         " from the folder given/ (" + canonical(given) + "/).\n");
    EXPECT_EQ(r.status, 1);
  }
}

// A texture that is no regular file: refused at once in one line that says what it is, before a
// byte is read (a device that never ends, a FIFO that no one writes to), with status 1.
TEST(TextureMessages, ATextureThatIsNotARegularFileIsRefusedInOneLine) {
  struct Case {
    const char* name;
    const char* texture;
    const char* kind;
  };
  const Case cases[] = {{"folder", "steel", "a folder"},
                        {"zero", "grass", "a character device"},
                        {"urandom", "tree", "a character device"},
                        {"fifo", "skypoof", "a FIFO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string start = runprog::freshFolder(std::string("texture-messages-") + c.name);
    layOut(start + "/texture", {"none", "", "", ""});
    const std::string file = start + "/texture/" + c.texture + ".bmp";
    fs::remove(file);
    const std::string kind = c.name;
    if (kind == "folder") {
      fs::create_directory(file);
    } else if (kind == "fifo") {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/" + kind, file);
    }
    const runprog::Result r = runprog::run({HOVERDRIFT_PROGRAM}, start, {}, {}, 30);
    EXPECT_EQ(r.err, std::string("Error: DIB file ./texture/") + c.texture +
                         ".bmp is not a regular file but " + c.kind + ".\n");
    EXPECT_EQ(r.status, 1);
  }
}

}  // namespace
