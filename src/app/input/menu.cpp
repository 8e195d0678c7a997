// The right-button pop-up menu: its entries (Reset, the lights, Quit), each an input of the table
// of controls, and its window drawn again once it shows.
#include "app/input/menu.h"

#include <GL/glut.h>

#include "app/input/dispatch.h"
#include "app/project_main.h"

namespace {

// The window freeglut draws the menu in. freeglut numbers the windows it makes one after the
// other, the menu's own among them, and glutCreateMenu makes the menu's: it is the one after the
// window current then, the newest.
int gMenuWindow = 0;
// Counts the openings, so that a redraw asked for an opening that has closed does nothing.
int gOpening = 0;
bool gMenuOpen = false;

// When the menu's window is drawn again after it opens, in milliseconds after the opening.
// freeglut makes the menu window's GL context current while the window still has the size it
// was made with (300 x 300), then gives it the menu's size, maps it and draws it at once, before
// Mesa has read the new size: Mesa reads a drawable's size again only after a swap, so the first
// frame is drawn into the bottom rows of a 300 x 300 buffer and the window shows the buffer's top
// rows, black, until the pointer moves and freeglut draws the highlight. Any frame after the
// first is drawn at the right size. The first redraw comes in a later pass of GLUT's loop than
// the opening's own frame; the later ones are there in case the program was held up so long that
// the first came in the same pass. Each draws three entries: nothing to speak of.
constexpr unsigned int kRedrawDelaysMs[] = {50, 250, 1000};
constexpr int kRedraws = sizeof kRedrawDelaysMs / sizeof kRedrawDelaysMs[0];

// `value`: the opening times kRedraws, plus the index of this redraw among its delays.
void redrawMenu(int value) {
  const int opening = value / kRedraws;
  const int index = value % kRedraws;
  if (!gMenuOpen || opening != gOpening) {
    return;
  }
  glutPostWindowRedisplay(gMenuWindow);
  if (index + 1 < kRedraws) {
    glutTimerFunc(kRedrawDelaysMs[index + 1] - kRedrawDelaysMs[index], redrawMenu, value + 1);
  }
}

}  // namespace

void menu() {
  gMenuWindow = glutGetWindow() + 1;
  glutCreateMenu(mainMenu);
  glutAddMenuEntry(" Reset ", kMenuReset);
  glutAddMenuEntry(" Turn Lights On/Off", kMenuLights);
  glutAddMenuEntry(" Quit", kMenuQuit);
}

void mainMenu(GLint option) {
  const FoundControl found = findControl(InputDevice::kMenuEntry, option);
  if (found.row == nullptr) {
    glutPostRedisplay();
    return;
  }
  runControl(*found.row, *found.input, {});
}

void menuOpened() {
  gMenuOpen = true;
  gOpening++;
  glutTimerFunc(kRedrawDelaysMs[0], redrawMenu, gOpening * kRedraws);
}

void menuClosed() {
  gMenuOpen = false;
}
