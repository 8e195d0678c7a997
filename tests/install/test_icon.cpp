// The committed icon data/hoverdrift.png is what the program's own model draws: make_icon draws it
// again with the build's textures on the test run's display, and the two pictures must agree. When
// the helicopter or a texture changes, tools/make_icon.sh draws the icon anew for the commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/PngRead.h"
#include "support/RunProgram.h"

namespace {

constexpr int kIconSize = 128;  // pixels, as installed in hicolor/128x128
// Another build of Mesa may round a few edge pixels differently; a changed model or texture moves
// whole parts of the picture.
constexpr double kMaxMeanDifference = 1.0;  // levels of 255, over all channels
constexpr double kMaxChangedShare = 0.01;   // of pixels with a channel off by more than ...
constexpr int kChangedBy = 24;              // ... this many levels

TEST(Icon, TheCommittedIconIsWhatTheModelDrawsNow) {
  const char* build = std::getenv("HOVERDRIFT_BINARY_DIR");
  const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
  ASSERT_NE(build, nullptr);
  ASSERT_NE(source, nullptr);
  const std::string dir = runprog::freshFolder("icon");
  const std::string drawnPath = dir + "/hoverdrift.png";
  const runprog::Result r =
      runprog::run({MAKE_ICON, std::string(build) + "/texture", drawnPath}, "", {}, {}, 120);
  ASSERT_EQ(r.status, 0) << r.err;

  std::string drawnError, committedError;
  const testgl::Image drawn = testgl::readPng(drawnPath, &drawnError);
  const testgl::Image committed =
      testgl::readPng(std::string(source) + "/data/hoverdrift.png", &committedError);
  ASSERT_EQ(drawnError, "");
  ASSERT_EQ(committedError, "");
  ASSERT_EQ(drawn.width, kIconSize);
  ASSERT_EQ(drawn.height, kIconSize);
  ASSERT_EQ(committed.width, kIconSize);
  ASSERT_EQ(committed.height, kIconSize);

  long total = 0;
  int changed = 0;
  for (std::size_t i = 0; i < drawn.rgb.size(); i += 3) {
    int worst = 0;
    for (int c = 0; c < 3; c++) {
      const int d = std::abs(drawn.rgb[i + c] - committed.rgb[i + c]);
      total += d;
      worst = std::max(worst, d);
    }
    changed += worst > kChangedBy ? 1 : 0;
  }
  const double mean = static_cast<double>(total) / static_cast<double>(drawn.rgb.size());
  const double share = static_cast<double>(changed) / (kIconSize * kIconSize);
  EXPECT_LE(mean, kMaxMeanDifference)
      << "drawn now: " << drawnPath << "; run tools/make_icon.sh and commit data/hoverdrift.png";
  EXPECT_LE(share, kMaxChangedShare) << "drawn now: " << drawnPath;

  // The helicopter stands in the middle of the sky: the picture's middle is not sky-coloured.
  // Sky pixels are blue above all or near-white cloud; the camouflage is green and brown.
  int notSky = 0;
  for (int y = kIconSize / 4; y < 3 * kIconSize / 4; y++) {
    for (int x = kIconSize / 4; x < 3 * kIconSize / 4; x++) {
      const unsigned char* p = &committed.rgb[3 * (y * kIconSize + x)];
      const bool sky = p[2] > p[0] + 30 && p[2] > p[1];
      const bool cloud = p[0] > 200 && p[1] > 200 && p[2] > 200;
      notSky += sky || cloud ? 0 : 1;
    }
  }
  EXPECT_GT(notSky, kIconSize * kIconSize / 16) << "the middle of the icon is nearly all sky";
}

}  // namespace
