// The right-button pop-up menu: its entries' values. menu() builds it and mainMenu() answers it
// (project_main.h).
#ifndef HOVERDRIFT_APP_INPUT_MENU_H
#define HOVERDRIFT_APP_INPUT_MENU_H

#include <GL/gl.h>

// Values of the right-button menu's entries.
constexpr GLint kMenuReset = 1;
constexpr GLint kMenuLights = 2;
constexpr GLint kMenuQuit = 3;

#endif  // HOVERDRIFT_APP_INPUT_MENU_H
