// make_textures OUTPUT_DIR: draws the texture images (scene/texturetable.h) Hoverdrift reads at
// start-up and writes them as 256 x 256 24-bit Windows bitmaps into OUTPUT_DIR (created if
// missing).
//
// The pictures are procedural so that the repository holds no binary art. They must come out
// byte for byte the same on every machine, so everything here is integer arithmetic: a hash-based
// lattice noise in 16-bit fixed point and a small integer random generator, no floating point, no
// clock and no <random> distributions (whose output the standard leaves to the library).
//
// Every picture tiles in both directions: the noise is periodic over the image and every stroke
// or leaf that crosses an edge continues on the opposite one. The scene wraps the quadric textures
// around their pieces, so a seam would show as a line down every blade, cone and sphere.
//
// The scene multiplies each texture by the current colour (GL's default MODULATE), which is dark
// for most of them: the helicopter by (0.4, 0.5, 0.5), the rotors by (0.3, 0.2, 0.3) and
// (0.4, 0.5, 0.5), the trees by (0.5, 1.1, 0.5). The palettes below are therefore lighter than the
// things they show, so that what reaches the screen still reads as camouflage, steel or foliage.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/texturetable.h"

namespace {

// --- Image and colour ------------------------------------------------------------------------

// Texels per side. A power of two, as OpenGL 1.1 requires, and a multiple of 4 so that rows need
// no padding either in the file or in the loader's unpadded upload.
constexpr int kSize = 256;

struct Rgb {
  int r, g, b;
};

// Fixed-point blend weights run from 0 (all of a) to kBlendOne (all of b).
constexpr int kBlendOne = 256;

Rgb mix(Rgb a, Rgb b, int w) {
  return {a.r + (b.r - a.r) * w / kBlendOne, a.g + (b.g - a.g) * w / kBlendOne,
          a.b + (b.b - a.b) * w / kBlendOne};
}

// Scales a colour by w / kBlendOne (w may exceed kBlendOne to brighten).
Rgb scale(Rgb c, int w) {
  return {c.r * w / kBlendOne, c.g * w / kBlendOne, c.b * w / kBlendOne};
}

Rgb add(Rgb c, int d) {
  return {c.r + d, c.g + d, c.b + d};
}

int wrap(int v) {
  return ((v % kSize) + kSize) % kSize;
}

// Row y = 0 is the bottom of the picture, texture coordinate t = 0, and the first row in the file.
class Image {
 public:
  Image() : px_(kSize * kSize, Rgb{0, 0, 0}) {}
  // Coordinates wrap, so drawing across an edge continues on the opposite side.
  Rgb& at(int x, int y) { return px_[wrap(y) * kSize + wrap(x)]; }
  const Rgb& at(int x, int y) const { return px_[wrap(y) * kSize + wrap(x)]; }

 private:
  std::vector<Rgb> px_;
};

// A scalar value per texel, for noise fields that are thresholded by their own distribution.
class Field {
 public:
  Field() : v_(kSize * kSize, 0) {}
  int& at(int x, int y) { return v_[wrap(y) * kSize + wrap(x)]; }
  int at(int x, int y) const { return v_[wrap(y) * kSize + wrap(x)]; }
  // Box blur of the given radius, wrapping at the edges like everything else here.
  Field blurred(int radius) const {
    Field rows, out;
    const int n = 2 * radius + 1;
    for (int y = 0; y < kSize; y++) {
      for (int x = 0; x < kSize; x++) {
        int64_t sum = 0;
        for (int d = -radius; d <= radius; d++) {
          sum += at(x + d, y);
        }
        rows.at(x, y) = static_cast<int>(sum / n);
      }
    }
    for (int y = 0; y < kSize; y++) {
      for (int x = 0; x < kSize; x++) {
        int64_t sum = 0;
        for (int d = -radius; d <= radius; d++) {
          sum += rows.at(x, y + d);
        }
        out.at(x, y) = static_cast<int>(sum / n);
      }
    }
    return out;
  }
  // The value below which `permille` thousandths of the texels lie.
  int quantile(int permille) const {
    std::vector<int> sorted = v_;
    const size_t k = std::min(sorted.size() - 1, sorted.size() * permille / 1000);
    std::nth_element(sorted.begin(), sorted.begin() + k, sorted.end());
    return sorted[k];
  }

