// The Windows bitmap decoder behind auxDIBImageLoadA.
//
// Every input is treated as hostile. Header fields are read one at a time, little-endian, through a
// cursor that refuses to step past the end of the bytes. Sizes are computed in 64 bits after the
// width and height have each been bounded, so no product can wrap. Uncompressed pixel data must be
// present in full before anything is allocated. A run-length stream may leave any part of the
// picture unset, so its length says nothing about the picture's size; there a fixed bound on the
// picture itself limits what we allocate. Runs and deltas that leave the picture are clipped, and
// palette indices past the file's colour table take entry 0.
#include "scene/auxdib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kDibOpenFailed = "Failed to open DIB file %s.\n";
const char* const kDibOpenFailedBecause = "Failed to open DIB file %s (%s).\n";
const char* const kDibNotRegular = "DIB file %s is not a regular file but %s.\n";
const char* const kDibUnknownFormat = "Unknown DIB file format.";
const char* const kDibOutOfMemory = "Out of memory.";
const char* const kDibConversionError = "Image file conversion error.";

namespace {

// The 14-byte file header: "BM", file size, two reserved words, offset of the pixel bits.
constexpr std::uint32_t kFileMagic = 0x4D42;  // "BM" read as a little-endian word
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

// Masks a 16- or 32-bit pixel gets without BI_BITFIELDS: 5-5-5 and 8-8-8 with the top bits unused.
constexpr std::uint32_t kDefaultMasks16[kBitfieldMaskCount] = {0x7c00, 0x03e0, 0x001f};
constexpr std::uint32_t kDefaultMasks32[kBitfieldMaskCount] = {0x00ff0000, 0x0000ff00, 0x000000ff};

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

// Run-length escapes: a zero count followed by one of these.
constexpr unsigned kRleEndOfLine = 0;
constexpr unsigned kRleEndOfBitmap = 1;
constexpr unsigned kRleDelta = 2;

struct Rgb {
  unsigned char r, g, b;
};

// Reads little-endian fields one after another. A read past the end yields 0 and marks the
// cursor overrun, so a run of reads can be checked once at the end.
class Cursor {
 public:
  Cursor(const unsigned char* bytes, std::size_t size, std::size_t pos)
      : bytes_(bytes), size_(size), pos_(pos), overrun_(pos > size) {}

  std::uint32_t u16() { return take(2); }
  std::uint32_t u32() { return take(4); }
  std::int32_t s32() {
    const std::uint32_t v = take(4);
    // Two's complement without relying on an implementation-defined conversion.
    return v <= 0x7fffffffu ? static_cast<std::int32_t>(v) : -static_cast<std::int32_t>(~v) - 1;
  }
  bool overrun() const { return overrun_; }

