// The window's key and button callbacks that main installs. Each ends the demo flight, then does
// what the callback it hands over to does: keyboardAction, processSpecialKeys, mouseAction
// (project_main.h). An arrow's press starts a hold (HeldKeys), and a press of an arrow already
// down (the keyboard's auto-repeat) does nothing at all; its release ends the hold.
#ifndef HOVERDRIFT_APP_INPUT_INPUT_H
#define HOVERDRIFT_APP_INPUT_INPUT_H

// The character GLUT delivers for the Esc key.
constexpr unsigned char kEscapeKey = 27;

// freeglut hands a wheel notch to the mouse callback as these buttons (X's buttons 4 and 5).
constexpr int kWheelForwardButton = 3;
constexpr int kWheelBackButton = 4;

void keyPressed(unsigned char key, int x, int y);
void specialKeyPressed(int key, int x, int y);
void specialKeyReleased(int key, int x, int y);
void mouseButton(int button, int state, int x, int y);
// Menu status callback: opening the menu ends the demo flight as a button does.
void menuStatus(int status, int x, int y);

#endif  // HOVERDRIFT_APP_INPUT_INPUT_H
