#include "app/project_main.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include "scene/bmpload.h"

GLint winWidth = 600, winHeight = 600;
GLdouble xeye = 3.0, yeye = 3.5, zeye = 7.0;
GLfloat xref = 0, yref = 0, zref = 0;
GLfloat Vx = 0, Vy = 1.0, Vz = 0;
GLfloat vangle = 50.0;
GLfloat dnear = 1.0, dfar = 180.0;
GLuint textures[7] = {0, 0, 0, 0, 0, 0, 0};
GLint moving = 0;
GLint xBegin = 0, yBegin = 0;
bool flight = false;
GLfloat helispeed = 0.05f;
GLfloat height = 0;

World myWorld;

const char* const kWindowTitle = "Hoverdrift: By Brenvik and Qualtro";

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
  gluPerspective(vangle, 1.0, dnear, dfar);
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

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(vangle, 1.0, dnear, dfar);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(xeye, yeye, zeye, xref, yref, zref, Vx, Vy, Vz);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);

  myWorld.drawObject(textures);

  glFlush();
  glutSwapBuffers();
}