 private:
  std::vector<int> v_;
};

// --- Random numbers and noise ----------------------------------------------------------------

// One mixing step of a 32-bit integer hash (the "lowbias32" finaliser): every input bit affects
// every output bit, which is all the lattice noise needs.
uint32_t mixBits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

uint32_t hash3(uint32_t x, uint32_t y, uint32_t seed) {
  return mixBits(x * 0x8da6b343u ^ mixBits(y * 0xd8163841u ^ mixBits(seed + 0x9e3779b9u)));
}

// A counter hashed per draw: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed) {}
  uint32_t next() { return mixBits(state_++ * 0x9e3779b9u + 0x632be5abu); }
  // An integer in [lo, hi].
  int range(int lo, int hi) { return lo + static_cast<int>(next() % uint32_t(hi - lo + 1)); }

 private:
  uint32_t state_;
};

// Noise values and interpolation fractions are 16-bit fixed point: 0 .. kNoiseOne.
constexpr int kNoiseOne = 1 << 16;
constexpr int kNoiseHalf = kNoiseOne / 2;
// Noise is sampled at positions in 1/kSub of a texel, so warped lookups fall between texels.
constexpr int kSub = 256;

int64_t wrapMod(int64_t v, int64_t m) {
  return ((v % m) + m) % m;
}

// Hermite smoothstep 3f^2 - 2f^3 on a fixed-point fraction: hides the lattice's grid.
int fade(int64_t f) {
  return static_cast<int>(f * f / kNoiseOne * (3 * kNoiseOne - 2 * f) / kNoiseOne);
}

int lerp(int a, int b, int f) {
  return a + static_cast<int>(int64_t(b - a) * f / kNoiseOne);
}

// Value noise on a lattice of cellW x cellH texel cells, periodic over the image: the lattice
// index wraps at kSize / cell, so both cell sizes must divide kSize (all callers pass powers of
// two). Unequal cells stretch the noise, which gives the steel its streaks.
int valueNoise(int64_t x, int64_t y, int cellW, int cellH, uint32_t seed) {
  const int64_t period = int64_t{kSize} * kSub;
  x = wrapMod(x, period);
  y = wrapMod(y, period);
  const int64_t spanX = int64_t{cellW} * kSub;
  const int64_t spanY = int64_t{cellH} * kSub;
  const int cellsX = kSize / cellW;
  const int cellsY = kSize / cellH;
  const int ix = static_cast<int>(x / spanX);
  const int iy = static_cast<int>(y / spanY);
  const int fx = fade(x % spanX * kNoiseOne / spanX);
  const int fy = fade(y % spanY * kNoiseOne / spanY);
  const int ix1 = (ix + 1) % cellsX;
  const int iy1 = (iy + 1) % cellsY;
  auto corner = [seed](int cx, int cy) { return static_cast<int>(hash3(cx, cy, seed) >> 16); };
  const int bottom = lerp(corner(ix, iy), corner(ix1, iy), fx);
  const int top = lerp(corner(ix, iy1), corner(ix1, iy1), fx);
  return lerp(bottom, top, fy);
}

// Fractal sum of `octaves` layers of value noise, the first with square cells of `cell` texels,
// each next one half the cell size and half the weight. Result in 0 .. kNoiseOne.
int fbm(int64_t x, int64_t y, int cell, int octaves, uint32_t seed) {
  int64_t sum = 0;
  int64_t weight = 0;
  int amp = 1 << octaves;
  for (int o = 0; o < octaves && cell >= 1; o++) {
    sum += int64_t{amp} * valueNoise(x, y, cell, cell, seed + 7919u * o);
    weight += amp;
    amp /= 2;
    cell /= 2;
  }
  return static_cast<int>(sum / weight);
}

