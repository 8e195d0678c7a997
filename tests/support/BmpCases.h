// The table of small bitmaps the decoder is tested with, each with what it must give: the picture
// it holds, or the kind of failure. The decode tests run it, and the fuzzer starts from it.
#ifndef HOVERDRIFT_TESTS_SUPPORT_BMPCASES_H
#define HOVERDRIFT_TESTS_SUPPORT_BMPCASES_H

#include <cstdint>
#include <string>
#include <vector>

#include "support/BmpWriter.h"

namespace bmpfix {

// A picture of 0xRRGGBB pixels as the decoder gives it: red, green and blue bytes a pixel.
inline Bytes toBytes(const std::vector<std::uint32_t>& rgb) {
  Bytes out;
  for (std::uint32_t p : rgb) {
    out.push_back((p >> 16) & 0xff);
    out.push_back((p >> 8) & 0xff);
    out.push_back(p & 0xff);
  }
  return out;
}

enum class Outcome { Decode, UnknownFormat, ConversionError, OutOfMemory };

struct DecodeCase {
  std::string name;
  Bytes file;
  Outcome outcome = Outcome::Decode;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // the expected picture, bottom row first, 0xRRGGBB
};

namespace detail {

// A 5 x 3 picture for the colour-table formats; 5 is odd and not a multiple of 4 or 8, so every
// depth has a part-filled last byte and row padding.
constexpr int kPalWidth = 5;
constexpr int kPalHeight = 3;

inline std::vector<std::uint32_t> palette2() {
  return {0x204060, 0xf0e0d0};
}

inline std::vector<std::uint32_t> palette16() {
  std::vector<std::uint32_t> p;
  for (std::uint32_t i = 0; i < 16; i++) {
    p.push_back((i * 16) << 16 | (255 - i * 16) << 8 | (i * 5 + 1));
  }
  return p;
}

inline std::vector<std::uint32_t> palette256() {
  std::vector<std::uint32_t> p;
  for (std::uint32_t i = 0; i < 256; i++) {
    p.push_back(i << 16 | (255 - i) << 8 | ((i * 7 + 3) & 0xff));
  }
  return p;
}

// Stored row order: bottom row first.
inline std::vector<std::uint32_t> indices1() {
  return {0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1};
}
inline std::vector<std::uint32_t> indices4() {
  return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};
}
inline std::vector<std::uint32_t> indices8() {
  return {0, 3, 200, 7, 1, 4, 2, 6, 5, 0, 255, 128, 3, 1, 2};
}

inline std::vector<std::uint32_t> lookUp(const std::vector<std::uint32_t>& palette,
                                         const std::vector<std::uint32_t>& indices) {
  std::vector<std::uint32_t> rgb;
  for (std::uint32_t i : indices) {
    rgb.push_back(palette[i]);
  }
  return rgb;
}

// Reverses the rows of a picture: turns a top-down stored order into the bottom-up one.
inline std::vector<std::uint32_t> flipRows(const std::vector<std::uint32_t>& v, int width) {
  std::vector<std::uint32_t> out;
  for (std::size_t end = v.size(); end > 0; end -= width) {
    out.insert(out.end(), v.begin() + (end - width), v.begin() + end);
  }
  return out;
}

// A 3 x 2 picture for the direct-colour formats.
constexpr int kRgbWidth = 3;
constexpr int kRgbHeight = 2;
inline std::vector<std::uint32_t> picture24() {
  return {0xff0000, 0x00ff00, 0x0000ff, 0x123456, 0xfedcba, 0x010203};
}

inline Bitmap palettised(int bits, bool core, const std::vector<std::uint32_t>& palette,
                         const std::vector<std::uint32_t>& indices, std::uint32_t colorsUsed = 0) {
  Bitmap b;
  b.headerSize = core ? kCoreHeader : kInfoHeader;
  b.width = kPalWidth;
  b.height = kPalHeight;
  b.bitCount = static_cast<std::uint16_t>(bits);
  b.colorsUsed = colorsUsed;
  b.palette = palette;
  b.bits = packRows(bits, kPalWidth, indices);
  return b;
}

inline Bitmap direct(int bits, const std::vector<std::uint32_t>& pixels) {
  Bitmap b;
  b.width = kRgbWidth;
  b.height = kRgbHeight;
  b.bitCount = static_cast<std::uint16_t>(bits);
  b.bits = packRows(bits, kRgbWidth, pixels);
  return b;
}

// A run-length bitmap with a four-colour table whose entry 0 is not black, so pixels a stream
// leaves unset can be told from zeroed memory.
inline std::vector<std::uint32_t> rlePalette() {
  return {0x111111, 0xff0000, 0x00ff00, 0x0000ff};
}

inline Bitmap rle(std::uint32_t compression, int width, int height, const Bytes& stream) {
  Bitmap b;
  b.width = width;
  b.height = height;
  b.bitCount = compression == kRle8 ? 8 : 4;
  b.compression = compression;
  b.colorsUsed = 4;
  b.palette = rlePalette();
  b.bits = stream;
  return b;
}

inline DecodeCase decodes(const std::string& name, const Bitmap& b,
                          const std::vector<std::uint32_t>& rgb) {
  DecodeCase c;
  c.name = name;
  c.file = write(b);
  c.outcome = Outcome::Decode;
  c.width = b.width;
  c.height = b.height < 0 ? -b.height : b.height;
  c.rgb = rgb;
  return c;
}

inline DecodeCase fails(const std::string& name, const Bytes& file, Outcome outcome) {
  DecodeCase c;
  c.name = name;
  c.file = file;
  c.outcome = outcome;
  return c;
}

inline Bytes truncated(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

}  // namespace detail

inline std::vector<DecodeCase> decodeCases() {
  using namespace detail;
  std::vector<DecodeCase> cases;
  auto add = [&](DecodeCase c) { cases.push_back(std::move(c)); };
  const Outcome kUnknown = Outcome::UnknownFormat;
  const Outcome kConversion = Outcome::ConversionError;

  // ---- Colour-table formats, both header kinds, with and without the file header.
  const std::vector<std::uint32_t> pic1 = lookUp(palette2(), indices1());
  const std::vector<std::uint32_t> pic4 = lookUp(palette16(), indices4());
  const std::vector<std::uint32_t> pic8 = lookUp(palette256(), indices8());
  add(decodes("pal1_info", palettised(1, false, palette2(), indices1(), 2), pic1));
  add(decodes("pal1_core", palettised(1, true, palette2(), indices1()), pic1));
  add(decodes("pal4_info_full_table", palettised(4, false, palette16(), indices4()), pic4));
  add(decodes("pal4_core", palettised(4, true, palette16(), indices4()), pic4));
  add(decodes("pal8_info", palettised(8, false, palette256(), indices8()), pic8));
  add(decodes("pal8_core", palettised(8, true, palette256(), indices8()), pic8));
  {
    Bitmap b = palettised(1, false, palette2(), indices1(), 2);
    b.fileHeader = false;
    add(decodes("pal1_info_no_file_header", b, pic1));
  }
  {
    Bitmap b = palettised(4, true, palette16(), indices4());
    b.fileHeader = false;
    add(decodes("pal4_core_no_file_header", b, pic4));
  }
  {
    Bitmap b = palettised(8, false, palette256(), indices8());
    b.fileHeader = false;
    add(decodes("pal8_info_no_file_header", b, pic8));
  }
  {
    // A short table: only the entries biClrUsed counts are stored.
    const std::vector<std::uint32_t> idx = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 2, 2, 2, 2, 2};
    const std::vector<std::uint32_t> full = palette256();
    const std::vector<std::uint32_t> pal(full.begin(), full.begin() + 5);
    Bitmap b = palettised(8, false, pal, idx, 5);
    b.fileHeader = false;
    add(decodes("pal8_short_table_no_file_header", b, lookUp(pal, idx)));
  }
  {
    // A core bitmap whose table is shorter than 2^bits: the bits' offset says where it ends.
    const std::vector<std::uint32_t> idx = {0, 1, 2, 1, 0, 2, 2, 2, 1, 1, 0, 0, 0, 1, 2};
    const std::vector<std::uint32_t> pal = {0xabcdef, 0x102030, 0x405060};
    add(decodes("pal8_core_sparse_table", palettised(8, true, pal, idx), lookUp(pal, idx)));
  }
  {
    // Unused bytes between the table and the bits, found through the file header's offset.
    Bitmap b = palettised(8, false, palette256(), indices8());
    b.gap = Bytes(10, 0xee);
    add(decodes("pal8_gap_before_bits", b, pic8));
  }
  {
    Bitmap b = palettised(8, false, palette256(), indices8());
    b.height = -kPalHeight;
    b.bits = packRows(8, kPalWidth, flipRows(indices8(), kPalWidth));
    add(decodes("pal8_top_down", b, pic8));
  }
  {
    // More entries than 8 bits can index; the bits follow all of them.
    std::vector<std::uint32_t> pal = palette256();
    for (int i = 0; i < 44; i++) {
      pal.push_back(0x777777);
    }
    Bitmap b = palettised(8, false, pal, indices8(), 300);
    b.fileHeader = false;
    add(decodes("pal8_oversized_table_no_file_header", b, pic8));
  }
  {
    // A huge biClrUsed, but the offset finds the bits and the 256 entries that matter are there.
    Bitmap b = palettised(8, false, palette256(), indices8(), 0x12345678);
    add(decodes("pal8_huge_colors_used_with_offset", b, pic8));
  }

