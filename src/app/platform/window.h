// The window: its shape on resize, full screen and back, and how the program ends.
#ifndef HOVERDRIFT_APP_PLATFORM_WINDOW_H
#define HOVERDRIFT_APP_PLATFORM_WINDOW_H

// Reshape callback: the viewport takes the whole window and windowAspect its proportions.
void reshape(int windowWidth, int windowHeight);
// Full screen, or back to the size and place the window had before.
void toggleFullScreen();
bool isFullScreen();
// Whether the window is iconified as X has it now: unmapped, or marked _NET_WM_STATE_HIDDEN by a
// window manager that keeps an iconified window mapped. A manager that takes the window into a
// frame of its own (as one does when it starts, or starts again) unmaps and maps it in one go,
// so that GLUT reports it hidden while X has it mapped again. True where there is no window to
// ask about.
bool windowIconified();
// Ends the program with status 0, as the menu's " Quit" does.
void quit();

#endif  // HOVERDRIFT_APP_PLATFORM_WINDOW_H
