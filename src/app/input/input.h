// The window's key, button and window callbacks that main installs. The key and button ones end
// the demo flight, unless they only look (h, i, m, p, f, s, F1, F11, x, z, Space, the wheel, a
// drag),
// then do what the callback they hand over to does: keyboardAction, processSpecialKeys,
// mouseAction, mouseMotion (project_main.h). A left click ends the demo once it is let go, a drag
// does not. While paused, a key that flies (t, l, an arrow without CTRL) does nothing but say so,
// in the demo too. An arrow's press starts a hold (HeldKeys), and a press of an arrow already down
// (the keyboard's auto-repeat) does nothing at all; its release ends the hold.
#ifndef HOVERDRIFT_APP_INPUT_INPUT_H
#define HOVERDRIFT_APP_INPUT_INPUT_H

// The character GLUT delivers for the Esc key.
constexpr unsigned char kEscapeKey = 27;
// The key that pauses and resumes: Space.
constexpr unsigned char kPauseKey = ' ';

// freeglut hands a wheel notch to the mouse callback as these buttons (X's buttons 4 and 5).
constexpr int kWheelForwardButton = 3;
constexpr int kWheelBackButton = 4;

void keyPressed(unsigned char key, int x, int y);
void specialKeyPressed(int key, int x, int y);
void specialKeyReleased(int key, int x, int y);
void mouseButton(int button, int state, int x, int y);
// Motion callback: tells a drag from a click, then hands over to mouseMotion.
void pointerMoved(int x, int y);
// Window status callback: the window iconified pauses the program (steps.h) at once; wholly
// covered, once it has stayed so for two seconds after the user has seen it. It stays paused when
// shown again until Space, saying so then. A window that is only covered or hidden for a moment,
// as a window manager leaves it while mapping, restacking or taking it into a frame, goes on.
void windowStatus(int state);
// Menu status callback: opening the menu ends the demo flight as a button does, and has the
// menu drawn again once it shows (menuOpened).
void menuStatus(int status, int x, int y);

#endif  // HOVERDRIFT_APP_INPUT_INPUT_H
