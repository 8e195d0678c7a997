// The one-time GL settings and the texture loads that follow the window's creation, and the
// choice of the folder they are loaded from, made before GLUT starts.
#include "app/shell/startup.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/project_main.h"
#include "app/shell/CTextureFolder.h"
#include "app/shell/frame.h"
#include "core/texturetable.h"
#include "scene/bmpload.h"

namespace {
// All seven come from this one folder. Programs that call init() without choosing one (the
// tests, the benchmark) read ./texture/ in their working directory, as the program always did.
std::string gTextureFolder = TextureFolder::kWorkingFolder;
}  // namespace

void chooseTextureFolder(const char* given, const char* argv0) {
  const TextureFolder choice(given, TextureFolder::programFolder(TextureFolder::kSelfLink, argv0));
  if (choice.found()) {
    gTextureFolder = choice.folder();
    return;
  }
  // Nowhere to load from: the user sees the loader's own message for the first file the first
  // candidate lacks (./texture/grass.bmp without --textures, when there is no such folder), and
  // then where the program looked and what each folder lacked.
  const std::string& first = choice.candidates().front();
  const TextureFolder::Look& look = choice.looks().front();
  const std::string firstFile =
      first +
      (look.kind == TextureFolder::Look::kLacks ? look.lacks.c_str() : kTextureFiles[0].file);
  AUX_RGBImageRec* image = auxDIBImageLoadA(firstFile.c_str());
  if (image != nullptr) {
    dibFree(image);
    // The file has appeared since it was looked for: load from that folder after all, if it now
    // holds them all.
    if (TextureFolder::look(first).kind == TextureFolder::Look::kHoldsAll) {
      gTextureFolder = first;
      return;
    }
  }
  std::fprintf(stderr, "%s\n", choice.lookedLine().c_str());
  std::exit(kTextureLoadFailedStatus);
}

void init() {
  // Neither matrix is reset first: display rebuilds both every frame.
  glMatrixMode(GL_PROJECTION);
  gluPerspective(projectionFieldOfView(), windowAspect, dnear, dfar);
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(xeye, yeye, zeye, xref, yref, zref, Vx, Vy, Vz);

  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);

  for (int id = 0; id < kTextureCount; id++) {
    const std::string path = gTextureFolder + kTextureFiles[id].file;
    loadbmp(textures, path.c_str(), id);
  }
}
