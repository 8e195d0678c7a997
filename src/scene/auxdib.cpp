/*
 * Image loading that answers each request with null: the decoder also sets a message, and the
 * loader reports the path on stderr.
 */
#include "scene/auxdib.h"

#include <cstdio>
#include <cstdlib>

// Not built yet: a placeholder that rejects everything.
const char* const kDibOpenFailed = "Failed to open DIB file %s.\n";
const char* const kDibUnknownFormat = "Unknown DIB file format.";
const char* const kDibOutOfMemory = "Out of memory.";
const char* const kDibConversionError = "Image file conversion error.";

AUX_RGBImageRec* dibDecode(const unsigned char*, std::size_t, const char** message) {
  *message = kDibUnknownFormat;
  return nullptr;
}

AUX_RGBImageRec* auxDIBImageLoadA(const char* path) {
  std::fprintf(stderr, "Error: ");
  std::fprintf(stderr, kDibOpenFailed, path);
  return nullptr;
}

void dibFree(AUX_RGBImageRec* image) {
  if (image != nullptr) {
    // The pixels go first, because their pointer is read from the record. Both blocks must come
    // from malloc.
    std::free(image->data);
    std::free(image);
  }
}