 private:
  std::uint32_t take(std::size_t n) {
    if (overrun_ || size_ - pos_ < n) {
      overrun_ = true;
      return 0;
    }
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; i++) {
      v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += n;
    return v;
  }

  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t pos_;
  bool overrun_;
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

// A mask must be one non-empty run of bits inside the pixel: an empty mask has no level to scale
// (and no bit to find its shift by), and bits beyond the pixel can never be set.
bool makeChannel(std::uint32_t mask, unsigned pixelBits, Channel* channel) {
  if (mask == 0) {
    return false;
  }
  if (pixelBits < 32 && (mask >> pixelBits) != 0) {
    return false;
  }
  unsigned shift = 0;
  while (((mask >> shift) & 1u) == 0) {
    shift++;
  }
  const std::uint64_t field = static_cast<std::uint64_t>(mask) >> shift;
  if ((field & (field + 1)) != 0) {
    return false;  // holes in the mask
  }
  channel->mask = mask;
  channel->shift = shift;
  channel->max = field;
  return true;
}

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

bool bitCountAllowed(bool core, unsigned bitCount, std::uint32_t compression) {
  switch (compression) {
    case kCompressionRgb:
      if (core) {
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
      }
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
             bitCount == 32;
    case kCompressionRle8:
      return bitCount == 8;
    case kCompressionRle4:
      return bitCount == 4;
    case kCompressionBitfields:
      return bitCount == 16 || bitCount == 32;
    default:
      return false;  // JPEG, PNG and the rest are not bitmaps we can convert
  }
}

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

// The file header, if the bytes start with one. A file that starts with "BM" and then ends inside
// the header is no bitmap of ours.
const char* readFileHeader(const unsigned char* bytes, std::size_t size, FileHeader* header) {
  Cursor file(bytes, size, 0);
  if (file.u16() == kFileMagic && !file.overrun()) {
    header->present = true;
    file.u32();  // bfSize: often wrong in the wild, and we know the real size
    file.u16();  // reserved
    file.u16();  // reserved
    header->offBits = file.u32();
    if (file.overrun()) {
      return kDibUnknownFormat;
    }
  }
  return nullptr;
}

// The info header at `start`, of one of the two kinds we read.
const char* readInfoHeader(const unsigned char* bytes, std::size_t size, std::size_t start,
                           InfoHeader* header) {
  Cursor info(bytes, size, start);
  header->size = info.u32();
  if (info.overrun() || (header->size != kCoreHeaderSize && header->size != kInfoHeaderSize)) {
    return kDibUnknownFormat;
  }
  header->core = header->size == kCoreHeaderSize;
  if (header->core) {
    // The core header's sizes are unsigned words: no top-down form.
    header->width = info.u16();
    header->height = info.u16();
    header->planes = info.u16();
    header->bitCount = info.u16();
  } else {
    header->width = info.s32();
    header->height = info.s32();
    header->planes = info.u16();
    header->bitCount = info.u16();
    header->compression = info.u32();
    info.u32();  // biSizeImage: may be 0 or wrong; the sizes below are computed, not trusted
    info.u32();  // horizontal resolution
    info.u32();  // vertical resolution
    header->colorsUsed = info.u32();
    info.u32();  // important colours
  }
  if (info.overrun()) {
    return kDibUnknownFormat;  // the header is cut short, so it is not one of ours
  }
  return nullptr;
}

// The picture's sides, its direction and its pixel format, checked and put into the layout.
const char* takePictureShape(const InfoHeader& header, Layout* layout) {
  if (header.planes != 1 || header.width <= 0 || header.height == 0) {
    return kDibConversionError;
  }
  if (!bitCountAllowed(header.core, header.bitCount, header.compression)) {
    return kDibConversionError;
  }
  layout->topDown = header.height < 0;
  // Compressed bitmaps are bottom-up by definition: a run-length stream has no top-down form.
  if (layout->topDown && header.compression != kCompressionRgb &&
      header.compression != kCompressionBitfields) {
    return kDibConversionError;
  }
  // Each side is below 2^32, so their product cannot wrap a 64-bit integer; decode() bounds it.
  layout->width = static_cast<std::uint64_t>(header.width);
  layout->height = static_cast<std::uint64_t>(header.height < 0 ? -header.height : header.height);
  layout->bitCount = header.bitCount;
  layout->compression = header.compression;
  return nullptr;
}

// The channels of a 16- or 32-bit pixel: BI_BITFIELDS's masks, which follow the header at
// `*tableStart` and move the colour table past them, or the default ones. Each mask must make a
// channel, and no two may share a bit.
const char* readChannels(const unsigned char* bytes, std::size_t size, std::uint64_t* tableStart,
                         Layout* layout) {
  std::uint32_t masks[kBitfieldMaskCount];
  if (layout->compression == kCompressionBitfields) {
    Cursor maskCursor(bytes, size, static_cast<std::size_t>(*tableStart));
    for (std::uint32_t& mask : masks) {
      mask = maskCursor.u32();
    }
    if (maskCursor.overrun()) {
      return kDibConversionError;
    }
    *tableStart += kBitfieldMaskBytes;
  } else {
    std::memcpy(masks, layout->bitCount == 16 ? kDefaultMasks16 : kDefaultMasks32, sizeof masks);
  }
  for (std::size_t c = 0; c < kBitfieldMaskCount; c++) {
    if (!makeChannel(masks[c], layout->bitCount, &layout->channels[c])) {
      return kDibConversionError;
    }
  }
  if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0) {
    return kDibConversionError;
  }
  return nullptr;
}

// The entries the file's colour table declares, whether or not the file holds them all. A core
// bitmap always declares its full table, but some writers store a shorter one: the offset of the
// bits, which lies past the table's start, tells.
std::uint64_t declaredTableEntries(const FileHeader& file, const InfoHeader& info,
                                   std::uint64_t tableStart) {
  if (info.bitCount > kMaxPaletteBits) {
    return info.core ? 0 : info.colorsUsed;
  }
  const std::uint64_t fullTable = std::uint64_t{1} << info.bitCount;
  if (!info.core) {
    return info.colorsUsed == 0 ? fullTable : info.colorsUsed;
  }
  std::uint64_t entries = fullTable;
  if (file.present) {
    const std::uint64_t room = (file.offBits - tableStart) / kCoreEntryBytes;
    if (room < entries) {
      entries = room;
    }
  }
  return entries;
}

// The palette of a bitmap of up to 8 bits, read from the `entries` at `tableStart`. Entries past
// 2^bits can never be indexed; entries a file lacks are taken as index 0.
const char* readPalette(const unsigned char* bytes, std::size_t size, std::size_t entryBytes,
                        std::uint64_t tableStart, std::uint64_t entries, Layout* layout) {
  const std::uint64_t fullTable = std::uint64_t{1} << layout->bitCount;
  const std::uint64_t used = entries < fullTable ? entries : fullTable;
  if (used == 0) {
    return kDibConversionError;
  }
  if (tableStart > size || (size - tableStart) / entryBytes < used) {
    return kDibConversionError;  // truncated colour table
  }
  const unsigned char* entry = bytes + tableStart;
  for (std::size_t i = 0; i < used; i++, entry += entryBytes) {
    layout->palette[i] = Rgb{entry[2], entry[1], entry[0]};
  }
  for (std::size_t i = static_cast<std::size_t>(used); i < kMaxPaletteEntries; i++) {
    layout->palette[i] = layout->palette[0];
  }
  return nullptr;
}

// Reads and checks the headers, the masks and the colour table. Returns null on success or the
// message to fail with.
const char* readLayout(const unsigned char* bytes, std::size_t size, Layout* layout) {
  FileHeader file;
  if (const char* message = readFileHeader(bytes, size, &file)) {
    return message;
  }
  const std::size_t dibStart = file.present ? kFileHeaderSize : 0;
  InfoHeader info;
  if (const char* message = readInfoHeader(bytes, size, dibStart, &info)) {
    return message;
  }
  if (const char* message = takePictureShape(info, layout)) {
    return message;
  }

  std::uint64_t tableStart = dibStart + info.size;
  if (info.bitCount == 16 || info.bitCount == 32) {
    if (const char* message = readChannels(bytes, size, &tableStart, layout)) {
      return message;
    }
  }
  if (file.present && file.offBits < tableStart) {
    return kDibConversionError;  // the pixel bits would lie inside the headers
  }

  // The colour table. For 16, 24 and 32 bits it is only an optional hint that we skip.
  const std::size_t entryBytes = info.core ? kCoreEntryBytes : kInfoEntryBytes;
  const std::uint64_t tableEntries = declaredTableEntries(file, info, tableStart);
  if (info.bitCount <= kMaxPaletteBits) {
    if (const char* message =
            readPalette(bytes, size, entryBytes, tableStart, tableEntries, layout)) {
      return message;
    }
  }

  // Without a file header the bits follow the headers, the masks and the whole declared table.
  const std::uint64_t bitsOffset =
      file.present ? file.offBits
                   : tableStart + tableEntries * static_cast<std::uint64_t>(entryBytes);
  if (bitsOffset > size) {
    return kDibConversionError;
  }
  layout->bitsOffset = static_cast<std::size_t>(bitsOffset);
  return nullptr;
}

void putPixel(const Rgb& rgb, unsigned char* out) {
  out[0] = rgb.r;
  out[1] = rgb.g;
  out[2] = rgb.b;
}

// Converts one stored row of an uncompressed bitmap into RGB.
void convertRow(const Layout& layout, const unsigned char* src, unsigned char* out) {
  const std::uint64_t width = layout.width;
  switch (layout.bitCount) {
    case 1:
    case 4:
    case 8: {
      // The leftmost pixel sits in the most significant bits of each byte.
      const unsigned bits = layout.bitCount;
      const unsigned perByte = 8 / bits;
      const unsigned indexMask = (1u << bits) - 1;
      for (std::uint64_t x = 0; x < width; x++, out += 3) {
        const unsigned shift = 8 - bits - static_cast<unsigned>(x % perByte) * bits;
        putPixel(layout.palette[(src[x / perByte] >> shift) & indexMask], out);
      }
      break;
    }
    case 24:
      for (std::uint64_t x = 0; x < width; x++, src += 3, out += 3) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
      }
      break;
    case 16:
    case 32: {
      const std::size_t pixelBytes = layout.bitCount / 8;
      for (std::uint64_t x = 0; x < width; x++, src += pixelBytes, out += 3) {
        std::uint32_t pixel = 0;
        for (std::size_t i = 0; i < pixelBytes; i++) {
          pixel |= static_cast<std::uint32_t>(src[i]) << (8 * i);
        }
        for (std::size_t c = 0; c < kBitfieldMaskCount; c++) {
          out[c] = layout.channels[c].level(pixel);
        }
      }
      break;
    }
    default:
      break;  // bitCountAllowed has let no other depth through
  }
}

