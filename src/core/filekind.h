// What a file that is no regular one is, in words, for the messages that refuse it: a texture or a
// recording handed over as a folder, a device, a FIFO or a socket is named as such.
//
// Header only and free of GL, so that the texture reader and the program's own file reading say
// it alike without linking one another.
#ifndef HOVERDRIFT_CORE_FILEKIND_H
#define HOVERDRIFT_CORE_FILEKIND_H

#include <sys/stat.h>

inline const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "something else";
}

#endif  // HOVERDRIFT_CORE_FILEKIND_H
