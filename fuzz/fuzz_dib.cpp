// libFuzzer entry for the BMP decoder. Any bytes at all must give either an image whose data
// block holds the whole picture, or null with one of the decoder's messages; the sanitizers
// catch every read or write out of bounds, leak and undefined operation on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scene/auxdib.h"

namespace {
// The largest picture the decoder may hand out.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* message = nullptr;
  AUX_RGBImageRec* image = dibDecode(data, size, &message);
  if (image == nullptr) {
    if (message != kDibUnknownFormat && message != kDibConversionError &&
        message != kDibOutOfMemory) {
      std::abort();
    }
    return 0;
  }
  if (image->sizeX <= 0 || image->sizeY <= 0 || image->data == nullptr ||
      static_cast<std::uint64_t>(image->sizeX) * static_cast<std::uint64_t>(image->sizeY) >
          kMaxPixels) {
    std::abort();
  }
  // Touch both ends of the picture: a data block shorter than sizeX * sizeY * 3 shows up here.
  const std::size_t bytes = static_cast<std::size_t>(image->sizeX) * image->sizeY * 3;
  volatile unsigned char ends = image->data[0] ^ image->data[bytes - 1];
  (void)ends;
  dibFree(image);
  return 0;
}
