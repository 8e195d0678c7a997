#include "app/shell/CTextureFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/texturetable.h"

namespace {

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
    looks_.push_back(look(candidate));
    if (looks_.back().kind == Look::kHoldsAll) {
      folder_ = candidate;
      return;
    }
  }
}

TextureFolder::Look TextureFolder::look(const std::string& folder) {
  struct stat info;
  // Without its '/': a file of that name is there, though no folder.
  std::string name = folder;
  while (name.size() > 1 && name.back() == '/') {
    name.pop_back();
  }
  if (stat(name.c_str(), &info) != 0) {
    return {Look::kNoFolder, ""};
  }
  if (!S_ISDIR(info.st_mode)) {
    return {Look::kNotFolder, ""};
  }
  for (const TextureFile& texture : kTextureFiles) {
    if (stat((folder + texture.file).c_str(), &info) != 0) {
      return {Look::kLacks, texture.file};
    }
  }
  return {Look::kHoldsAll, ""};
}

std::string TextureFolder::lookedLine() const {
  std::string line = "Looked for the textures in ";
  for (std::size_t i = 0; i < looks_.size(); i++) {
    if (i > 0) {
      line += i + 1 == looks_.size() ? "; and " : "; ";
    }
    line += candidates_[i];
    switch (looks_[i].kind) {
      case Look::kNoFolder:
        line += ", which does not exist";
        break;
      case Look::kNotFolder:
        line += ", which is not a folder";
        break;
      case Look::kLacks:
        line += ", which lacks " + looks_[i].lacks;
        break;
      case Look::kHoldsAll:
        line += ", which holds them all";
        break;
    }
  }
  line += looks_.size() == 1 ? "." : ": none holds all seven.";
  return line;
}

std::string TextureFolder::programFolder(const char* selfLink, const char* argv0) {
  std::string program = selfLink != nullptr ? resolved(selfLink) : "";
  if (program.empty()) {
    program = fromArgv0(argv0);
  }
  return program.empty() ? "" : parentOf(program);
}
