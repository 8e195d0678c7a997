// Reading a PNG file back into an image, to compare a picture the program saved with the window.
#ifndef HOVERDRIFT_TESTS_SUPPORT_PNGREAD_H
#define HOVERDRIFT_TESTS_SUPPORT_PNGREAD_H

#include <string>

#include "support/GlTestWindow.h"

namespace testgl {

// The file's pixels as 8-bit RGB, rows bottom first like readBack(); an empty image (with
// `error` set) if it cannot be read as a PNG.
Image readPng(const std::string& path, std::string* error = nullptr);

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_PNGREAD_H
