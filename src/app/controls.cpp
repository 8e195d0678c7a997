#include "app/controls.h"

const ControlLine kControls[] = {
    {"t", "take off",
     "take off: the rotors spin up, then the helicopter climbs about 4 units and flies (ignored "
     "while flying)"},
    {"l", "land (while flying)",
     "land: it comes down and the rotors spin down (only while flying)"},
    {"arrows", "fly forward, back, left, right",
     "while flying: move one unit forward, back, left or right along the helicopter's own axes"},
    {"SHIFT+UP/DOWN", "climb / descend", "while flying: climb / descend"},
    {"SHIFT+LEFT/RIGHT", "turn left / right",
     "while flying: turn left / right, the camera turning along"},
    {"CTRL+arrows", "move the camera target", "at any time: move the camera's target point"},
    {"c", "aim the camera at the helicopter", "aim the camera at the helicopter"},
    {"x / z", "widen / narrow the view",
     "widen / narrow the view by a degree (kept between 19 and 160 degrees)"},
    {"left drag", "orbit the camera", "orbit the camera about the helicopter"},
    {"right button", "menu: reset, lights, quit",
     "opens the menu; click an entry: \" Reset \" (back to the start, lights off), \" Turn Lights "
     "On/Off\", \" Quit\""},
    {"f / F11", "full screen on / off", "full screen, and back to the window's size and place"},
    {"p", "save a screenshot (PNG)",
     "save what the window shows as hoverdrift-NNN.png in the working directory (the first free "
     "number; no file is overwritten)"},
    {"h / F1", "show / hide these controls", "show / hide the controls over the scene"},
    {"Esc", "quit", "quit, as the menu's \" Quit\" does"},
};
const int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);
