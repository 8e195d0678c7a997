// The screen the window opens on and the part of it a window may take, read from the X server
// before GLUT opens its own connection: the window's default size and place, and the sides a
// -geometry leaves out, are chosen to fit it.
#ifndef HOVERDRIFT_APP_PLATFORM_SCREENAREA_H
#define HOVERDRIFT_APP_PLATFORM_SCREENAREA_H

struct ScreenArea {
  // The screen's size in pixels; 0 when the display could not be opened.
  int screenWidth = 0, screenHeight = 0;
  // The work area: the screen less the panels and docks a window manager keeps free
  // (_NET_WORKAREA of the current desktop), or the whole screen where there is none.
  int x = 0, y = 0, areaWidth = 0, areaHeight = 0;
};

// GLUT's -display NAME in argv, or null for $DISPLAY.
const char* glutDisplayName(int argc, char** argv);

// The default screen of the display GLUT will open (glutDisplayName), through a connection of its
// own that is closed again.
ScreenArea readScreenArea(int argc, char** argv);

#endif  // HOVERDRIFT_APP_PLATFORM_SCREENAREA_H
