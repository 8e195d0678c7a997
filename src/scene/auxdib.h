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
//
// Each role in a file of its own: the headers read and checked in dibheaders.cpp, the pixels
// decoded in dibpixels.cpp (dibDecode, dibFree), the file read and its failures told in dibfile.cpp
// (dibLoadFile, dibReportFailure, auxDIBImageLoadA).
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
extern const char* const kDibOpenFailed;  // "Failed to open DIB file %s.\n"
// The same with the system's reason: "Failed to open DIB file %s (%s).\n".
extern const char* const kDibOpenFailedBecause;
// A file that is no regular file, and what it is: "DIB file %s is not a regular file but %s.\n".
extern const char* const kDibNotRegular;
extern const char* const kDibUnknownFormat;    // "Unknown DIB file format."
extern const char* const kDibOutOfMemory;      // "Out of memory."
extern const char* const kDibConversionError;  // "Image file conversion error."

// Decodes a bitmap held in memory. On success returns the image (the record and data are separate
// blocks from malloc, released by the caller with free: data first, then the record). On failure
// returns null and sets *message to one of the messages above (never the open-failed one).
AUX_RGBImageRec* dibDecode(const unsigned char* bytes, std::size_t size, const char** message);

// Why a file could not be read, beside the message: for kDibOpenFailed the system's error (errno;
// 0 for a null path), for kDibNotRegular what the file is ("a FIFO", "a character device", ...).
struct DibReason {
  int error = 0;
  const char* kind = nullptr;
};

// Reads and decodes the file at `path`. On failure writes "Error: " and the message to standard
// error and returns null.
//
// Only a regular file is read, opened without blocking and looked at before a byte is read, so
// that a device, a FIFO, a socket or a folder is refused at once; and no more of it than its
// headers say the bitmap takes, itself bounded by the largest bitmap the decoder takes, however
// long the file is.
AUX_RGBImageRec* auxDIBImageLoadA(const char* path);

// The same without a word: on failure returns null and sets *message to one of the messages above,
// kDibOpenFailed when the file cannot be opened or read (or `path` is null) and kDibNotRegular
// when it is no regular file, with *reason (when given) saying why, so that a caller can tell the
// user more than the message alone.
AUX_RGBImageRec* dibLoadFile(const char* path, const char** message, DibReason* reason = nullptr);
// What auxDIBImageLoadA writes for a failure: "Error: " and `message` on standard error; the open
// message with `path` in it, and the system's reason where `reason` has one; the message for a
// file that is not regular with `path` and what it is.
void dibReportFailure(const char* path, const char* message, const DibReason& reason = {});

// Releases an image from dibDecode or auxDIBImageLoadA; null is allowed.
void dibFree(AUX_RGBImageRec* image);

#endif  // HOVERDRIFT_SCENE_AUXDIB_H
