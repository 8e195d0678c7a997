#include "app/shell/CTextureFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool isFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The path with every symbolic link, "." and ".." resolved, or empty if it does not exist.
std::string resolved(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    return "";
  }
  std::string result = real;
  std::free(real);
  return result;
}

// The parent of an absolute path: "/a/b/c" -> "/a/b", "/a" -> "/", "/" -> "/".
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return "";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// folder/name, with one '/' between them whether or not the folder ends in one.
std::string join(const std::string& folder, const char* name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The file argv0 names, found as the shell found it when it started the program.
std::string fromArgv0(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') {
    return "";
  }
  if (std::strchr(argv0, '/') != nullptr) {
    return resolved(argv0);
  }
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    return "";
  }
  const std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) {
      end = dirs.size();
    }
    // An empty entry in PATH means the working directory.
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + argv0;
    if (isExecutableFile(candidate)) {
      return resolved(candidate);
    }
    start = end + 1;
  }
  return "";
}

}  // namespace

TextureFolder::TextureFolder(const char* given, const std::string& programFolder) {
  if (given != nullptr) {
    std::string folder = given;
    if (folder.empty() || folder.back() != '/') {
      folder += '/';
    }
    // The user's choice is the only candidate: no other folder stands in for it.
    candidates_.push_back(folder);
  } else {
    candidates_.push_back(kWorkingFolder);
    if (!programFolder.empty()) {
      candidates_.push_back(join(programFolder, kBesideProgram));
      // The program's folder is real (no links), so its parent by name is its parent on disk.
      candidates_.push_back(join(parentOf(programFolder), kInstalledData));
      candidates_.push_back(join(parentOf(programFolder), kGamesData));
    }
  }
  for (const std::string& candidate : candidates_) {
    if (isFolder(candidate)) {
      folder_ = candidate;
      return;
    }
  }
}

std::string TextureFolder::lookedLine() const {
  std::string line = "Looked for the textures in ";
  for (std::size_t i = 0; i < candidates_.size(); i++) {
    if (i > 0) {
      line += i + 1 == candidates_.size() ? " and " : ", ";
    }
    line += candidates_[i];
  }
  line += candidates_.size() == 1 ? ", which does not exist." : "; none of them exists.";
  return line;
}

std::string TextureFolder::programFolder(const char* selfLink, const char* argv0) {
  std::string program = selfLink != nullptr ? resolved(selfLink) : "";
  if (program.empty()) {
    program = fromArgv0(argv0);
  }
  return program.empty() ? "" : parentOf(program);
}
