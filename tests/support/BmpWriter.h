// A tiny writer of Windows bitmaps for test fixtures: it writes whatever the fields say, including
// nonsense, so tests can build both good files and every kind of broken one.
#ifndef HOVERDRIFT_TESTS_SUPPORT_BMPWRITER_H
#define HOVERDRIFT_TESTS_SUPPORT_BMPWRITER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bmpfix {

using Bytes = std::vector<unsigned char>;

constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kV4Header = 108;
constexpr std::uint32_t kV5Header = 124;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;

struct Bitmap {
  bool fileHeader = true;
  // 12 writes a core header; 40 and above an info header, zero-filled past its 40 bytes.
  std::uint32_t headerSize = kInfoHeader;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks;    // written right after the header
  std::vector<std::uint32_t> palette;  // 0xRRGGBB, 3 bytes each after a core header, else 4
  Bytes gap;                           // bytes between the colour table and the bits
  Bytes bits;                          // the pixel bits exactly as stored
  bool overrideOffBits = false;        // write offBits instead of the true offset
  std::uint32_t offBits = 0;
};

inline void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xff));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

inline void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

inline Bytes write(const Bitmap& bmp) {
  Bytes dib;
  put32(dib, bmp.headerSize);
  if (bmp.headerSize == kCoreHeader) {
    put16(dib, static_cast<std::uint16_t>(bmp.width));
    put16(dib, static_cast<std::uint16_t>(bmp.height));
    put16(dib, bmp.planes);
    put16(dib, bmp.bitCount);
  } else {
    put32(dib, static_cast<std::uint32_t>(bmp.width));
    put32(dib, static_cast<std::uint32_t>(bmp.height));
    put16(dib, bmp.planes);
    put16(dib, bmp.bitCount);
    put32(dib, bmp.compression);
    put32(dib, static_cast<std::uint32_t>(bmp.bits.size()));
    put32(dib, 2835);  // 72 dpi
    put32(dib, 2835);
    put32(dib, bmp.colorsUsed);
    put32(dib, 0);
    // Longer headers (V4, V5) are zero-filled; absurd sizes are written as the size field only.
    while (dib.size() < bmp.headerSize && dib.size() < kV5Header) {
      dib.push_back(0);
    }
  }
  for (std::uint32_t mask : bmp.masks) {
    put32(dib, mask);
  }
  for (std::uint32_t rgb : bmp.palette) {
    dib.push_back(static_cast<unsigned char>(rgb & 0xff));
    dib.push_back(static_cast<unsigned char>((rgb >> 8) & 0xff));
    dib.push_back(static_cast<unsigned char>((rgb >> 16) & 0xff));
    if (bmp.headerSize != kCoreHeader) {
      dib.push_back(0);
    }
  }
  dib.insert(dib.end(), bmp.gap.begin(), bmp.gap.end());

  Bytes out;
  if (bmp.fileHeader) {
    const std::size_t fileHeaderSize = 14;
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(fileHeaderSize + dib.size() + bmp.bits.size()));
    put32(out, 0);
    put32(out, bmp.overrideOffBits ? bmp.offBits
                                   : static_cast<std::uint32_t>(fileHeaderSize + dib.size()));
  }
  out.insert(out.end(), dib.begin(), dib.end());
  out.insert(out.end(), bmp.bits.begin(), bmp.bits.end());
  return out;
}

// Packs pixel values, rows in stored order, into rows padded to 4 bytes. Values are colour-table
// indices for up to 8 bits, the raw pixel word for 16 and 32 bits, 0xRRGGBB for 24 bits.
inline Bytes packRows(int bitCount, int width, const std::vector<std::uint32_t>& values) {
  Bytes out;
  const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
  for (std::size_t start = 0; start < values.size(); start += width) {
    Bytes row(stride, 0);
    for (int x = 0; x < width; x++) {
      const std::uint32_t v = values[start + x];
      if (bitCount < 8) {
        const int perByte = 8 / bitCount;
        const int shift = 8 - bitCount - (x % perByte) * bitCount;
        row[x / perByte] |= static_cast<unsigned char>(v << shift);
      } else if (bitCount == 24) {
        row[3 * x] = v & 0xff;
        row[3 * x + 1] = (v >> 8) & 0xff;
        row[3 * x + 2] = (v >> 16) & 0xff;
      } else {
        for (int i = 0; i < bitCount / 8; i++) {
          row[x * (bitCount / 8) + i] = (v >> (8 * i)) & 0xff;
        }
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace bmpfix

#endif  // HOVERDRIFT_TESTS_SUPPORT_BMPWRITER_H