// fbm whose lookup position is pushed about by two further noise fields by up to `warp` texels:
// turns round noise blobs into the ragged, flowing outlines of camouflage and cloud.
int warpedFbm(int x, int y, int cell, int octaves, int warp, uint32_t seed) {
  const int64_t px = int64_t{x} * kSub;
  const int64_t py = int64_t{y} * kSub;
  const int64_t dx =
      int64_t{fbm(px, py, cell / 2, 3, seed ^ 0x51a3u) - kNoiseHalf} * warp * kSub / kNoiseHalf;
  const int64_t dy =
      int64_t{fbm(px, py, cell / 2, 3, seed ^ 0xc0feu) - kNoiseHalf} * warp * kSub / kNoiseHalf;
  return fbm(px + dx, py + dy, cell, octaves, seed);
}

// Maps v from [lo, hi] to a blend weight 0 .. kBlendOne, clamped, with a smooth start and end.
int smoothRamp(int v, int lo, int hi) {
  if (v <= lo) {
    return 0;
  }
  if (v >= hi) {
    return kBlendOne;
  }
  const int64_t f = int64_t(v - lo) * kNoiseOne / (hi - lo);
  return fade(f) * kBlendOne / kNoiseOne;
}

// A small per-texel jitter in [-amount, amount]: the grain of cloth, metal or turf.
int grain(int x, int y, uint32_t seed, int amount) {
  return static_cast<int>(hash3(x, y, seed) % uint32_t(2 * amount + 1)) - amount;
}

// --- Grass (slots 0 and 5: loaded, never drawn) ------------------------------------------------

struct GrassStyle {
  Rgb soilDark, soilLight;  // the turf between the blades
  Rgb bladeDark, bladeLight;
  Rgb bladeDry;        // an occasional straw-coloured blade
  int blades;          // how many blades are drawn
  int minLen, maxLen;  // blade length in texels
  int maxLean;         // sideways drift from root to tip, in texels
  int dryPercent;      // share of straw-coloured blades
  uint32_t seed;
};

// Turf noise under a thicket of short blades, each a line from its root upward whose colour
// lightens toward the tip.
Image drawGrass(const GrassStyle& st) {
  constexpr int kTurfCell = 32;
  Image img;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      const int n = fbm(int64_t{x} * kSub, int64_t{y} * kSub, kTurfCell, 4, st.seed);
      img.at(x, y) = mix(st.soilDark, st.soilLight, n * kBlendOne / kNoiseOne);
    }
  }
  Rng rng(st.seed);
  for (int i = 0; i < st.blades; i++) {
    const int x0 = rng.range(0, kSize - 1);
    const int y0 = rng.range(0, kSize - 1);
    const int len = rng.range(st.minLen, st.maxLen);
    const int lean = rng.range(-st.maxLean, st.maxLean);
    const bool dry = rng.range(0, 99) < st.dryPercent;
    const Rgb root = dry ? scale(st.bladeDry, 180)
                         : mix(st.bladeDark, st.bladeLight, rng.range(0, kBlendOne / 2));
    const Rgb tip =
        dry ? st.bladeDry : mix(st.bladeDark, st.bladeLight, rng.range(kBlendOne / 2, kBlendOne));
    for (int k = 0; k < len; k++) {
      const int x = x0 + lean * k * k / (len * len);  // blades bend more toward the tip
      img.at(x, y0 + k) = mix(root, tip, k * kBlendOne / len);
    }
  }
  return img;
}

// Slot 0: a meadow of dark turf and long blades.
constexpr GrassStyle kMeadow = {
    {38, 70, 22},    // soil dark
    {70, 112, 38},   // soil light
    {40, 96, 28},    // blade dark
    {120, 178, 64},  // blade light
    {170, 168, 90},  // blade dry
    3000,            // blades
    6,               // min length
    14,              // max length
    4,               // max lean
    6,               // dry percent
    101u,            // seed
};

