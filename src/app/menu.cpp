// The right-button pop-up menu: Reset, the lights, Quit.
#include <GL/glut.h>

#include "app/project_main.h"

void menu() {
  glutCreateMenu(mainMenu);
  glutAddMenuEntry(" Reset ", kMenuReset);
  glutAddMenuEntry(" Turn Lights On/Off", kMenuLights);
  glutAddMenuEntry(" Quit", kMenuQuit);
}

void mainMenu(GLint option) {
  switch (option) {
    case kMenuReset:
      myWorld.resetWorld();
      xeye = kResetEye[0];
      yeye = kResetEye[1];
      zeye = kResetEye[2];
      xref = yref = zref = 0;
      Vx = 0;
      Vy = 1;
      Vz = 0;
      vangle = kResetFieldOfView;
      dnear = kResetNear;
      dfar = kResetFar;
      glDisable(GL_LIGHT0);
      glDisable(GL_LIGHTING);
      // Whatever animation ran stops at once. helispeed, height and the animations' clocks stay:
      // the next take-off sets the first two again.
      setAnimation(nullptr);
      flight = false;
      break;
    case kMenuLights:
      // The world's flag and GL's switches change together.
      if (myWorld.lightsOn == 0) {
        myWorld.toggleLight();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
      } else {
        myWorld.toggleLight();
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
      }
      break;
    case kMenuQuit:
      quit();
    default:
      break;
  }
  glutPostRedisplay();
}
