#include "app/platform/newfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Numbers tried for a free name before giving up: far beyond what anyone keeps in one folder,
// and a bound on the search in one that holds them all.
constexpr int kMaxNumber = 99999;

}  // namespace

NewFile writeNewFile(const std::string& path, const NewFileWriter& write, std::string& error) {
  // Exclusively: a file that exists, or one another program makes at the same moment, is never
  // opened.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) {
      return NewFile::kExists;
    }
    error = std::strerror(errno);
    return NewFile::kFailed;
  }
  std::FILE* out = fdopen(fd, "wb");
  if (out == nullptr) {
    error = std::strerror(errno);
    close(fd);
    unlink(path.c_str());
    return NewFile::kFailed;
  }
  error = write(out);
  if (std::fclose(out) != 0 && error.empty()) {
    error = std::strerror(errno);
  }
  if (!error.empty()) {
    // Nothing half-written is left behind; the file was ours alone.
    unlink(path.c_str());
    return NewFile::kFailed;
  }
  return NewFile::kWritten;
}

std::string writeNumberedFile(const std::string& folder, const std::string& stem,
                              const std::string& extension, const NewFileWriter& write,
                              std::string& error) {
  for (int number = 1; number <= kMaxNumber; number++) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    const std::string name = stem + digits + extension;
    const std::string path = folder.empty() ? name : folder + "/" + name;
    switch (writeNewFile(path, write, error)) {
      case NewFile::kWritten:
        return path;
      case NewFile::kFailed:
        return "";
      case NewFile::kExists:
        break;
    }
  }
  error = "every name up to " + stem + std::to_string(kMaxNumber) + extension + " is taken";
  return "";
}
