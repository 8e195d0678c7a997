// Loads one BMP file into one slot of the texture table.
#ifndef HOVERDRIFT_SCENE_BMPLOAD_H
#define HOVERDRIFT_SCENE_BMPLOAD_H

#include <GL/gl.h>

#include "scene/auxdib.h"

// Exit status when a texture cannot be loaded: a failure must not look like success.
constexpr int kTextureLoadFailedStatus = 1;

// Loads `strFileName` into a new texture object whose name goes to textureArray[ID], and leaves it
// bound. Returns false, changing nothing, for a null name. A file that cannot be loaded, or that
// GL cannot take as a texture (wider or taller than GL_MAX_TEXTURE_SIZE, or refused by
// glTexImage2D), ends the program with kTextureLoadFailedStatus after the loader's message; where
// that message names no file ("Unknown DIB file format.", "Image file conversion error.", "Out of
// memory."), a line follows that names the file and its folder.
bool loadbmp(GLuint* textureArray, const char* strFileName, int ID);

#endif  // HOVERDRIFT_SCENE_BMPLOAD_H