// Bytes one stored row occupies, including the padding to a multiple of 4.
std::uint64_t rowStride(const Layout& layout) {
  return (layout.width * layout.bitCount + 31) / 32 * 4;
}

// Whether the file holds every byte the uncompressed rows are read from. The last row's padding
// is not needed, and some writers leave it out.
bool uncompressedDataPresent(const Layout& layout, std::size_t size) {
  const std::uint64_t rowBytes = (layout.width * layout.bitCount + 7) / 8;
  const std::uint64_t needed = (layout.height - 1) * rowStride(layout) + rowBytes;
  return size - layout.bitsOffset >= needed;
}

void decodeUncompressed(const Layout& layout, const unsigned char* bytes, unsigned char* out) {
  const std::uint64_t stride = rowStride(layout);
  const std::uint64_t outRowBytes = layout.width * 3;
  for (std::uint64_t row = 0; row < layout.height; row++) {
    // The image goes out bottom row first, whichever way the file stores it.
    const std::uint64_t outRow = layout.topDown ? layout.height - 1 - row : row;
    convertRow(layout, bytes + layout.bitsOffset + row * stride, out + outRow * outRowBytes);
  }
}

// Decodes a BI_RLE8 or BI_RLE4 stream. Pixels the stream never sets keep colour-table entry 0.
// Returns false when the stream ends before the end-of-bitmap mark and before the top row is done.
bool decodeRle(const Layout& layout, const unsigned char* bytes, std::size_t size,
               unsigned char* out) {
  const std::uint64_t width = layout.width;
  const std::uint64_t height = layout.height;
  const bool rle4 = layout.compression == kCompressionRle4;
  for (std::uint64_t i = 0; i < width * height; i++) {
    putPixel(layout.palette[0], out + 3 * i);
  }

  // x may run past the row (runs and deltas are clipped, not wrapped); it grows by at most 255 per
  // two stream bytes, so it cannot overflow.
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  auto put = [&](unsigned index) {
    if (x < width) {
      putPixel(layout.palette[index], out + 3 * (y * width + x));
    }
    x++;
  };
  // RLE4 packs two pixels a byte, the left one in the high nibble.
  auto nibble = [](unsigned byte, unsigned i) { return (i & 1) ? byte & 0x0f : byte >> 4; };

  std::size_t pos = layout.bitsOffset;
  while (y < height) {
    if (size - pos < 2) {
      return false;
    }
    const unsigned count = bytes[pos];
    const unsigned value = bytes[pos + 1];
    pos += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; i++) {
        put(rle4 ? nibble(value, i) : value);
      }
      continue;
    }
    if (value == kRleEndOfLine) {
      x = 0;
      y++;
    } else if (value == kRleEndOfBitmap) {
      return true;
    } else if (value == kRleDelta) {
      if (size - pos < 2) {
        return false;
      }
      x += bytes[pos];
      y += bytes[pos + 1];
      pos += 2;
    } else {
      // An absolute run of `value` pixels, its bytes padded to a whole number of words.
      const std::size_t dataBytes = rle4 ? (value + 1) / 2 : value;
      if (size - pos < dataBytes) {
        return false;
      }
      for (unsigned i = 0; i < value; i++) {
        put(rle4 ? nibble(bytes[pos + i / 2], i) : bytes[pos + i]);
      }
      pos += dataBytes;
      if ((dataBytes & 1) != 0 && pos < size) {
        pos++;
      }
    }
  }
  // The top row is done: whatever else the stream holds could only draw outside the picture.
  return true;
}