  // ---- Indices past the colour table take entry 0.
  {
    const std::vector<std::uint32_t> idx = {0, 1, 9, 255, 1, 1, 1, 0, 0, 0, 200, 1, 0, 1, 0};
    const std::vector<std::uint32_t> pal = {0x336699, 0xcc9966};
    std::vector<std::uint32_t> want;
    for (std::uint32_t i : idx) {
      want.push_back(pal[i < 2 ? i : 0]);
    }
    add(decodes("pal8_index_past_table", palettised(8, false, pal, idx, 2), want));
  }
  {
    const std::vector<std::uint32_t> idx = {15, 1, 2, 3, 0, 0, 1, 2, 14, 0, 0, 0, 0, 0, 2};
    const std::vector<std::uint32_t> pal = {0x336699, 0xcc9966, 0x010101};
    std::vector<std::uint32_t> want;
    for (std::uint32_t i : idx) {
      want.push_back(pal[i < 3 ? i : 0]);
    }
    add(decodes("pal4_index_past_table", palettised(4, false, pal, idx, 3), want));
  }

  // ---- 24 bits.
  add(decodes("rgb24_info", direct(24, picture24()), picture24()));
  {
    Bitmap b = direct(24, picture24());
    b.headerSize = kCoreHeader;
    add(decodes("rgb24_core", b, picture24()));
  }
  {
    Bitmap b = direct(24, picture24());
    b.fileHeader = false;
    add(decodes("rgb24_no_file_header", b, picture24()));
  }
  {
    // A 24-bit bitmap may carry an (unused) table; without a file header the bits follow it.
    Bitmap b = direct(24, picture24());
    b.fileHeader = false;
    b.colorsUsed = 3;
    b.palette = {0x010101, 0x020202, 0x030303};
    add(decodes("rgb24_with_table_no_file_header", b, picture24()));
  }
  {
    Bitmap b = direct(24, flipRows(picture24(), kRgbWidth));
    b.height = -kRgbHeight;
    add(decodes("rgb24_top_down", b, picture24()));
  }
  {
    // The last row's padding is never read, so a file without it still decodes.
    Bitmap b = direct(24, picture24());
    b.bits.resize(b.bits.size() - 3);
    add(decodes("rgb24_last_row_unpadded", b, picture24()));
  }

