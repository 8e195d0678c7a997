// The pixels of a Windows bitmap, decoded into RGB by what its checked headers say (dibheaders.h):
// uncompressed rows of 1 to 32 bits, and RLE8 and RLE4 streams.
//
// Every input is treated as hostile. Sizes are computed in 64 bits after the width and height have
// each been bounded, so no product can wrap. Uncompressed pixel data must be present in full
// before anything is allocated. A run-length stream may leave any part of the picture unset, so
// its length says nothing about the picture's size; there a fixed bound on the picture itself
// limits what we allocate. Runs and deltas that leave the picture are clipped.
#include <cstdint>
#include <cstdlib>

#include "scene/auxdib.h"
#include "scene/dibheaders.h"

const char* const kDibUnknownFormat = "Unknown DIB file format.";
const char* const kDibOutOfMemory = "Out of memory.";
const char* const kDibConversionError = "Image file conversion error.";

namespace dib {
namespace {

// Run-length escapes: a zero count followed by one of these.
constexpr unsigned kRleEndOfLine = 0;
constexpr unsigned kRleEndOfBitmap = 1;
constexpr unsigned kRleDelta = 2;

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

}  // namespace
}  // namespace dib

AUX_RGBImageRec* dibDecode(const unsigned char* bytes, std::size_t size, const char** message) {
  if (bytes == nullptr) {
    size = 0;
  }
  const char* failure = kDibConversionError;
  AUX_RGBImageRec* image = dib::decode(bytes, size, &failure);
  if (image == nullptr && message != nullptr) {
    *message = failure;
  }
  return image;
}

void dibFree(AUX_RGBImageRec* image) {
  if (image != nullptr) {
    std::free(image->data);
    std::free(image);
  }
}