// Slot 5: a second, lusher turf: denser, shorter and a little yellower.
constexpr GrassStyle kLawn = {
    {52, 84, 26},     // soil dark
    {92, 130, 44},    // soil light
    {58, 118, 34},    // blade dark
    {150, 196, 80},   // blade light
    {190, 182, 100},  // blade dry
    4500,             // blades
    4,                // min length
    9,                // max length
    3,                // max lean
    12,               // dry percent
    202u,             // seed
};

Image drawGrass1() {
  return drawGrass(kMeadow);
}
Image drawGrass2() {
  return drawGrass(kLawn);
}

// --- Steel (slot 1: rotors) -----------------------------------------------------------------

// Brushed metal: light grey with fine streaks running along t, which on every blade is its
// length (GLU cylinders run t along their axis), over a faint broad sheen.
Image drawSteel() {
  constexpr int kBase = 196;         // grey level before streaks and sheen
  constexpr int kSheen = 14;         // +- broad brightness swell
  constexpr int kFineStreak = 12;    // +- one-texel streaks
  constexpr int kWideStreak = 8;     // +- four-texel streaks
  constexpr int kGrain = 3;          // +- per-texel grain
  constexpr Rgb kTint = {-3, 0, 4};  // a cool cast, kept small: steel has almost no colour
  constexpr uint32_t kSeed = 303u;
  Image img;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      const int64_t px = int64_t{x} * kSub;
      const int64_t py = int64_t{y} * kSub;
      const int sheen = fbm(px, py, 128, 2, kSeed) - kNoiseHalf;
      const int fine = valueNoise(px, py, 1, 32, kSeed + 1) - kNoiseHalf;
      const int wide = valueNoise(px, py, 4, 128, kSeed + 2) - kNoiseHalf;
      const int v = kBase + sheen * kSheen / kNoiseHalf + fine * kFineStreak / kNoiseHalf +
                    wide * kWideStreak / kNoiseHalf + grain(x, y, kSeed + 3, kGrain);
      img.at(x, y) = {v + kTint.r, v + kTint.g, v + kTint.b};
    }
  }
  return img;
}

// --- Camouflage (slot 2: cabin, fuselage, fin) ----------------------------------------------

// Woodland pattern: large interlocking light green and brown blobs, with dark green patches,
// black branch-like shapes and small light tan spots laid over them, all with hard edges as
// printed cloth has. Each colour beyond the base comes from its own noise field, thresholded at
// the quantile that gives it its share of the cloth.
Image drawCamo() {
  constexpr Rgb kLightGreen = {152, 174, 98};
  constexpr Rgb kBrown = {178, 118, 68};
  constexpr Rgb kDarkGreen = {88, 124, 64};
  constexpr Rgb kBlack = {44, 46, 38};
  constexpr Rgb kTan = {234, 216, 162};
  constexpr int kBrownPermille = 460;      // brown's share of the light green / brown base
  constexpr int kDarkGreenPermille = 800;  // dark green covers the top 20% of its own field
  constexpr int kBlackPermille = 880;      // black the top 12% of its own field
  constexpr int kTanPermille = 930;        // tan the top 7% of its own field
  constexpr int kGrain = 4;
  constexpr uint32_t kSeed = 404u;
  Field base, darkGreen, black, tan;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      base.at(x, y) = warpedFbm(x, y, 64, 4, 14, kSeed);
      darkGreen.at(x, y) = warpedFbm(x, y, 64, 4, 12, kSeed + 10);
      black.at(x, y) = warpedFbm(x, y, 32, 4, 10, kSeed + 20);
      tan.at(x, y) = warpedFbm(x, y, 32, 4, 8, kSeed + 30);
    }
  }
  const int brownBelow = base.quantile(kBrownPermille);
  const int darkGreenAbove = darkGreen.quantile(kDarkGreenPermille);
  const int blackAbove = black.quantile(kBlackPermille);
  const int tanAbove = tan.quantile(kTanPermille);
  Image img;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      Rgb c = base.at(x, y) < brownBelow ? kBrown : kLightGreen;
      if (black.at(x, y) > blackAbove) {
        c = kBlack;
      } else if (tan.at(x, y) > tanAbove) {
        c = kTan;
      } else if (darkGreen.at(x, y) > darkGreenAbove) {
        c = kDarkGreen;
      }
      img.at(x, y) = add(c, grain(x, y, kSeed + 40, kGrain));
    }
  }
  return img;
}

