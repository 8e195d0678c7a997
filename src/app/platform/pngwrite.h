// Writing a picture read back from GL as a PNG file, with libpng.
#ifndef HOVERDRIFT_APP_PLATFORM_PNGWRITE_H
#define HOVERDRIFT_APP_PLATFORM_PNGWRITE_H

#include <cstdio>
#include <string>

// Writes `width` x `height` 8-bit RGB pixels as a PNG to `out`, which the caller opened for
// writing and closes. `rgb` holds the rows bottom first, as glReadPixels gives them with a pack
// alignment of 1 (3 * width bytes a row, no padding). Answers an empty string, or what went wrong,
// with the system's reason when a write failed (a full disk says so). Nothing is allocated for the
// picture: the rows are handed to libpng one at a time.
std::string writePng(std::FILE* out, int width, int height, const unsigned char* rgb);

#endif  // HOVERDRIFT_APP_PLATFORM_PNGWRITE_H