AUX_RGBImageRec* decode(const unsigned char* bytes, std::size_t size, const char** failure) {
  Layout layout;
  if (const char* message = readLayout(bytes, size, &layout)) {
    *failure = message;
    return nullptr;
  }
  const bool rle = layout.compression == kCompressionRle8 || layout.compression == kCompressionRle4;
  const std::uint64_t pixels = layout.width * layout.height;
  if (rle) {
    if (pixels > kRleMaxPixels) {
      *failure = kDibOutOfMemory;
      return nullptr;
    }
  } else if (pixels > kMaxPixels || !uncompressedDataPresent(layout, size)) {
    // The size check comes first: it keeps the row arithmetic of the other inside 64 bits.
    *failure = kDibConversionError;
    return nullptr;
  }

  auto* image = static_cast<AUX_RGBImageRec*>(std::malloc(sizeof(AUX_RGBImageRec)));
  unsigned char* data = static_cast<unsigned char*>(std::malloc(pixels * 3));
  if (image == nullptr || data == nullptr) {
    std::free(image);
    std::free(data);
    *failure = kDibOutOfMemory;
    return nullptr;
  }
  if (rle) {
    if (!decodeRle(layout, bytes, size, data)) {
      std::free(image);
      std::free(data);
      *failure = kDibConversionError;
      return nullptr;
    }
  } else {
    decodeUncompressed(layout, bytes, data);
  }
  // Both sides are at most kMaxPixels, well inside GLint.
  image->sizeX = static_cast<GLint>(layout.width);
  image->sizeY = static_cast<GLint>(layout.height);
  image->data = data;
  return image;
}

