// make_textures: the seven bitmaps come out byte-identical on every run, as well-formed 256 x 256
// 24-bit bottom-up BMPs, tile without a seam, and look like what they are named after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TextureNames.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 256;
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes;
constexpr size_t kPixelBytes = size_t{kSize} * kSize * 3;  // rows of 768 bytes need no padding
constexpr size_t kFileBytes = kPixelOffset + kPixelBytes;

// The table's names, in slot order.
const std::vector<const char*> kNames = testgl::textureNames();

// A list as CMake writes it, NAME;NAME;..., with commas for the semicolons.
std::vector<std::string> splitList(const std::string& list) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    out.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return out;
}

using Bytes = std::vector<uint8_t>;

Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether two files hold the same bytes: if not, their sizes and the first byte that differs.
testing::AssertionResult sameBytes(const Bytes& a, const Bytes& b) {
  if (a == b) {
    return testing::AssertionSuccess() << "the same " << a.size() << " bytes";
  }
  const auto [p, q] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  testing::AssertionResult result = testing::AssertionFailure();
  result << a.size() << " bytes against " << b.size() << "; they differ first at byte "
         << p - a.begin();
  if (p != a.end() && q != b.end()) {
    result << ", " << int(*p) << " against " << int(*q);
  }
  return result;
}

uint32_t le16(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8;
}
uint32_t le32(const Bytes& b, size_t at) {
  return le16(b, at) | le16(b, at + 2) << 16;
}

fs::path outputRoot() {
  const char* dir = std::getenv("HOVERDRIFT_TEST_OUTPUT");
  return fs::path(dir ? dir : ".") / "textures";
}

int runTool(const fs::path& dir) {
  const std::string command = std::string("\"") + MAKE_TEXTURES + "\" \"" + dir.string() + "\"";
  return std::system(command.c_str());
}

struct Rgb {
  double r, g, b;
};

// The pixels of one file, decoded independently of the program's own loader.
class Texels {
 public:
  explicit Texels(const Bytes& file) : file_(file) {}
  // y = 0 is the first stored row, the bottom of the picture.
  Rgb at(int x, int y) const {
    const size_t i = kPixelOffset + (size_t(y) * kSize + x) * 3;
    return {double(file_[i + 2]), double(file_[i + 1]), double(file_[i])};
  }
  Rgb mean() const {
    Rgb sum{0, 0, 0};
    for (int y = 0; y < kSize; y++) {
      for (int x = 0; x < kSize; x++) {
        const Rgb c = at(x, y);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
      }
    }
    const double n = double(kSize) * kSize;
    return {sum.r / n, sum.g / n, sum.b / n};
  }
  // Share of texels for which `pred` holds.
  template <typename Pred>
  double share(Pred pred) const {
    int count = 0;
    for (int y = 0; y < kSize; y++) {
      for (int x = 0; x < kSize; x++) {
        count += pred(at(x, y)) ? 1 : 0;
      }
    }
    return double(count) / (double(kSize) * kSize);
  }

 private:
  const Bytes& file_;
};

double diff(Rgb a, Rgb b) {
  return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3;
}

double luminance(Rgb c) {
  return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

double saturation(Rgb c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// Mean difference between columns a and b (rows a and b, with `rows`).
double lineDiff(const Texels& t, int a, int b, bool rows) {
  double sum = 0;
  for (int i = 0; i < kSize; i++) {
    sum += rows ? diff(t.at(i, a), t.at(i, b)) : diff(t.at(a, i), t.at(b, i));
  }
  return sum / kSize;
}

double meanAdjacentDiff(const Texels& t, bool rows) {
  double sum = 0;
  for (int i = 0; i + 1 < kSize; i++) {
    sum += lineDiff(t, i, i + 1, rows);
  }
  return sum / (kSize - 1);
}

struct Cluster {
  Rgb centre;
  double share;
};

// Groups the texels' colours greedily: the commonest colours (to 4 bits per channel) found the
// clusters, and every other colour joins the nearest cluster within `radius`, or founds its own.
std::vector<Cluster> colourClusters(const Texels& t, double radius) {
  std::map<int, int> bins;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      const Rgb c = t.at(x, y);
      bins[int(c.r) / 16 * 256 + int(c.g) / 16 * 16 + int(c.b) / 16]++;
    }
  }
  std::vector<std::pair<int, int>> byCount;
  for (const auto& [bin, count] : bins) {
    byCount.push_back({count, bin});
  }
  std::sort(byCount.rbegin(), byCount.rend());
  std::vector<Cluster> clusters;
  for (const auto& [count, bin] : byCount) {
    const Rgb c{bin / 256 * 16 + 8.0, bin / 16 % 16 * 16 + 8.0, bin % 16 * 16 + 8.0};
    const double share = double(count) / (double(kSize) * kSize);
    auto near = std::find_if(clusters.begin(), clusters.end(), [&](const Cluster& k) {
      const double dr = k.centre.r - c.r, dg = k.centre.g - c.g, db = k.centre.b - c.b;
      return dr * dr + dg * dg + db * db <= radius * radius;
    });
    if (near == clusters.end()) {
      clusters.push_back({c, share});
    } else {
      near->share += share;
    }
  }
  return clusters;
}

