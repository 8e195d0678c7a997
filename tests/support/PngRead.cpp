/*
 * Decodes a PNG through libpng's simplified API into a buffer with the top row first, then copies
 * it row by row into an image that starts with the bottom row.
 */
#include "support/PngRead.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace testgl {

Image readPng(const std::string& path, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  Image image;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    if (error != nullptr) {
      *error = png.message;
    }
    return image;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> topFirst(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, topFirst.data(), 0, nullptr) == 0) {
    if (error != nullptr) {
      *error = png.message;
    }
    png_image_free(&png);
    return image;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  const std::size_t row = static_cast<std::size_t>(image.width) * 3;
  image.rgb.resize(topFirst.size());
  // With height 4, y 0 takes the file's row 3 and y 3 its row 0; rows are packed, width * 3 bytes
  // each.
  for (int y = 0; y < image.height; y++) {
    std::memcpy(&image.rgb[y * row], &topFirst[(image.height - 1 - y) * row], row);
  }
  return image;
}

}  // namespace testgl