// The most bytes a file is read for: the largest bitmap the decoder takes, kMaxPixels of 32 bits
// (16384 x 16384, the largest texture Mesa's OpenGL takes; a driver's own smaller limit is the
// loader's to check once the size is known), after the largest headers and colour table. A
// run-length stream needs less: two bytes a pixel, a run of one, for kRleMaxPixels.
constexpr std::uint64_t kMaxFileBytes = kFileHeaderSize + kInfoHeaderSize + kBitfieldMaskBytes +
                                        kMaxPaletteEntries * kInfoEntryBytes + kMaxPixels * 4;

// How many bytes the headers at the start of `bytes` say the whole bitmap takes: the bits' offset
// and the pixel data an uncompressed bitmap of that size holds, or the longest run-length stream
// it can need (a run of one pixel in every two bytes, and the ends of its rows and of the
// bitmap); and at least the most that the headers, the masks and a colour table can take, which
// the decoder reads wherever the offset of the bits stands. A picture of more pixels than the
// decoder takes, which it refuses once it has read the headers and the table, needs no pixel
// data. At most kMaxFileBytes. Where the headers are cut short, or say what the decoder refuses
// from them alone, `size` itself: nothing more is worth reading.
std::uint64_t declaredSize(const unsigned char* bytes, std::size_t size) {
  Cursor file(bytes, size, 0);
  const bool hasFileHeader = file.u16() == kFileMagic && !file.overrun();
  std::uint32_t offBits = 0;
  if (hasFileHeader) {
    file.u32();
    file.u32();
    offBits = file.u32();
  }
  const std::size_t dibStart = hasFileHeader ? kFileHeaderSize : 0;
  Cursor info(bytes, size, dibStart);
  const std::uint32_t headerSize = info.u32();
  if (file.overrun() || info.overrun() ||
      (headerSize != kCoreHeaderSize && headerSize != kInfoHeaderSize)) {
    return size;
  }
  const bool core = headerSize == kCoreHeaderSize;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = kCompressionRgb;
  std::uint32_t colorsUsed = 0;
  if (core) {
    width = info.u16();
    height = info.u16();
    info.u16();
    bitCount = info.u16();
  } else {
    width = info.s32();
    height = info.s32();
    info.u16();
    bitCount = info.u16();
    compression = info.u32();
    for (int i = 0; i < 3; i++) {
      info.u32();  // the image's size and the two resolutions
    }
    colorsUsed = info.u32();
  }
  if (info.overrun() || width <= 0 || height == 0 ||
      !bitCountAllowed(core, bitCount, compression)) {
    return size;
  }
  const std::uint64_t tablesEnd =
      dibStart + headerSize + kBitfieldMaskBytes + kMaxPaletteEntries * kInfoEntryBytes;
  std::uint64_t bitsOffset = offBits;
  if (!hasFileHeader) {
    std::uint64_t entries = 0;
    if (bitCount <= kMaxPaletteBits) {
      entries = core || colorsUsed == 0 ? std::uint64_t{1} << bitCount : colorsUsed;
    } else if (!core) {
      entries = colorsUsed;
    }
    bitsOffset = headerSize + (compression == kCompressionBitfields ? kBitfieldMaskBytes : 0) +
                 entries * (core ? kCoreEntryBytes : kInfoEntryBytes);
  }
  const std::uint64_t w = static_cast<std::uint64_t>(width);
  const std::uint64_t h = static_cast<std::uint64_t>(height < 0 ? -height : height);
  const bool rle = compression == kCompressionRle8 || compression == kCompressionRle4;
  std::uint64_t data = 0;
  if (w * h <= (rle ? kRleMaxPixels : kMaxPixels)) {
    data = rle ? 2 * w * h + 2 * h + 2 : (w * bitCount + 31) / 32 * 4 * h;
  }
  std::uint64_t whole = bitsOffset + data;
  whole = whole > tablesEnd ? whole : tablesEnd;
  return whole < kMaxFileBytes ? whole : kMaxFileBytes;
}

