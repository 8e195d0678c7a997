#include "app/controls.h"

const ControlLine kControls[] = {
    {"t", "take off"},
    {"l", "land (while flying)"},
    {"arrows", "fly forward, back, left, right"},
    {"SHIFT+UP/DOWN", "climb / descend"},
    {"SHIFT+LEFT/RIGHT", "turn left / right"},
    {"CTRL+arrows", "move the camera target"},
    {"c", "aim the camera at the helicopter"},
    {"x / z", "widen / narrow the view"},
    {"left drag", "orbit the camera"},
    {"right button", "menu: reset, lights, quit"},
    {"f / F11", "full screen on / off"},
    {"p", "save a screenshot (PNG)"},
    {"m", "mute / unmute the rotor sound"},
    {"h / F1", "show / hide these controls"},
    {"Esc", "quit"},
};
const int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);
