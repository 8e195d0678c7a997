// Texture loading with a real GL context: loadbmp's texture object, its state and its texels.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scene/bmpload.h"
#include "support/BmpCases.h"
#include "support/BmpWriter.h"
#include "support/GlTestWindow.h"

namespace {

using bmpfix::Bytes;
using bmpfix::toBytes;

std::string writeFixture(const std::string& name, const Bytes& bytes) {
  const std::string path = testgl::outputDir() + "/" + name + ".bmp";
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

// Level 0 of the bound texture as tightly packed RGB, rows bottom first.
Bytes readTexture(int width, int height) {
  Bytes texels(static_cast<std::size_t>(width) * height * 3);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return texels;
}

TEST(BmpLoad, ThreeByTwoLoadsIntoABoundLinearTextureUncorrupted) {
  testgl::resetState();
  // A width of 3 gives 9-byte rows, which only load right with byte alignment.
  bmpfix::Bitmap b;
  b.width = 3;
  b.height = 2;
  const std::vector<std::uint32_t> pixels = {0x0000ff, 0x00ff00, 0xff0000,
                                             0x102030, 0x405060, 0x708090};
  b.bits = bmpfix::packRows(24, 3, pixels);
  const std::string path = writeFixture("bmp_load_3x2", bmpfix::write(b));

  GLuint textures[3] = {0, 0, 0};
  ASSERT_TRUE(loadbmp(textures, path.c_str(), 1));
  EXPECT_NE(textures[1], 0u);
  EXPECT_EQ(textures[0], 0u);
  EXPECT_EQ(textures[2], 0u);

  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), textures[1]);
  GLint minFilter = 0;
  GLint magFilter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  EXPECT_EQ(minFilter, GL_LINEAR);
  EXPECT_EQ(magFilter, GL_LINEAR);
  GLint width = 0;
  GLint height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(readTexture(3, 2), toBytes(pixels));

  // The rest of the program keeps GL's usual unpack alignment.
  GLint unpack = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  EXPECT_EQ(unpack, 4);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(1, &textures[1]);
}

TEST(BmpLoad, EveryDecodableFixtureUploadsItsPicture) {
  testgl::resetState();
  int loaded = 0;
  for (const bmpfix::DecodeCase& c : bmpfix::decodeCases()) {
    if (c.outcome != bmpfix::Outcome::Decode) {
      continue;
    }
    SCOPED_TRACE(c.name);
    const std::string path = writeFixture("bmp_load_" + c.name, c.file);
    GLuint texture = 0;
    ASSERT_TRUE(loadbmp(&texture, path.c_str(), 0));
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(readTexture(c.width, c.height), toBytes(c.rgb));
    glDeleteTextures(1, &texture);
    loaded++;
  }
  EXPECT_GT(loaded, 20);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(BmpLoad, FirstStoredRowIsTheBottomOfTheTexture) {
  // 2 x 2: first stored row blue, second red. Drawn over the whole window with t = 0 at the
  // bottom, the lower half must show blue and the upper half red.
  testgl::resetState();
  bmpfix::Bitmap b;
  b.width = 2;
  b.height = 2;
  b.bits = bmpfix::packRows(24, 2, {0x0000ff, 0x0000ff, 0xff0000, 0xff0000});
  const std::string path = writeFixture("bmp_load_blue_bottom", bmpfix::write(b));
  GLuint texture = 0;
  ASSERT_TRUE(loadbmp(&texture, path.c_str(), 0));

  glEnable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  const testgl::Image frame = testgl::readBack();

  // At a quarter and three quarters of the height the samples fall on texel centres.
  const int quarter = testgl::kWindowSize / 4;
  const unsigned char* low = frame.at(testgl::kWindowSize / 2, quarter);
  const unsigned char* high = frame.at(testgl::kWindowSize / 2, 3 * quarter);
  const bool ok =
      low[0] < 8 && low[1] < 8 && low[2] > 247 && high[0] > 247 && high[1] < 8 && high[2] < 8;
  if (!ok) {
    const std::string shot = testgl::savePng(frame, "bmp_load_blue_bottom");
    ADD_FAILURE() << "lower half (" << int(low[0]) << ", " << int(low[1]) << ", " << int(low[2])
                  << "), upper half (" << int(high[0]) << ", " << int(high[1]) << ", "
                  << int(high[2]) << "); screenshot " << shot;
  }
  glDeleteTextures(1, &texture);
}

TEST(BmpLoad, NullFileNameReturnsFalseAndChangesNothing) {
  testgl::resetState();
  GLuint existing = 0;
  glGenTextures(1, &existing);
  glBindTexture(GL_TEXTURE_2D, existing);
  GLuint textures[2] = {77, 78};
  EXPECT_FALSE(loadbmp(textures, nullptr, 0));
  EXPECT_EQ(textures[0], 77u);
  EXPECT_EQ(textures[1], 78u);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), existing);
  // Nor was anything uploaded into the texture that was bound.
  GLint width = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(1, &existing);
}

