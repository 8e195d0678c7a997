// The headers of a Windows bitmap, read and checked.
//
// Every input is treated as hostile. Header fields are read one at a time, little-endian, through a
// cursor that refuses to step past the end of the bytes. The width and the height are each bounded
// here, so that the sizes the decoder computes from them in 64 bits cannot wrap. Palette indices
// past the file's colour table take entry 0.
#include "scene/dibheaders.h"

#include <cstring>

#include "scene/auxdib.h"

namespace dib {
namespace {

constexpr std::uint32_t kFileMagic = 0x4D42;  // "BM" read as a little-endian word

// Masks a 16- or 32-bit pixel gets without BI_BITFIELDS: 5-5-5 and 8-8-8 with the top bits unused.
constexpr std::uint32_t kDefaultMasks16[kBitfieldMaskCount] = {0x7c00, 0x03e0, 0x001f};
constexpr std::uint32_t kDefaultMasks32[kBitfieldMaskCount] = {0x00ff0000, 0x0000ff00, 0x000000ff};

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

}  // namespace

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

namespace {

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
  // Each side is below 2^32, so their product cannot wrap a 64-bit integer; dibDecode bounds it.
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

}  // namespace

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

}  // namespace dib