// --- Canopy glass (slot 3: cockpit) ----------------------------------------------------------

// Light blue-grey glass with two soft diagonal reflections, crossed by dark frame bars. On the
// canopy sphere s runs around its long axis, starting at the top, so the vertical bars become the
// roof spine, the two side rails and a keel, and the horizontal ones hoops across the glass.
Image drawGlass() {
  constexpr Rgb kGlassDeep = {150, 172, 194};
  constexpr Rgb kGlassLight = {214, 226, 240};
  constexpr Rgb kGleam = {244, 248, 252};
  constexpr Rgb kFrame = {42, 46, 52};
  constexpr Rgb kFrameEdge = {86, 92, 100};  // the bevel catching light along each bar
  constexpr int kBarColumns[] = {0, 64, 128, 192};
  constexpr int kBarRows[] = {96, 176};
  constexpr int kBarHalfWidth = 3;
  // Reflections run along x + 2y, which is periodic in both directions over the image.
  struct Band {
    int from, to;  // position along the diagonal, 0 .. kSize
    int strength;  // peak blend toward kGleam
  };
  constexpr Band kBands[] = {{40, 78, 150}, {96, 108, 110}};
  constexpr int kBandSoftness = 10;  // texels over which a band fades in and out
  constexpr uint32_t kSeed = 505u;
  Image img;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      const int n = fbm(int64_t{x} * kSub, int64_t{y} * kSub, 128, 3, kSeed);
      Rgb c = mix(kGlassDeep, kGlassLight, n * kBlendOne / kNoiseOne);
      const int d = wrap(x + 2 * y);
      for (const Band& b : kBands) {
        const int in = std::min(smoothRamp(d, b.from - kBandSoftness, b.from),
                                kBlendOne - smoothRamp(d, b.to, b.to + kBandSoftness));
        c = mix(c, kGleam, in * b.strength / kBlendOne);
      }
      img.at(x, y) = c;
    }
  }
  auto distance = [](int a, int b) {
    const int d = wrap(a - b);
    return std::min(d, kSize - d);
  };
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      int nearest = kSize;
      for (int col : kBarColumns) {
        nearest = std::min(nearest, distance(x, col));
      }
      for (int row : kBarRows) {
        nearest = std::min(nearest, distance(y, row));
      }
      if (nearest < kBarHalfWidth) {
        img.at(x, y) = kFrame;
      } else if (nearest == kBarHalfWidth) {
        img.at(x, y) = kFrameEdge;
      }
    }
  }
  return img;
}

// --- Sky (slot 4: the sky sphere, seen from inside) -------------------------------------------

// Blue sky with soft white clouds. The sphere's axis is the world's horizontal z axis, so there
// is no "up" in this picture: the blue and the clouds are spread evenly over it.
Image drawSky() {
  constexpr Rgb kBlueDeep = {66, 122, 214};
  constexpr Rgb kBlueLight = {132, 180, 240};
  constexpr Rgb kCloudShadow = {196, 206, 224};
  constexpr Rgb kCloudLit = {253, 253, 255};
  constexpr int kClearPermille = 540;  // share of the sky with no cloud at all
  constexpr int kDensePermille = 900;  // from here on a cloud is fully opaque
  constexpr int kShadeBlur = 3;        // texels: shading follows the puff, not its fine wisps
  constexpr int kLightOffset = 4;      // texels toward the light for the shading difference
  constexpr int kShadeGain = 6;        // contrast of the shading
  constexpr uint32_t kSeed = 606u;
  Field cloud;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      cloud.at(x, y) = warpedFbm(x, y, 32, 5, 6, kSeed);
    }
  }
  const Field soft = cloud.blurred(kShadeBlur);
  const int clear = cloud.quantile(kClearPermille);
  const int dense = cloud.quantile(kDensePermille);
  Image img;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      const int n = fbm(int64_t{x} * kSub, int64_t{y} * kSub, 128, 2, kSeed + 1);
      const Rgb blue = mix(kBlueDeep, kBlueLight, n * kBlendOne / kNoiseOne);
      // Where the puff thins toward the light, this side of it is lit.
      const int slope = soft.at(x, y) - soft.at(x - kLightOffset, y + kLightOffset);
      const int lit =
          std::clamp(kBlendOne * 3 / 4 + slope * kShadeGain * kBlendOne / kNoiseOne, 0, kBlendOne);
      const Rgb puff = mix(kCloudShadow, kCloudLit, lit);
      img.at(x, y) = mix(blue, puff, smoothRamp(cloud.at(x, y), clear, dense));
    }
  }
  return img;
}

