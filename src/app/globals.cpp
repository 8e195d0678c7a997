// The program's globals: the camera, the texture table, the drag and flight variables, and the one
// scene. Their meaning, and the room that writes each, are given where they are declared, in
// project_main.h.
#include <GL/gl.h>

#include "app/project_main.h"

GLint winWidth = 600, winHeight = 600;
GLdouble xeye = 3.0, yeye = 3.5, zeye = 7.0;
GLfloat xref = 0, yref = 0, zref = 0;
GLfloat Vx = 0, Vy = 1.0, Vz = 0;
GLfloat vangle = 50.0;
GLfloat dnear = 1.0, dfar = 180.0;
// Its name and its seven entries are the program's from the start; the table's header names them.
static_assert(kTextureCount == 7, "the texture table keeps its seven slots");
GLuint textures[kTextureCount] = {0, 0, 0, 0, 0, 0, 0};
GLint moving = 0;
GLint xBegin = 0, yBegin = 0;
bool flight = false;
GLfloat helispeed = 0.05f;
GLfloat height = 0;

// Built by static initialisation, before main: the whole helicopter and the light, without GL.
World myWorld;

const char* const kWindowTitle = "Hoverdrift: By Brenvik and Qualtro";
