// Our own Windows bitmap loader, with the interface of the OpenGL auxiliary kit's DIB loader.
//
// Reads BMP files with a 12-byte core or 40-byte info header, with or without the 14-byte file
// header: 1, 4 and 8 bits with a colour table, 16 and 32 bits (with or without BI_BITFIELDS), 24
// bits, RLE8 and RLE4. Delivers RGB bytes, bottom row first, rows without padding; top-down
// bitmaps are turned bottom-up. The input is untrusted: nothing is read past its bytes, nothing
// written outside the image, and no allocation exceeds what the header could describe for an image
// the file can back. A run-length stream may leave most of its picture unset, so a short file can
// back a large one; there the picture is bounded by a fixed number of pixels (8192 x 8192), and a
// larger one is refused with "Out of memory.".
#ifndef HOVERDRIFT_SCENE_AUXDIB_H
#define HOVERDRIFT_SCENE_AUXDIB_H

#include <GL/gl.h>

#include <cstddef>

struct AUX_RGBImageRec {
  GLint sizeX;          // width in pixels
  GLint sizeY;          // height in pixels
  unsigned char* data;  // sizeX * sizeY * 3 bytes, RGB, bottom row first
};

// The loader's messages, word for word.
extern const char* const kDibOpenFailed;       // "Failed to open DIB file %s.\n"
extern const char* const kDibUnknownFormat;    // "Unknown DIB file format."
extern const char* const kDibOutOfMemory;      // "Out of memory."
extern const char* const kDibConversionError;  // "Image file conversion error."

// Decodes a bitmap held in memory. On success returns the image (the record and data are separate
// blocks from malloc, released by the caller with free: data first, then the record). On failure
// returns null and sets *message to one of the messages above (never the open-failed one).
AUX_RGBImageRec* dibDecode(const unsigned char* bytes, std::size_t size, const char** message);

// Reads and decodes the file at `path`. On failure writes "Error: " and the message to standard
// error and returns null.
AUX_RGBImageRec* auxDIBImageLoadA(const char* path);

// The same without a word: on failure returns null and sets *message to one of the messages above,
// kDibOpenFailed when the file cannot be opened or read (or `path` is null), so that a caller can
// tell the user more than the message alone.
AUX_RGBImageRec* dibLoadFile(const char* path, const char** message);
// What auxDIBImageLoadA writes for a failure: "Error: " and `message` on standard error, the open
// message with `path` in it.
void dibReportFailure(const char* path, const char* message);

// Releases an image from dibDecode or auxDIBImageLoadA; null is allowed.
void dibFree(AUX_RGBImageRec* image);

#endif  // HOVERDRIFT_SCENE_AUXDIB_H
