// Reading a file the user names (a recorded flight to replay) whole, and only such a file: a
// device, a FIFO, a socket or a folder is refused before a byte is read, and so is a file larger
// than the bound the caller sets, so that no name can make the program wait for ever or take
// memory without end.
#ifndef HOVERDRIFT_APP_PLATFORM_READFILE_H
#define HOVERDRIFT_APP_PLATFORM_READFILE_H

#include <cstddef>
#include <string>

// Reads the regular file `path`, opened without blocking and looked at first, into `text` when
// it holds at most `maxBytes` bytes. False, with `error` set to what is wrong ("not a regular
// file but a folder", "larger than 16777216 bytes", or the system's reason), otherwise.
bool readWholeFile(const std::string& path, std::size_t maxBytes, std::string& text,
                   std::string& error);

#endif  // HOVERDRIFT_APP_PLATFORM_READFILE_H