// --- Tree foliage (slot 6: the cones) --------------------------------------------------------

// cos and sin of k * 11.25 degrees for k = 0..7, scaled by 1024; the other half turn is these
// rotated by 90 degrees. A table keeps the leaf angles exact on every machine.
constexpr int kTrigOne = 1024;
constexpr int kCosSin[8][2] = {{1024, 0},  {1004, 200}, {946, 392}, {851, 569},
                               {724, 724}, {569, 851},  {392, 946}, {200, 1004}};

// Leaf sizes are in sixteenths of a texel, fine enough for the rim and the midrib to fall
// between texel centres.
constexpr int kLeafUnit = 16;

struct LeafLayer {
  int count;
  Rgb dark, light;                   // leaf colours are drawn from between these
  int minHalfLength, maxHalfLength;  // in kLeafUnit
};

// Dense overlapping leaves on a shadowed ground, layer over layer, darkest first so that the
// gaps between the upper leaves show shadow. A broad noise field makes whole clumps sunlit or
// shaded, and each leaf is lighter on one side of its midrib and darker at its rim.
Image drawTree() {
  constexpr Rgb kShadow = {22, 54, 24};
  constexpr LeafLayer kLayers[] = {
      {1800, {34, 78, 30}, {58, 112, 40}, 48, 80},
      {1700, {60, 120, 40}, {100, 160, 56}, 48, 96},
      {900, {110, 170, 60}, {160, 214, 96}, 40, 72},
  };
  constexpr int kLeafAspect = 2;     // leaves are this many times longer than wide
  constexpr int kClumpDark = 150;    // brightness of a fully shaded clump, of kBlendOne
  constexpr int kClumpBright = 290;  // and of a fully sunlit one
  constexpr int kRimPermille = 700;  // outer share of the leaf radius drawn as darker rim
  constexpr int kRimShade = 200;     // rim brightness, of kBlendOne
  constexpr int kLitSide = 280;      // the lit half of a leaf, of kBlendOne
  constexpr int kShadedSide = 220;   // and the other half, of kBlendOne
  constexpr uint32_t kSeed = 707u;
  Image img;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      img.at(x, y) = add(kShadow, grain(x, y, kSeed, 6));
    }
  }
  Rng rng(kSeed);
  for (const LeafLayer& layer : kLayers) {
    for (int i = 0; i < layer.count; i++) {
      const int cx = rng.range(0, kSize - 1);
      const int cy = rng.range(0, kSize - 1);
      const int a = rng.range(layer.minHalfLength, layer.maxHalfLength);
      const int b = a / kLeafAspect;
      const int k = rng.range(0, 15);
      const int cs = k < 8 ? kCosSin[k][0] : -kCosSin[k - 8][1];
      const int sn = k < 8 ? kCosSin[k][1] : kCosSin[k - 8][0];
      const int clump = fbm(int64_t{cx} * kSub, int64_t{cy} * kSub, 64, 3, kSeed + 1);
      const int bright = kClumpDark + (kClumpBright - kClumpDark) * clump / kNoiseOne;
      const Rgb leaf = scale(mix(layer.dark, layer.light, rng.range(0, kBlendOne)), bright);
      const int reach = a / kLeafUnit + 1;
      const int64_t a2 = int64_t{a} * a;
      const int64_t b2 = int64_t{b} * b;
      for (int dy = -reach; dy <= reach; dy++) {
        for (int dx = -reach; dx <= reach; dx++) {
          // Leaf frame in kLeafUnit: u along the leaf, v across it.
          const int64_t u = (int64_t{dx} * cs + int64_t{dy} * sn) * kLeafUnit / kTrigOne;
          const int64_t v = (int64_t{dy} * cs - int64_t{dx} * sn) * kLeafUnit / kTrigOne;
          const int64_t r = u * u * b2 + v * v * a2;  // r <= a2 * b2 inside the ellipse
          if (r > a2 * b2) {
            continue;
          }
          const bool rim = r * 1000 > a2 * b2 * kRimPermille * kRimPermille / 1000;
          const int side = v > 0 ? kLitSide : kShadedSide;
          img.at(cx + dx, cy + dy) = scale(leaf, rim ? kRimShade : side);
        }
      }
    }
  }
  return img;
}

