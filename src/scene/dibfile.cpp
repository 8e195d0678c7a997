// A Windows bitmap's file, read for the decoder: opened without blocking, looked at before a byte
// is read so that only a regular file is, read no further than its headers say the bitmap takes,
// and each failure told with the file's name and the system's reason or what the file is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/filekind.h"
#include "scene/auxdib.h"
#include "scene/dibheaders.h"

const char* const kDibOpenFailed = "Failed to open DIB file %s.\n";
const char* const kDibOpenFailedBecause = "Failed to open DIB file %s (%s).\n";
const char* const kDibNotRegular = "DIB file %s is not a regular file but %s.\n";

namespace dib {
namespace {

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
  FileHeader file;
  InfoHeader info;
  if (readFileHeader(bytes, size, &file) != nullptr ||
      readInfoHeader(bytes, size, file.present ? kFileHeaderSize : 0, &info) != nullptr ||
      info.width <= 0 || info.height == 0 ||
      !bitCountAllowed(info.core, info.bitCount, info.compression)) {
    return size;
  }
  const std::uint64_t dibStart = file.present ? kFileHeaderSize : 0;
  const std::uint64_t tablesEnd =
      dibStart + info.size + kBitfieldMaskBytes + kMaxPaletteEntries * kInfoEntryBytes;
  std::uint64_t bitsOffset = file.offBits;
  if (!file.present) {
    // The bits follow the headers, the masks and the whole declared table, as the decoder takes
    // them.
    const std::uint64_t tableStart =
        info.size + (info.compression == kCompressionBitfields ? kBitfieldMaskBytes : 0);
    bitsOffset = tableStart + declaredTableEntries(file, info, tableStart) *
                                  (info.core ? kCoreEntryBytes : kInfoEntryBytes);
  }
  const std::uint64_t w = static_cast<std::uint64_t>(info.width);
  const std::uint64_t h = static_cast<std::uint64_t>(info.height < 0 ? -info.height : info.height);
  const bool rle = info.compression == kCompressionRle8 || info.compression == kCompressionRle4;
  std::uint64_t data = 0;
  if (w * h <= (rle ? kRleMaxPixels : kMaxPixels)) {
    data = rle ? 2 * w * h + 2 * h + 2 : (w * info.bitCount + 31) / 32 * 4 * h;
  }
  std::uint64_t whole = bitsOffset + data;
  whole = whole > tablesEnd ? whole : tablesEnd;
  return whole < kMaxFileBytes ? whole : kMaxFileBytes;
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
      reason->kind = fileKind(info.st_mode);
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
    reason->kind = fileKind(info.st_mode);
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
}  // namespace dib

AUX_RGBImageRec* dibLoadFile(const char* path, const char** message, DibReason* reason) {
  const char* failure = kDibOpenFailed;
  DibReason why;
  AUX_RGBImageRec* image = nullptr;
  std::size_t size = 0;
  unsigned char* bytes = path != nullptr ? dib::readFile(path, &size, &failure, &why) : nullptr;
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
