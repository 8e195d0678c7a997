// The right-button pop-up menu: Reset, the lights, Quit.
#include "app/input/menu.h"

#include <GL/glut.h>

#include "app/flight/CFlightState.h"
#include "app/platform/window.h"
#include "app/project_main.h"

// Builds the pop-up, whose chosen entry's value GLUT passes to mainMenu, which acts on it and
// requests a redraw.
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
      // Flips the lights: a lightsOn of 0 passes true, anything else false.
      myWorld.switchLighting(myWorld.lightsOn == 0);
      break;
    case kMenuQuit:
      quit();
    default:
      break;
  }
  glutPostRedisplay();
}
