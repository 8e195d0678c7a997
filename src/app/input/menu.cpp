// The right-button pop-up menu: Reset, the lights, Quit.
#include <GL/glut.h>

#include "app/flight/CFlightState.h"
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
      FlightState::reset();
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