// What a file that is no regular file is, for the message.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "something else";
}

// Reads up to `wanted` bytes more into buffer + *used, growing the buffer (of *capacity bytes)
// as it fills, until the file ends. False with errno set when a read fails.
bool readUpTo(int fd, std::size_t wanted, unsigned char** buffer, std::size_t* capacity,
              std::size_t* used) {
  const std::size_t end = *used + wanted;
  while (*used < end) {
    if (*used == *capacity) {
      const std::size_t grown = end - *capacity < *capacity ? end : *capacity * 2;
      auto* bigger = static_cast<unsigned char*>(std::realloc(*buffer, grown));
      if (bigger == nullptr) {
        errno = ENOMEM;
        return false;
      }
      *buffer = bigger;
      *capacity = grown;
    }
    const ssize_t got = ::read(fd, *buffer + *used, *capacity - *used);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return false;
    }
    if (got == 0) {
      return true;  // the end of the file
    }
    *used += static_cast<std::size_t>(got);
  }
  return true;
}

// Reads the file into one malloc block: the headers, and then no more than they say the bitmap
// takes (declaredSize), however long the file is. Only a regular file is read: the descriptor is
// opened without blocking (a FIFO without a writer would block the open) and looked at before
// anything is read from it, so that a device that never ends (/dev/zero, /dev/urandom), a FIFO,
// a socket or a folder is refused at once. Returns null with *failure set to the open message
// (with the system's reason in *reason), the message for a file that is not regular (with what
// it is in *reason), or the out-of-memory one.
unsigned char* readFile(const char* path, std::size_t* size, const char** failure,
                        DibReason* reason) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all: say what it is, as for the other kinds.
    if (error == ENXIO && ::stat(path, &info) == 0 && S_ISSOCK(info.st_mode)) {
      *failure = kDibNotRegular;
      reason->kind = kindOf(info.st_mode);
    } else {
      *failure = kDibOpenFailed;
      reason->error = error;
    }
    return nullptr;
  }
  if (::fstat(fd, &info) != 0) {
    reason->error = errno;
    *failure = kDibOpenFailed;
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    reason->kind = kindOf(info.st_mode);
    *failure = kDibNotRegular;
    ::close(fd);
    return nullptr;
  }
  // The headers first: a file and an info header, or less where the file is shorter.
  constexpr std::size_t kHeadBytes = kFileHeaderSize + kInfoHeaderSize;
  std::size_t capacity = kHeadBytes;
  std::size_t used = 0;
  auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
  bool read = buffer != nullptr && readUpTo(fd, kHeadBytes, &buffer, &capacity, &used);
  if (read) {
    const std::uint64_t declared = declaredSize(buffer, used);
    if (declared > used) {
      read = readUpTo(fd, static_cast<std::size_t>(declared - used), &buffer, &capacity, &used);
    }
  }
  const int error = errno;
  ::close(fd);
  if (buffer == nullptr || (!read && error == ENOMEM)) {
    std::free(buffer);
    *failure = kDibOutOfMemory;
    return nullptr;
  }
  if (!read) {
    std::free(buffer);
    reason->error = error;
    *failure = kDibOpenFailed;
    return nullptr;
  }
  *size = used;
  return buffer;
}

}  // namespace

