// The one-time GL settings and the seven texture loads that follow the window's creation.
#include <GL/glu.h>

#include "app/project_main.h"
#include "scene/bmpload.h"

namespace {
// Texture table slots in load order; a failing slot ends the program before later ones are tried.
const char* const kTexturePaths[7] = {
    "./texture/grass.bmp",       // 0: loaded, never bound
    "./texture/steel.bmp",       // 1: rotors
    "./texture/camo2.bmp",       // 2: body, cabin, fin
    "./texture/glassframe.bmp",  // 3: canopy
    "./texture/skypoof.bmp",     // 4: sky
    "./texture/grass2.bmp",      // 5: loaded, never bound
    "./texture/tree.bmp",        // 6: trees
};
}  // namespace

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

  for (int id = 0; id < 7; id++) {
    loadbmp(textures, kTexturePaths[id], id);
  }
}
