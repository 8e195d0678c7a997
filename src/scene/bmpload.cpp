#include "scene/bmpload.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// What the loader says, in the style of its own messages, when GL cannot take the texture.
const char* const kTextureTooLarge =
    "Error: DIB file %s is %d x %d pixels; this OpenGL takes at most %d x %d.\n";
const char* const kTextureRefused =
    "Error: OpenGL refused DIB file %s as a texture (error 0x%04x).\n";
// The line after a decoder's message, which names no file: which texture, and in which folder,
// also as an absolute path when the program was given a relative one (a program started from a
// desktop's menu has a working directory its user may not know).
const char* const kWhichFile = "Could not load the texture %s from the folder %s%s.\n";
// GL keeps one flag per kind of error; glGetError hands them out one a call.
constexpr int kMaxPendingGlErrors = 8;

// Says which file `path` is: its name and its folder.
void nameTheFile(const char* path) {
  const std::string whole = path;
  const std::size_t slash = whole.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : whole.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  std::string absolute;
  if (folder[0] != '/') {
    if (char* real = realpath(folder.c_str(), nullptr)) {
      absolute = std::string(" (") + real + (real[1] != '\0' ? "/" : "") + ")";
      std::free(real);
    }
  }
  std::fprintf(stderr, kWhichFile, name.c_str(), folder.c_str(), absolute.c_str());
}

void failLoad(AUX_RGBImageRec* image) {
  dibFree(image);
  std::exit(kTextureLoadFailedStatus);
}
}  // namespace

bool loadbmp(GLuint* textureArray, const char* strFileName, int ID) {
  if (strFileName == nullptr) {
    return false;
  }
  const char* failure = kDibOpenFailed;
  DibReason reason;
  AUX_RGBImageRec* pBitMap = dibLoadFile(strFileName, &failure, &reason);
  if (pBitMap == nullptr) {
    // The loader's own message, as auxDIBImageLoadA gives it; the open message and the one for a
    // file that is not regular name the path themselves, the others name nothing.
    dibReportFailure(strFileName, failure, reason);
    if (failure != kDibOpenFailed && failure != kDibNotRegular) {
      nameTheFile(strFileName);
    }
    std::exit(kTextureLoadFailedStatus);
  }
  // glTexImage2D refuses a texture wider or taller than the driver's limit without a word, and the
  // model would draw untextured: say which file and what the limit is instead.
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  if (pBitMap->sizeX > limit || pBitMap->sizeY > limit) {
    std::fprintf(stderr, kTextureTooLarge, strFileName, static_cast<int>(pBitMap->sizeX),
                 static_cast<int>(pBitMap->sizeY), static_cast<int>(limit),
                 static_cast<int>(limit));
    failLoad(pBitMap);
  }
  // Errors left by earlier calls are not this upload's.
  for (int i = 0; i < kMaxPendingGlErrors && glGetError() != GL_NO_ERROR; i++) {
  }
  glGenTextures(1, &textureArray[ID]);
  glBindTexture(GL_TEXTURE_2D, textureArray[ID]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows come without padding, so any width needs byte alignment. Put the default back after,
  // leaving the rest of the program with GL's usual unpack state.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, pBitMap->sizeX, pBitMap->sizeY, 0, GL_RGB, GL_UNSIGNED_BYTE,
               pBitMap->data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  // Anything else GL will not take, such as a texture it has no memory for.
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    std::fprintf(stderr, kTextureRefused, strFileName, static_cast<unsigned>(error));
    failLoad(pBitMap);
  }
  dibFree(pBitMap);
  return true;
}
