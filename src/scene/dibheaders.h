// The layout of a Windows bitmap's headers, for the decoder's own files: the 14-byte file header,
// the 12-byte core or 40-byte info header, the picture's shape, the channels of a 16- or 32-bit
// pixel and the colour table, each read and checked (dibheaders.cpp). The pixels are decoded by
// what the checked layout says (dibpixels.cpp), and a file is read no further than its headers
// say the bitmap takes (dibfile.cpp). auxdib.h is the decoder's interface to the rest.
#ifndef HOVERDRIFT_SCENE_DIBHEADERS_H
#define HOVERDRIFT_SCENE_DIBHEADERS_H

#include <cstddef>
#include <cstdint>

namespace dib {

// The 14-byte file header: "BM", file size, two reserved words, offset of the pixel bits.
constexpr std::size_t kFileHeaderSize = 14;

// The two info-header kinds we read; every other size (OS/2 2.x, V4, V5, ...) is refused.
constexpr std::uint32_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER

constexpr std::uint32_t kCompressionRgb = 0;        // BI_RGB
constexpr std::uint32_t kCompressionRle8 = 1;       // BI_RLE8
constexpr std::uint32_t kCompressionRle4 = 2;       // BI_RLE4
constexpr std::uint32_t kCompressionBitfields = 3;  // BI_BITFIELDS

// BI_BITFIELDS puts three 32-bit masks (red, green, blue) right after a 40-byte header.
constexpr std::size_t kBitfieldMaskCount = 3;
constexpr std::size_t kBitfieldMaskBytes = 4 * kBitfieldMaskCount;

// Colour-table entries: blue, green, red after a core header; blue, green, red, unused after an
// info header.
constexpr std::size_t kCoreEntryBytes = 3;
constexpr std::size_t kInfoEntryBytes = 4;
constexpr unsigned kMaxPaletteBits = 8;
constexpr std::size_t kMaxPaletteEntries = 1u << kMaxPaletteBits;

// No texture of ours comes near this (it is 768 MiB of RGB); anything larger is a lie in the header
// or more than we are prepared to allocate for a file of unknown origin. Uncompressed bitmaps must
// also hold every pixel, so for them the file's own size is the tighter bound.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// The most pixels a run-length bitmap may have, in any shape. A valid stream can end the picture
// early or skip most of it with deltas (a 256 x 256 texture of one colour is a single
// end-of-bitmap), so its length says nothing, and however short it is the whole picture is
// allocated and filled. The pixels of 8192 x 8192 are far beyond any texture we draw (ours are
// 256 x 256) and keep what two bytes of stream can make us allocate to 192 MiB of RGB; a larger
// picture is refused as memory we will not give, "Out of memory.".
constexpr std::uint64_t kRleMaxPixels = std::uint64_t{8192} * 8192;

struct Rgb {
  unsigned char r, g, b;
};

// One colour channel of a 16- or 32-bit pixel: where its bits are and how to widen or narrow them
// to 8 bits, rounding to the nearest of the 256 levels.
struct Channel {
  std::uint32_t mask = 0;
  unsigned shift = 0;
  std::uint64_t max = 1;  // the largest value of the channel once shifted down

  unsigned char level(std::uint32_t pixel) const {
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<unsigned char>((v * 255 + max / 2) / max);
  }
};

// Everything the headers say about the pixel data, checked.
struct Layout {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  bool topDown = false;
  unsigned bitCount = 0;
  std::uint32_t compression = kCompressionRgb;
  Rgb palette[kMaxPaletteEntries] = {};
  Channel channels[kBitfieldMaskCount];
  std::size_t bitsOffset = 0;
};

// What the 14-byte file header says, when the file has one: a bare DIB (as a resource holds it)
// starts at its info header.
struct FileHeader {
  bool present = false;
  std::uint32_t offBits = 0;  // where the pixel bits start, from the start of the file
};

// What the info header says, before any of it is checked.
struct InfoHeader {
  std::uint32_t size = 0;  // kCoreHeaderSize or kInfoHeaderSize
  bool core = false;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative for a top-down bitmap
  std::uint32_t planes = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = kCompressionRgb;
  std::uint32_t colorsUsed = 0;
};

// Each reader below returns null on success, or the message to fail with (auxdib.h's).

// The file header, if the bytes start with one. A file that starts with "BM" and then ends inside
// the header is no bitmap of ours.
const char* readFileHeader(const unsigned char* bytes, std::size_t size, FileHeader* header);

// The info header at `start`, of one of the two kinds we read.
const char* readInfoHeader(const unsigned char* bytes, std::size_t size, std::size_t start,
                           InfoHeader* header);

// Whether a bitmap of `bitCount` bits a pixel, compressed so, is one we decode; `core` for a core
// header, which has no 16- or 32-bit form.
bool bitCountAllowed(bool core, unsigned bitCount, std::uint32_t compression);

// The entries the file's colour table declares, whether or not the file holds them all. A core
// bitmap always declares its full table, but some writers store a shorter one: the offset of the
// bits, which lies past the table's start, tells.
std::uint64_t declaredTableEntries(const FileHeader& file, const InfoHeader& info,
                                   std::uint64_t tableStart);

// Reads and checks the headers, the masks and the colour table.
const char* readLayout(const unsigned char* bytes, std::size_t size, Layout* layout);

}  // namespace dib

#endif  // HOVERDRIFT_SCENE_DIBHEADERS_H
