// Hoverdrift: a helicopter to take off, fly and land over a ground of coloured squares inside a
// sky sphere. The controls are listed in project_main.h.
#include <GL/glut.h>

#include "app/project_main.h"

int main(int argc, char** argv) {
  // myWorld, with the whole helicopter and the light, was built by static initialisation.
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(winWidth, winHeight);
  glutCreateWindow(kWindowTitle);
  glClearColor(0, 0, 0, 1);
  init();
  menu();

  glutDisplayFunc(display);
  glutMotionFunc(mouseMotion);
  glutMouseFunc(mouseAction);
  glutKeyboardFunc(keyboardAction);
  glutSpecialFunc(processSpecialKeys);
  // No idle callback: the keys, the menu and the animations install and remove their own.

  glutAttachMenu(GLUT_RIGHT_BUTTON);
  glutMainLoop();
  return 0;
}
