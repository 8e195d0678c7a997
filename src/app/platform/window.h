// The window: its shape on resize, full screen and back, and how the program ends.
#ifndef HOVERDRIFT_APP_PLATFORM_WINDOW_H
#define HOVERDRIFT_APP_PLATFORM_WINDOW_H

// Reshape callback: the viewport takes the whole window and windowAspect its proportions.
void reshape(int windowWidth, int windowHeight);
// Full screen, or back to the size and place the window had before.
void toggleFullScreen();
bool isFullScreen();
// Ends the program with status 0, as the menu's " Quit" does.
void quit();

#endif  // HOVERDRIFT_APP_PLATFORM_WINDOW_H