  // ---- 16 bits: 5-5-5 by default, any masks with BI_BITFIELDS. Short channels widen to the
  // nearest 8-bit level: 31 -> 255, 16 -> 132, 1 -> 8 for 5 bits; 63 -> 255, 32 -> 130 for 6.
  {
    auto p555 = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
      return r << 10 | g << 5 | b;
    };
    const std::vector<std::uint32_t> px = {p555(31, 0, 0),           p555(0, 31, 0),
                                           p555(0, 0, 31),           p555(16, 1, 0),
                                           p555(1, 16, 31) | 0x8000, p555(31, 31, 31)};
    const std::vector<std::uint32_t> want = {0xff0000, 0x00ff00, 0x0000ff,
                                             0x840800, 0x0884ff, 0xffffff};
    add(decodes("rgb16_default_555", direct(16, px), want));
    Bitmap b = direct(16, px);
    b.compression = kBitfields;
    b.masks = {0x7c00, 0x03e0, 0x001f};
    add(decodes("rgb16_bitfields_555", b, want));
    b.fileHeader = false;
    add(decodes("rgb16_bitfields_555_no_file_header", b, want));
  }
  {
    auto p565 = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
      return r << 11 | g << 5 | b;
    };
    const std::vector<std::uint32_t> px = {p565(31, 0, 0),  p565(0, 63, 0), p565(0, 0, 31),
                                           p565(16, 32, 1), p565(0, 1, 16), p565(31, 63, 31)};
    const std::vector<std::uint32_t> want = {0xff0000, 0x00ff00, 0x0000ff,
                                             0x848208, 0x000484, 0xffffff};
    Bitmap b = direct(16, px);
    b.compression = kBitfields;
    b.masks = {0xf800, 0x07e0, 0x001f};
    add(decodes("rgb16_bitfields_565", b, want));
  }

  // ---- 32 bits: B, G, R, unused by default; any masks with BI_BITFIELDS.
  {
    const std::vector<std::uint32_t> px = {0xaaff0000, 0x0000ff00, 0x000000ff,
                                           0x00123456, 0xfffedcba, 0x00010203};
    add(decodes("rgb32_default", direct(32, px), picture24()));
  }
  {
    // Channels in an unusual order: red in the low byte, blue in the high one.
    std::vector<std::uint32_t> px;
    for (std::uint32_t rgb : picture24()) {
      px.push_back((rgb & 0xff) << 24 | ((rgb >> 8) & 0xff) << 8 | ((rgb >> 16) & 0xff));
    }
    Bitmap b = direct(32, px);
    b.compression = kBitfields;
    b.masks = {0x000000ff, 0x0000ff00, 0xff000000};
    add(decodes("rgb32_bitfields_reordered", b, picture24()));
  }
  {
    // Ten-bit channels narrow to 8 bits: 1023 -> 255, 512 -> 128.
    auto p = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
      return r << 20 | g << 10 | b;
    };
    const std::vector<std::uint32_t> px = {p(1023, 0, 0),  p(0, 1023, 0), p(0, 0, 1023),
                                           p(512, 512, 0), p(0, 0, 512),  p(1023, 1023, 1023)};
    const std::vector<std::uint32_t> want = {0xff0000, 0x00ff00, 0x0000ff,
                                             0x808000, 0x000080, 0xffffff};
    Bitmap b = direct(32, px);
    b.compression = kBitfields;
    b.masks = {0x3ff00000, 0x000ffc00, 0x000003ff};
    add(decodes("rgb32_bitfields_10bit", b, want));
  }
  {
    // One-bit channels at the very top and bottom of the word.
    const std::vector<std::uint32_t> px = {0x80000000, 0x40000000, 0x00000001,
                                           0xc0000001, 0x00000000, 0x3ffffffe};
    const std::vector<std::uint32_t> want = {0xff0000, 0x00ff00, 0x0000ff,
                                             0xffffff, 0x000000, 0x000000};
    Bitmap b = direct(32, px);
    b.compression = kBitfields;
    b.masks = {0x80000000, 0x40000000, 0x00000001};
    add(decodes("rgb32_bitfields_edge_bits", b, want));
  }

  // ---- Run-length encoding with every escape.
  {
    const Bytes stream = {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x02, 0x00,
                          0x00, 0x00,                          // run, odd absolute, EOL
                          0x02, 0x03, 0x00, 0x02, 0x02, 0x01,  // run, delta (2, 1)
                          0x02, 0x02, 0x00, 0x00,              // run, EOL
                          0x00, 0x04, 0x01, 0x02, 0x03, 0x01, 0x00, 0x01};  // even absolute, EOB
    const std::vector<std::uint32_t> idx = {1, 1, 1, 2, 3, 2, 3, 3, 0, 0, 0, 0,
                                            0, 0, 0, 0, 2, 2, 1, 2, 3, 1, 0, 0};
    add(decodes("rle8_all_escapes", rle(kRle8, 6, 4, stream), lookUp(rlePalette(), idx)));
    Bitmap b = rle(kRle8, 6, 4, stream);
    b.fileHeader = false;
    add(decodes("rle8_no_file_header", b, lookUp(rlePalette(), idx)));
  }
  {
    const Bytes stream = {
        0x03, 0x12, 0x00, 0x03, 0x21, 0x30, 0x00, 0x00,  // run, absolute in 2 bytes, EOL
        0x00, 0x05, 0x23, 0x12, 0x30, 0x00, 0x00, 0x02, 0x00, 0x01,  // padded absolute, delta
        0x01, 0x31, 0x00, 0x00,                                      // run, EOL
        0x06, 0x23, 0x00, 0x01};                                     // run, EOB
    const std::vector<std::uint32_t> idx = {1, 2, 1, 2, 1, 3, 2, 3, 1, 2, 3, 0,
                                            0, 0, 0, 0, 0, 3, 2, 3, 2, 3, 2, 3};
    add(decodes("rle4_all_escapes", rle(kRle4, 6, 4, stream), lookUp(rlePalette(), idx)));
  }
  {
    // Runs and deltas that leave the row are clipped at its end, never wrapped into the next.
    const Bytes stream = {0x06, 0x01, 0x00, 0x00, 0x01, 0x02, 0x00, 0x01};
    add(decodes("rle8_run_past_row", rle(kRle8, 4, 2, stream),
                lookUp(rlePalette(), {1, 1, 1, 1, 2, 0, 0, 0})));
    const Bytes absolute = {0x00, 0x06, 0x01, 0x02, 0x03, 0x01, 0x02, 0x03, 0x00, 0x01};
    add(decodes("rle8_absolute_past_row", rle(kRle8, 4, 1, absolute),
                lookUp(rlePalette(), {1, 2, 3, 1})));
    const Bytes delta = {0x00, 0x02, 0x09, 0x00, 0x02, 0x01, 0x00, 0x00, 0x01, 0x03, 0x00, 0x01};
    add(decodes("rle8_delta_past_row", rle(kRle8, 4, 2, delta),
                lookUp(rlePalette(), {0, 0, 0, 0, 3, 0, 0, 0})));
    const Bytes run4 = {0xff, 0x12, 0x00, 0x00, 0x00, 0x05, 0x32, 0x13, 0x20, 0x00, 0x00, 0x01};
    add(decodes("rle4_runs_past_row", rle(kRle4, 3, 2, run4),
                lookUp(rlePalette(), {1, 2, 1, 3, 2, 1})));
  }
  {
    // The pixel right after a clipped run is the next row's first, and here nothing else sets it:
    // a run that went one pixel too far would leave its colour there instead of entry 0.
    const Bytes run = {0x06, 0x01, 0x00, 0x00, 0x00, 0x01};
    add(decodes("rle8_run_clipped_next_row_unset", rle(kRle8, 4, 2, run),
                lookUp(rlePalette(), {1, 1, 1, 1, 0, 0, 0, 0})));
    const Bytes absolute = {0x00, 0x06, 0x01, 0x02, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x01};
    add(decodes("rle8_absolute_clipped_next_row_unset", rle(kRle8, 4, 2, absolute),
                lookUp(rlePalette(), {1, 2, 3, 1, 0, 0, 0, 0})));
    const Bytes run4 = {0x05, 0x12, 0x00, 0x00, 0x00, 0x01};
    add(decodes("rle4_run_clipped_next_row_unset", rle(kRle4, 3, 2, run4),
                lookUp(rlePalette(), {1, 2, 1, 0, 0, 0})));
    const Bytes absolute4 = {0x00, 0x05, 0x32, 0x13, 0x20, 0x00, 0x00, 0x00, 0x00, 0x01};
    add(decodes("rle4_absolute_clipped_next_row_unset", rle(kRle4, 3, 2, absolute4),
                lookUp(rlePalette(), {3, 2, 1, 0, 0, 0})));
    // A run reaching the end of a middle row after a delta; the row above stays unset.
    const Bytes middle = {0x00, 0x02, 0x02, 0x01, 0x03, 0x02, 0x00, 0x00, 0x00, 0x01};
    add(decodes("rle8_run_clipped_in_middle_row", rle(kRle8, 4, 3, middle),
                lookUp(rlePalette(), {0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0})));
  }
  {
    // A delta past the top row ends the picture; whatever follows could only draw outside it.
    const Bytes stream = {0x01, 0x01, 0x00, 0x02, 0x00, 0x05, 0x04, 0x02};
    add(decodes("rle8_delta_past_image", rle(kRle8, 4, 2, stream),
                lookUp(rlePalette(), {1, 0, 0, 0, 0, 0, 0, 0})));
    add(decodes("rle4_delta_past_image", rle(kRle4, 4, 2, stream),
                lookUp(rlePalette(), {0, 0, 0, 0, 0, 0, 0, 0})));
    // Lines past the top, all ended by EOL.
    const Bytes lines = {0x02, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00};
    add(decodes("rle8_lines_past_image", rle(kRle8, 2, 2, lines),
                lookUp(rlePalette(), {1, 1, 2, 2})));
  }
  {
    // Indices past the stored table take entry 0, like unset pixels.
    const Bytes stream = {0x02, 0x07, 0x00, 0x03, 0xff, 0x02, 0x01, 0x00, 0x00, 0x01};
    Bitmap b = rle(kRle8, 5, 1, stream);
    add(decodes("rle8_index_past_table", b, lookUp(rlePalette(), {0, 0, 0, 2, 1})));
  }
  add(fails("rle8_absolute_past_data", write(rle(kRle8, 8, 1, {0x00, 0x08, 0x01, 0x02, 0x03})),
            kConversion));
  add(fails("rle4_absolute_past_data", write(rle(kRle4, 8, 1, {0x00, 0x08, 0x12, 0x31})),
            kConversion));
  add(fails("rle8_no_end_of_bitmap", write(rle(kRle8, 4, 2, {0x02, 0x01, 0x00, 0x00})),
            kConversion));
  add(fails("rle8_delta_cut_short", write(rle(kRle8, 4, 2, {0x00, 0x02, 0x01})), kConversion));
  add(fails("rle8_empty_stream", write(rle(kRle8, 4, 2, {})), kConversion));
  {
    Bitmap b = rle(kRle8, 4, 2, {0x00, 0x01});
    b.height = -2;
    add(fails("rle8_top_down", write(b), kConversion));
  }

  // ---- Sparse streams: a picture left mostly unset by an early end-of-bitmap, by deltas or by
  // lines ended early is valid however few bytes the stream has. Unset pixels take entry 0.
  {
    const int w = 32, h = 16;
    add(decodes("rle8_sparse_end_of_bitmap_only", rle(kRle8, w, h, {0x00, 0x01}),
                std::vector<std::uint32_t>(w * h, rlePalette()[0])));
  }
  {
    // A 256 x 256 texture all of the background colour, written as one end-of-bitmap.
    const int side = 256;
    add(decodes("rle4_sparse_texture_of_one_colour", rle(kRle4, side, side, {0x00, 0x01}),
                std::vector<std::uint32_t>(side * side, rlePalette()[0])));
  }
  {
    // One pixel at the bottom left, a delta (10, 62), a run at (11, 62) and (12, 62), the end.
    const int side = 64;
    std::vector<std::uint32_t> idx(side * side, 0);
    idx[0] = 1;
    idx[62 * side + 11] = 2;
    idx[62 * side + 12] = 2;
    add(decodes(
        "rle8_sparse_deltas",
        rle(kRle8, side, side, {0x01, 0x01, 0x00, 0x02, 0x0a, 0x3e, 0x02, 0x02, 0x00, 0x01}),
        lookUp(rlePalette(), idx)));
    idx[0] = 3;
    idx[62 * side + 11] = 1;
    idx[62 * side + 12] = 2;
    idx[62 * side + 13] = 1;
    add(decodes(
        "rle4_sparse_deltas",
        rle(kRle4, side, side, {0x01, 0x30, 0x00, 0x02, 0x0a, 0x3e, 0x03, 0x12, 0x00, 0x01}),
        lookUp(rlePalette(), idx)));
  }
  {
    // Each line one pixel long, ended by end-of-line.
    const int w = 128, h = 64;
    std::vector<std::uint32_t> idx(w * h, 0);
    idx[0] = 2;
    idx[w] = 3;
    add(decodes("rle8_sparse_short_lines",
                rle(kRle8, w, h, {0x01, 0x02, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01}),
                lookUp(rlePalette(), idx)));
  }
  // Past the bound on a run-length picture, 8192 x 8192 pixels in any shape, nothing is allocated
  // however short the stream. (At the bound it decodes; see the decode tests.)
  const Outcome kNoMemory = Outcome::OutOfMemory;
  add(fails("rle8_pixels_just_over_bound", write(rle(kRle8, 8192, 8193, {0x00, 0x01})), kNoMemory));
  add(fails("rle4_pixels_just_over_bound", write(rle(kRle4, 8193, 8192, {0x00, 0x01})), kNoMemory));
  add(fails("rle8_one_row_just_over_bound", write(rle(kRle8, 8192 * 8192 + 1, 1, {0x00, 0x01})),
            kNoMemory));
  add(fails("rle8_tiny_stream_huge_picture",
            write(rle(kRle8, 10000, 10000, {0x00, 0x02, 0xff, 0xff, 0x00, 0x01})), kNoMemory));
  add(fails("rle4_tiny_stream_huge_picture", write(rle(kRle4, 16384, 16384, {0x00, 0x01})),
            kNoMemory));
  add(fails("rle8_picture_past_every_bound", write(rle(kRle8, 65536, 65536, {0x00, 0x01})),
            kNoMemory));

  // ---- Truncated or foreign headers.
  const Bytes good = write(direct(24, picture24()));
  add(fails("empty_file", {}, kUnknown));
  add(fails("file_header_cut", truncated(good, 7), kUnknown));
  add(fails("file_header_only", truncated(good, 14), kUnknown));
  add(fails("info_header_cut", truncated(good, 14 + 20), kUnknown));
  {
    Bitmap b = direct(24, picture24());
    b.headerSize = kCoreHeader;
    add(fails("core_header_cut", truncated(write(b), 14 + 8), kUnknown));
    b.fileHeader = false;
    add(fails("core_header_cut_no_file_header", truncated(write(b), 10), kUnknown));
  }
  add(fails("header_size_cut", Bytes{40, 0, 0}, kUnknown));
  for (std::uint32_t size : {0u, 16u, 52u, 56u, 64u, 0xffffffffu}) {
    Bitmap b = direct(24, picture24());
    b.headerSize = size;
    add(fails("header_size_" + std::to_string(size), write(b), kUnknown));
  }
  {
    Bitmap b = palettised(8, false, palette256(), indices8());
    b.headerSize = kV4Header;
    add(fails("v4_header", write(b), kUnknown));
    b.headerSize = kV5Header;
    add(fails("v5_header", write(b), kUnknown));
  }

  // ---- Truncated tables and pixel data, offsets that point nowhere.
  {
    Bitmap b = palettised(8, false, palette256(), indices8());
    b.fileHeader = false;
    add(fails("palette_cut", truncated(write(b), 40 + 100 * 4), kConversion));
    Bitmap c = palettised(8, true, palette256(), indices8());
    c.fileHeader = false;
    add(fails("core_palette_cut", truncated(write(c), 12 + 3 * 255 + 2), kConversion));
    // A core bitmap's bits that start right after its header leave no room for a single entry
    // of the table they index.
    Bitmap d = palettised(8, true, {}, indices8());
    add(fails("core_palette_none", write(d), kConversion));
  }
  {
    // biClrUsed larger than the file: without a file header the bits would start past the end.
    Bitmap b = palettised(8, false, palette256(), indices8(), 1000000);
    b.fileHeader = false;
    add(fails("pal8_colors_used_past_file", write(b), kConversion));
    Bitmap c = direct(24, picture24());
    c.fileHeader = false;
    c.colorsUsed = 0x10000000;
    add(fails("rgb24_colors_used_past_file", write(c), kConversion));
    // With a file header only the entries 8 bits can index must be there; here 4 are.
    Bitmap d = palettised(8, false, {1, 2, 3, 4}, indices1(), 0x7fffffff);
    add(fails("pal8_colors_used_past_file_with_offset", write(d), kConversion));
  }
  add(fails("pixels_cut", truncated(good, good.size() - 4), kConversion));
  add(fails("pixels_missing", truncated(good, 54), kConversion));
  {
    Bitmap b = direct(24, picture24());
    b.overrideOffBits = true;
    b.offBits = static_cast<std::uint32_t>(good.size() + 1);
    add(fails("offset_past_end", write(b), kConversion));
    b.offBits = 0xffffffff;
    add(fails("offset_max", write(b), kConversion));
    b.offBits = 30;
    add(fails("offset_inside_header", write(b), kConversion));
    b.offBits = static_cast<std::uint32_t>(good.size() - 2);
    add(fails("offset_leaves_too_little", write(b), kConversion));
  }

  // ---- Sizes and fields no bitmap can have.
  {
    struct Dims {
      const char* name;
      std::int32_t width, height;
      std::uint16_t bits;
    };
    const Dims dims[] = {
        {"width_zero", 0, 2, 24},
        {"width_negative", -3, 2, 24},
        {"height_zero", 3, 0, 24},
        {"bytes_overflow_32_bits", 65536, 65536, 24},
        {"bytes_overflow_64_bits", 0x7fffffff, 0x7fffffff, 32},
        {"height_most_negative", 0x7fffffff, INT32_MIN, 32},
        {"width_most_negative", INT32_MIN, 1, 8},
        {"pixels_just_over_cap", 16384, 16385, 1},
        {"pixels_at_cap_without_data", 16384, 16384, 1},
    };
    for (const Dims& d : dims) {
      Bitmap b = direct(d.bits, std::vector<std::uint32_t>(6, 0));
      b.width = d.width;
      b.height = d.height;
      b.palette = palette2();
      add(fails(d.name, write(b), kConversion));
    }
    Bitmap core = direct(24, picture24());
    core.headerSize = kCoreHeader;
    core.width = 65535;
    core.height = 65535;
    add(fails("core_bytes_overflow_32_bits", write(core), kConversion));
  }
  for (std::uint16_t planes : {0, 2, 30000}) {
    Bitmap b = direct(24, picture24());
    b.planes = planes;
    add(fails("planes_" + std::to_string(planes), write(b), kConversion));
  }
  for (std::uint16_t bits : {0, 2, 3, 7, 9, 33, 48, 64, 30000}) {
    Bitmap b = direct(24, picture24());
    b.bitCount = bits;
    b.palette = palette16();
    add(fails("bit_count_" + std::to_string(bits), write(b), kConversion));
  }
  for (std::uint16_t bits : {16, 32}) {
    Bitmap b = direct(bits, std::vector<std::uint32_t>(6, 0));
    b.headerSize = kCoreHeader;
    add(fails("core_bit_count_" + std::to_string(bits), write(b), kConversion));
  }
  {
    struct Pairing {
      const char* name;
      std::uint16_t bits;
      std::uint32_t compression;
    };
    const Pairing pairings[] = {
        {"rle8_with_4_bits", 4, kRle8},
        {"rle4_with_8_bits", 8, kRle4},
        {"rle8_with_24_bits", 24, kRle8},
        {"bitfields_with_8_bits", 8, kBitfields},
        {"bitfields_with_24_bits", 24, kBitfields},
        {"jpeg", 24, 4},
        {"png", 24, 5},
        {"alpha_bitfields", 32, 6},
        {"compression_huge", 24, 0x7fffffff},
    };
    for (const Pairing& p : pairings) {
      Bitmap b = direct(24, picture24());
      b.bitCount = p.bits;
      b.compression = p.compression;
      b.palette = palette16();
      b.masks = {0xff0000, 0xff00, 0xff};
      add(fails(p.name, write(b), kConversion));
    }
  }
  {
    struct Masks {
      const char* name;
      std::uint16_t bits;
      std::vector<std::uint32_t> masks;
    };
    const Masks masks[] = {
        {"masks_zero_red", 16, {0, 0x03e0, 0x001f}},
        {"masks_all_zero", 32, {0, 0, 0}},
        {"masks_overlapping", 16, {0xf800, 0x0fe0, 0x001f}},
        {"masks_same", 32, {0xff, 0xff, 0xff}},
        {"masks_with_holes", 32, {0xff0f0000, 0x0000ff00, 0x000000ff}},
        {"masks_past_16_bits", 16, {0x001f0000, 0x03e0, 0x001f}},
        {"masks_whole_word_and_zero", 32, {0xffffffff, 0, 0}},
        {"masks_cut_short", 32, {0xff0000}},
        {"masks_missing", 16, {}},
    };
    for (const Masks& m : masks) {
      Bitmap b = direct(m.bits, std::vector<std::uint32_t>(6, 0));
      b.compression = kBitfields;
      b.masks = m.masks;
      b.fileHeader = false;
      b.bits.clear();  // masks the file cannot back are read from past its end
      Bytes file = write(b);
      if (m.masks.size() == 3) {
        Bitmap withBits = b;
        withBits.bits = packRows(m.bits, kRgbWidth, std::vector<std::uint32_t>(6, 0));
        file = write(withBits);
      }
      add(fails(m.name, file, kConversion));
    }
  }
  return cases;
}

}  // namespace bmpfix

#endif  // HOVERDRIFT_TESTS_SUPPORT_BMPCASES_H