// --- BMP file --------------------------------------------------------------------------------

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;  // BITMAPINFOHEADER
constexpr int kBitsPerPixel = 24;
constexpr int kPixelsPerMetre = 2835;  // 72 dots per inch, a conventional value nobody reads
constexpr char kMagic[2] = {'B', 'M'};

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

uint8_t clampByte(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Uncompressed, bottom-up, blue-green-red rows padded to four bytes, every header field written
// byte by byte in little-endian order so the file does not depend on the host's layout.
std::vector<uint8_t> encodeBmp(const Image& img) {
  const uint32_t rowBytes = (kSize * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = rowBytes * kSize;
  const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
  std::vector<uint8_t> out;
  out.reserve(offset + pixelBytes);
  out.push_back(kMagic[0]);
  out.push_back(kMagic[1]);
  put32(out, offset + pixelBytes);  // file size
  put16(out, 0);                    // reserved
  put16(out, 0);                    // reserved
  put32(out, offset);               // where the pixel rows start
  put32(out, kInfoHeaderBytes);
  put32(out, kSize);  // width
  put32(out, kSize);  // height; positive means the bottom row comes first
  put16(out, 1);      // colour planes
  put16(out, kBitsPerPixel);
  put32(out, 0);  // no compression (BI_RGB)
  put32(out, pixelBytes);
  put32(out, kPixelsPerMetre);
  put32(out, kPixelsPerMetre);
  put32(out, 0);  // colours used: none, there is no palette
  put32(out, 0);  // important colours: all
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      const Rgb& c = img.at(x, y);
      out.push_back(clampByte(c.b));
      out.push_back(clampByte(c.g));
      out.push_back(clampByte(c.r));
    }
    for (uint32_t pad = kSize * 3; pad < rowBytes; pad++) {
      out.push_back(0);
    }
  }
  return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

// The picture of each slot of the texture table, row k for slot k; the file names come from the
// table.
struct Texture {
  TextureSlot slot;
  Image (*draw)();
};
constexpr Texture kTextures[] = {
    {kGrassTexture, drawGrass1}, {kSteelTexture, drawSteel}, {kCamouflageTexture, drawCamo},
    {kGlassTexture, drawGlass},  {kSkyTexture, drawSky},     {kGrass2Texture, drawGrass2},
    {kTreeTexture, drawTree},
};
static_assert(sizeof kTextures / sizeof kTextures[0] == kTextureCount,
              "a picture for every slot of the texture table");
constexpr bool picturesInSlotOrder() {
  for (int k = 0; k < kTextureCount; k++) {
    if (kTextures[k].slot != k) {
      return false;
    }
  }
  return true;
}
static_assert(picturesInSlotOrder(), "kTextures: row k draws slot k");

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_textures: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  for (const Texture& t : kTextures) {
    const std::filesystem::path path = dir / kTextureFiles[t.slot].file;
    if (!writeFile(path, encodeBmp(t.draw()))) {
      std::fprintf(stderr, "make_textures: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
