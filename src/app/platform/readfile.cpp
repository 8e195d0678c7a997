#include "app/platform/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/filekind.h"

namespace {

std::string notRegular(mode_t mode) {
  return std::string("not a regular file but ") + fileKind(mode);
}

std::string tooLarge(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::string& text,
                   std::string& error) {
  // Without blocking: a FIFO with no writer would otherwise hold the open for ever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd < 0) {
    const int reason = errno;
    // A socket cannot be opened at all: say what it is, as for the other kinds.
    if (reason == ENXIO && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      error = notRegular(info.st_mode);
    } else {
      error = std::strerror(reason);
    }
    return false;
  }
  if (fstat(fd, &info) != 0) {
    error = std::strerror(errno);
    close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = notRegular(info.st_mode);
    close(fd);
    return false;
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    error = tooLarge(maxBytes);
    close(fd);
    return false;
  }
  // The size may change while it is read (a file still being written): no more than the bound
  // and one byte beyond it is read, which tells a file that has grown past it.
  text.clear();
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (text.size() > maxBytes) {
        error = tooLarge(maxBytes);
        close(fd);
        return false;
      }
      text.resize(std::min(maxBytes + 1, text.size() + 4096));
    }
    const ssize_t got = read(fd, &text[used], text.size() - used);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = std::strerror(errno);
      close(fd);
      return false;
    }
    if (got == 0) {
      break;
    }
    used += static_cast<std::size_t>(got);
  }
  close(fd);
  text.resize(used);
  if (used > maxBytes) {
    error = tooLarge(maxBytes);
    return false;
  }
  return true;
}
