// Files the program writes only when the user asks for one (a screenshot, a recorded flight, the
// frames of a replay for a video): each is a new file, never written over one that is there (nor
// over one another program makes at the same moment), and written whole or not at all: a write
// that fails leaves nothing of it behind.
#ifndef HOVERDRIFT_APP_PLATFORM_NEWFILE_H
#define HOVERDRIFT_APP_PLATFORM_NEWFILE_H

#include <cstdio>
#include <functional>
#include <string>

// Writes what the file holds into the open stream it is handed, which the caller closes; answers
// an empty string, or what went wrong.
using NewFileWriter = std::function<std::string(std::FILE* out)>;

// What became of a new file.
enum class NewFile {
  kWritten,  // it is there, whole
  kExists,   // a file of that name was there already: nothing was written
  kFailed,   // it could not be made or written (`error` says why): nothing is left of it
};

// Makes the file `path` and writes it through `write`.
NewFile writeNewFile(const std::string& path, const NewFileWriter& write, std::string& error);

// Writes the first free name `stem`NNN`extension` in `folder` (the working directory when empty),
// NNN counting from 001 with at least three digits, as writeNewFile does. Answers its path (the
// folder, a '/' and the name), or an empty string with `error` set.
std::string writeNumberedFile(const std::string& folder, const std::string& stem,
                              const std::string& extension, const NewFileWriter& write,
                              std::string& error);

#endif  // HOVERDRIFT_APP_PLATFORM_NEWFILE_H
