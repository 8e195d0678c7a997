// The right-button pop-up menu. menu() builds it and mainMenu() answers it (project_main.h); its
// entries' values are the table of controls' (input/controls.h).
#ifndef HOVERDRIFT_APP_INPUT_MENU_H
#define HOVERDRIFT_APP_INPUT_MENU_H

#include "app/input/controls.h"

#endif  // HOVERDRIFT_APP_INPUT_MENU_H