class MakeTextures : public ::testing::Test {
 protected:
  // The tool runs twice per test program, into two fresh folders.
  static void SetUpTestSuite() {
    const fs::path root = outputRoot() / "runs";
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* run : {"run1", "run2"}) {
      status_[run] = runTool(root / run);
      for (const TextureFile& t : kTextureFiles) {
        files_[run][t.name] = readFile(root / run / t.file);
      }
    }
  }

  static const Bytes& file(const char* name) { return files_["run1"][name]; }

  static std::map<std::string, int> status_;
  static std::map<std::string, std::map<std::string, Bytes>> files_;
};

std::map<std::string, int> MakeTextures::status_;
std::map<std::string, std::map<std::string, Bytes>> MakeTextures::files_;

TEST_F(MakeTextures, TwoRunsWriteTheSameSevenFiles) {
  ASSERT_EQ(status_["run1"], 0);
  ASSERT_EQ(status_["run2"], 0);
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(files_["run1"][name].empty());
    EXPECT_TRUE(sameBytes(files_["run1"][name], files_["run2"][name]));
  }
}

// The build draws, installs and packages the files of its own list of textures: that list must be
// the table's names, in slot order, and the tool must write those files and no others.
TEST_F(MakeTextures, TheBuildsListAndTheToolsFilesAreTheTexturesOfTheTable) {
  const std::vector<std::string> cmakeList = splitList(HOVERDRIFT_TEXTURE_LIST);
  ASSERT_EQ(cmakeList.size(), static_cast<std::size_t>(kTextureCount)) << HOVERDRIFT_TEXTURE_LIST;
  for (int k = 0; k < kTextureCount; k++) {
    EXPECT_EQ(cmakeList[k], kTextureFiles[k].name) << "slot " << k << " of tools/CMakeLists.txt";
  }
  std::vector<std::string> written, expected;
  for (const fs::directory_entry& e : fs::directory_iterator(outputRoot() / "runs" / "run1")) {
    written.push_back(e.path().filename().string());
  }
  for (const TextureFile& t : kTextureFiles) {
    expected.push_back(t.file);
  }
  std::sort(written.begin(), written.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(written, expected);
}

TEST_F(MakeTextures, FilesDifferFromEachOther) {
  for (size_t i = 0; i < std::size(kNames); i++) {
    for (size_t j = i + 1; j < std::size(kNames); j++) {
      EXPECT_FALSE(sameBytes(file(kNames[i]), file(kNames[j])))
          << kNames[i] << " and " << kNames[j];
    }
  }
}

// The program reads ./texture/ beside itself: the build must have put the same files there.
TEST_F(MakeTextures, BuildFolderHoldsTheseFiles) {
  const char* bin = std::getenv("HOVERDRIFT_BINARY_DIR");
  ASSERT_NE(bin, nullptr);
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(sameBytes(
        readFile(fs::path(bin) / "texture" / (std::string(name) + kTextureExtension)), file(name)));
  }
}

TEST_F(MakeTextures, HeadersDescribeUncompressed24BitBottomUpImages) {
  struct Field {
    const char* what;
    size_t offset;
    int bytes;
    uint32_t value;
  };
  const Field fields[] = {
      {"magic", 0, 2, 'B' | 'M' << 8},
      {"file size", 2, 4, kFileBytes},
      {"reserved", 6, 4, 0},
      {"pixel offset", 10, 4, kPixelOffset},
      {"info header size", 14, 4, kInfoHeaderBytes},
      {"width", 18, 4, kSize},
      {"height, positive for bottom-up", 22, 4, kSize},
      {"planes", 26, 2, 1},
      {"bits per pixel", 28, 2, 24},
      {"compression", 30, 4, 0},
      {"image size", 34, 4, kPixelBytes},
      {"colours used", 46, 4, 0},
  };
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const Bytes& b = file(name);
    ASSERT_EQ(b.size(), kFileBytes);
    for (const Field& f : fields) {
      EXPECT_EQ(f.bytes == 2 ? le16(b, f.offset) : le32(b, f.offset), f.value) << f.what;
    }
  }
}

// Opposite edges must match about as well as neighbouring columns or rows inside the picture:
// a texture that does not wrap shows a seam along every quadric it is wrapped around.
TEST_F(MakeTextures, EveryTextureTilesWithoutASeam) {
  constexpr double kSeamFactor = 1.5;  // allowed edge mismatch, in units of the inner one
  constexpr double kSeamSlack = 1.0;   // grey levels, so near-flat pictures are not held to zero
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const Texels t(file(name));
    for (bool rows : {false, true}) {
      const double inner = meanAdjacentDiff(t, rows);
      const double edge = lineDiff(t, 0, kSize - 1, rows);
      EXPECT_LE(edge, kSeamFactor * inner + kSeamSlack) << (rows ? "bottom/top" : "left/right");
    }
  }
}