TEST(BmpLoadDeathTest, UnloadableFileEndsTheProgramAfterTheMessage) {
  // Re-run the program for the child rather than fork it, so the child has its own GL window.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string missing = testgl::outputDir() + "/bmp_load_missing.bmp";
  std::remove(missing.c_str());
  GLuint textures[1] = {0};
  EXPECT_EXIT(loadbmp(textures, missing.c_str(), 0),
              testing::ExitedWithCode(kTextureLoadFailedStatus),
              "Error: Failed to open DIB file .*bmp_load_missing\\.bmp \\(No such file or "
              "directory\\)\\.");
}

// A grey 24-bit bitmap of width x height pixels in the test output.
std::string writeGrey(const std::string& name, int width, int height) {
  bmpfix::Bitmap b;
  b.width = width;
  b.height = height;
  b.bits = bmpfix::packRows(
      24, width, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0x808080));
  return writeFixture(name, bmpfix::write(b));
}

GLint maxTextureSize() {
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  return limit;
}

TEST(BmpLoad, ATextureOfTheDriversLargestSizeStillLoads) {
  testgl::resetState();
  const GLint limit = maxTextureSize();
  ASSERT_GT(limit, 0);
  // An error an earlier call left behind is not the upload's.
  glEnable(GL_TEXTURE_BINDING_2D);
  const std::string path = writeGrey("bmp_load_widest", limit, 1);
  GLuint textures[1] = {0};
  ASSERT_TRUE(loadbmp(textures, path.c_str(), 0));
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, limit);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(1, textures);
}

// One pixel over the limit either way: the message names the file, its size and the limit.
struct TooLargeCase {
  const char* name;
  int extraWidth, extraHeight;  // pixels beyond 1 x 1, the limit added to the one that is 1
};

class BmpLoadTooLargeDeathTest : public ::testing::TestWithParam<TooLargeCase> {};

TEST_P(BmpLoadTooLargeDeathTest, EndsTheProgramNamingTheFileItsSizeAndTheLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const GLint limit = maxTextureSize();
  ASSERT_GT(limit, 0);
  const int width = 1 + GetParam().extraWidth * limit;
  const int height = 1 + GetParam().extraHeight * limit;
  const std::string name = std::string("bmp_load_too_") + GetParam().name;
  const std::string path = writeGrey(name, width, height);
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  const std::string most = std::to_string(limit) + " x " + std::to_string(limit);
  GLuint textures[1] = {0};
  EXPECT_EXIT(loadbmp(textures, path.c_str(), 0), testing::ExitedWithCode(kTextureLoadFailedStatus),
              "Error: DIB file .*" + name + "\\.bmp is " + size +
                  " pixels; this OpenGL takes at most " + most + "\\.");
}

INSTANTIATE_TEST_SUITE_P(Sides, BmpLoadTooLargeDeathTest,
                         ::testing::Values(TooLargeCase{"wide", 1, 0}, TooLargeCase{"tall", 0, 1}),
                         [](const ::testing::TestParamInfo<TooLargeCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