AUX_RGBImageRec* dibDecode(const unsigned char* bytes, std::size_t size, const char** message) {
  if (bytes == nullptr) {
    size = 0;
  }
  const char* failure = kDibConversionError;
  AUX_RGBImageRec* image = decode(bytes, size, &failure);
  if (image == nullptr && message != nullptr) {
    *message = failure;
  }
  return image;
}

AUX_RGBImageRec* dibLoadFile(const char* path, const char** message, DibReason* reason) {
  const char* failure = kDibOpenFailed;
  DibReason why;
  AUX_RGBImageRec* image = nullptr;
  std::size_t size = 0;
  unsigned char* bytes = path != nullptr ? readFile(path, &size, &failure, &why) : nullptr;
  if (bytes != nullptr) {
    image = dibDecode(bytes, size, &failure);
    std::free(bytes);
  }
  if (image == nullptr && message != nullptr) {
    *message = failure;
  }
  if (image == nullptr && reason != nullptr) {
    *reason = why;
  }
  return image;
}

void dibReportFailure(const char* path, const char* message, const DibReason& reason) {
  std::fputs("Error: ", stderr);
  const char* name = path != nullptr ? path : "(null)";
  if (message == kDibOpenFailed && reason.error != 0) {
    // The open message carries its own newline and the path, and here the system's reason.
    std::fprintf(stderr, kDibOpenFailedBecause, name, std::strerror(reason.error));
  } else if (message == kDibOpenFailed) {
    std::fprintf(stderr, kDibOpenFailed, name);
  } else if (message == kDibNotRegular) {
    std::fprintf(stderr, kDibNotRegular, name, reason.kind != nullptr ? reason.kind : "unknown");
  } else {
    std::fprintf(stderr, "%s\n", message);
  }
}

AUX_RGBImageRec* auxDIBImageLoadA(const char* path) {
  const char* failure = kDibOpenFailed;
  DibReason reason;
  AUX_RGBImageRec* image = dibLoadFile(path, &failure, &reason);
  if (image == nullptr) {
    dibReportFailure(path, failure, reason);
  }
  return image;
}

void dibFree(AUX_RGBImageRec* image) {
  if (image != nullptr) {
    std::free(image->data);
    std::free(image);
  }
}
