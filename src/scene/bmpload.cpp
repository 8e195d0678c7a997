#include "scene/bmpload.h"

#include <cstdio>
#include <cstdlib>

namespace {
// What the loader says, in the style of its own messages, when GL cannot take the texture.
const char* const kTextureTooLarge =
    "Error: DIB file %s is %d x %d pixels; this OpenGL takes at most %d x %d.\n";
const char* const kTextureRefused =
    "Error: OpenGL refused DIB file %s as a texture (error 0x%04x).\n";
// GL keeps one flag per kind of error; glGetError hands them out one a call.
constexpr int kMaxPendingGlErrors = 8;

void failLoad(AUX_RGBImageRec* image) {
  dibFree(image);
  std::exit(kTextureLoadFailedStatus);
}
}  // namespace

bool loadbmp(GLuint* textureArray, const char* strFileName, int ID) {
  if (strFileName == nullptr) {
    return false;
  }
  AUX_RGBImageRec* pBitMap = auxDIBImageLoadA(strFileName);
  if (pBitMap == nullptr) {
    // The loader has told the user why.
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
