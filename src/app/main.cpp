// Hoverdrift: a helicopter to take off, fly and land over a ground of coloured squares inside a
// sky sphere. The controls are listed in project_main.h.
#include <GL/freeglut.h>

#include <cstdio>

#include "app/CCommandLine.h"
#include "app/project_main.h"
#include "app/sound.h"

int main(int argc, char** argv) {
  // myWorld, with the whole helicopter and the light, was built by static initialisation.
  // The program's own options come first and leave GLUT's in argv: --help and --version, a wrong
  // command line and missing textures all answer before anything needs a display.
  const CommandLine options(&argc, argv);
  if (options.action() != CommandLine::Action::kRun) {
    return options.finish();
  }
  chooseTextureFolder(options.textures(), argv[0]);
  // The window's place and size are set before glutInit, so that GLUT's -geometry overrides them.
  glutInitWindowPosition(kWindowX, kWindowY);
  glutInitWindowSize(winWidth, winHeight);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutCreateWindow(kWindowTitle);
  if (options.fullScreen()) {
    toggleFullScreen();
  }
  glClearColor(0, 0, 0, 1);
  init();
  menu();

  glutDisplayFunc(display);
  glutMotionFunc(mouseMotion);
  glutMouseFunc(mouseAction);
  glutKeyboardFunc(keyboardAction);
  glutSpecialFunc(processSpecialKeys);
  glutReshapeFunc(reshape);
  // No animation runs yet: the keys, the menu and the animations install and remove their own.

  glutAttachMenu(GLUT_RIGHT_BUTTON);
  // Closing the window from the window manager ends the program as Quit does, with status 0.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);

  std::printf("%s\n", kControlsHint);
  std::fflush(stdout);
  // No sound device is an ordinary case: one line says so and the program runs silent.
  startSound(options.muted());
  glutMainLoop();
  return 0;
}
