#include "scene/bmpload.h"

#include <cstdlib>

bool loadbmp(GLuint* textureArray, const char* strFileName, int ID) {
  if (strFileName == nullptr) {
    return false;
  }
  AUX_RGBImageRec* pBitMap = auxDIBImageLoadA(strFileName);
  if (pBitMap == nullptr) {
    // The loader has told the user why.
    std::exit(kTextureLoadFailedStatus);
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
  dibFree(pBitMap);
  return true;
}