// The picture multiplied by the colour the scene draws it in, as GL's MODULATE does.
Rgb modulated(Rgb c, Rgb by) {
  return {c.r * by.r, c.g * by.g, c.b * by.b};
}

TEST_F(MakeTextures, SkyIsBlueWithWhiteClouds) {
  const Texels t(file("skypoof"));
  const Rgb m = t.mean();
  EXPECT_GT(m.b, m.r + 40);
  EXPECT_GT(m.b, m.g + 15);
  const double cloud = t.share([](Rgb c) { return luminance(c) > 215 && saturation(c) < 40; });
  EXPECT_GT(cloud, 0.08);
  EXPECT_LT(cloud, 0.5);
}

TEST_F(MakeTextures, FoliageAndGrassAreGreen) {
  for (const char* name : {"tree", "grass", "grass2"}) {
    SCOPED_TRACE(name);
    const Rgb m = Texels(file(name)).mean();
    EXPECT_GT(m.g, 1.3 * m.r);
    EXPECT_GT(m.g, 1.5 * m.b);
  }
}

TEST_F(MakeTextures, TreeKeepsLightAndShadeUnderItsGreenTint) {
  const Rgb treeTint{0.5, 1.0, 0.5};  // (0.5, 1.1, 0.5), clamped to 1 by GL
  const Texels t(file("tree"));
  std::vector<double> lum;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      lum.push_back(luminance(modulated(t.at(x, y), treeTint)));
    }
  }
  std::sort(lum.begin(), lum.end());
  EXPECT_LT(lum[lum.size() / 10], 45) << "darker shadows between the leaves";
  EXPECT_GT(lum[lum.size() * 9 / 10], 90) << "sunlit leaves";
}

// Brushed steel: light, nearly colourless, and streaked along t (the length of each blade).
TEST_F(MakeTextures, SteelIsLightGreyAndBrushedAlongT) {
  const Texels t(file("steel"));
  const Rgb m = t.mean();
  EXPECT_GT(luminance(m), 160);
  EXPECT_LT(t.share([](Rgb c) { return saturation(c) > 16; }), 0.01);
  const double across = meanAdjacentDiff(t, false);  // column to column
  const double along = meanAdjacentDiff(t, true);    // row to row
  EXPECT_GT(across, 2.0) << "visible streaks";
  EXPECT_LT(along, 0.5 * across) << "streaks run along the rows' direction of t";
}

TEST_F(MakeTextures, CamouflageHasSeveralDistinctColoursFromNearBlackToTan) {
  constexpr double kClusterRadius = 40;  // grey levels: further apart is another colour
  constexpr double kMinShare = 0.04;
  const Texels t(file("camo2"));
  std::vector<Cluster> major;
  for (const Cluster& c : colourClusters(t, kClusterRadius)) {
    if (c.share >= kMinShare) {
      major.push_back(c);
    }
  }
  ASSERT_GE(major.size(), 4u);
  double darkest = 255, lightest = 0;
  bool green = false, brown = false;
  for (const Cluster& c : major) {
    darkest = std::min(darkest, luminance(c.centre));
    lightest = std::max(lightest, luminance(c.centre));
    green = green || (c.centre.g > c.centre.r + 10 && c.centre.g > c.centre.b + 30);
    brown = brown || (c.centre.r > c.centre.g + 30 && c.centre.g > c.centre.b);
  }
  EXPECT_LT(darkest, 70) << "near-black";
  EXPECT_GT(lightest, 180) << "light tan";
  std::ostringstream colours;
  for (const Cluster& c : major) {
    colours << " (" << c.centre.r << ", " << c.centre.g << ", " << c.centre.b << ") " << c.share;
  }
  EXPECT_TRUE(green) << "no green among the colours and their shares:" << colours.str();
  EXPECT_TRUE(brown) << "no brown among the colours and their shares:" << colours.str();
}

// The helicopter is drawn in the main rotor's (0.4, 0.5, 0.5): what remains must still be seen.
TEST_F(MakeTextures, HelicopterTexturesStayVisibleUnderTheRotorColour) {
  const Rgb rotorColour{0.4, 0.5, 0.5};
  for (const char* name : {"camo2", "glassframe", "steel"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(luminance(modulated(Texels(file(name)).mean(), rotorColour)), 50);
  }
}

TEST_F(MakeTextures, CanopyIsBlueGreyGlassInADarkFrame) {
  const Texels t(file("glassframe"));
  const double frame = t.share([](Rgb c) { return luminance(c) < 100; });
  const double glass =
      t.share([](Rgb c) { return luminance(c) > 150 && c.b > c.r + 15 && saturation(c) < 90; });
  EXPECT_GT(frame, 0.05);
  EXPECT_LT(frame, 0.35);
  EXPECT_GT(glass, 0.5);
}

TEST(MakeTexturesTool, FailsWhenTheOutputFolderCannotBeMade) {
  const fs::path root = outputRoot() / "blocked";
  fs::create_directories(root);
  const fs::path notAFolder = root / "file";
  std::ofstream(notAFolder) << "in the way";
  EXPECT_NE(runTool(notAFolder / "texture"), 0);
}

}  // namespace
