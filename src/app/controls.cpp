/*
 * Holds the controls as plain data: an array of rows of user-facing text, and the number of rows
 * beside it. Nothing here reads a key or moves the helicopter, so a change to a row alters what is
 * said about a control and not what the control does. Code that shows the rows can walk the array
 * from 0 up to the count, in the order written. The texts repeat speeds, limits and key names that
 * the flight and input code settle, so the two have to be changed together.
 */
#include "app/controls.h"

// Each row gives the input, its effect, a shorter form and the full sentence; the closing true
// marks gamepad and joystick rows. Esc follows those unmarked, so a reader must test each row's
// mark, not stop at the first marked one. Slashed pairs match by position: "x / z" goes with
// "widen / narrow", the shoulders with "narrow / widen". Neighbouring literals join with nothing
// between them, so a piece broken between words keeps its trailing space. Figures are typed by
// hand: 25 units a second at 60 steps a second makes the demo's 46-step leg 46 / 60 * 25, about
// 19.2 units.
const ControlLine kControls[] = {
    {"t", "take off", "take off",
     "take off: the rotors spin up, then the helicopter climbs about 4 units and flies (ignored "
     "while flying)"},
    {"l", "land (while flying)", "land",
     "land: it comes down and the rotors spin down (only while flying)"},
    {"arrows", "fly forward, back, left, right", "fly",
     "while flying: move one unit forward, back, left or right along the helicopter's own axes"},
    {"SHIFT+UP/DOWN", "climb / descend", "climb / descend", "while flying: climb / descend"},
    {"SHIFT+LEFT/RIGHT", "turn left / right", "turn",
     "while flying: turn left / right, the camera turning along"},
    {"CTRL+arrows", "move the camera target", "move the target",
     "at any time: move the camera's target point"},
    {"held arrows", "glide on steadily, combined", "glide on",
     "held for half a second, an arrow goes on doing what it does every animation step, smoothly: "
     "25 units a second along the axes, 1.25 units a second up or down, 75 degrees a second "
     "turning, 25 units a second of target; arrows held together combine, and SHIFT or CTRL "
     "pressed or let go during a hold changes the motion at the next step"},
    {"c", "aim the camera at the helicopter", "aim at the helicopter",
     "aim the camera at the helicopter"},
    {"x / z", "widen / narrow the view", "widen / narrow",
     "widen / narrow the view by a degree (kept between 19 and 160 degrees)"},
    {"wheel", "narrow / widen the view, as z / x", "narrow / widen",
     "a notch forward narrows the view as z does, a notch back widens it as x does"},
    {"left drag", "orbit the camera", "orbit the camera", "orbit the camera about the helicopter"},
    {"right button", "menu: reset, lights, quit", "menu",
     "opens the menu; click an entry: \" Reset \" (back to the start, lights off), \" Turn Lights "
     "On/Off\", \" Quit\""},
    {"f / F11", "full screen on / off", "full screen",
     "full screen, and back to the window's size and place"},
    {"p", "save a screenshot (PNG)", "screenshot",
     "save what the window shows as hoverdrift-NNN.png in the working directory (the first free "
     "number; no file is overwritten), and say its full path in the window"},
    {"h / F1", "show / hide these controls", "these controls",
     "show / hide the controls over the scene"},
    {"i", "show / hide the status line", "status line",
     "show / hide the status line at the bottom: the flight's phase (grounded, taking off, flying, "
     "landing), the height, the heading in degrees, the distance from the middle against the limit "
     "of 86, the rotor speed in revolutions a minute, and the frames a second over the last "
     "second"},
    {"m", "mute / unmute the rotor sound", "sound on / off",
     "mute / unmute the rotor sound (--mute starts muted)"},
    {"s", "show / hide the shadow", "shadow",
     "show / hide the helicopter's shadow on the ground straight below it, which shows where it is "
     "and how high (off at start)"},
    {"Space", "pause / resume", "pause",
     "pause / resume: nothing moves while paused and the rotors fall silent, the camera can still "
     "be dragged and zoomed, and the program pauses by itself while its window is iconified or "
     "once it has stayed wholly covered for two seconds"},
    {"pad left stick", "fly forward, back, left, right", "fly",
     "on a gamepad, while flying: fly forward, back, left or right along the helicopter's own "
     "axes, the faster the farther the stick is pushed past its dead zone (15 % of its travel "
     "unless --dead-zone sets it), pushed all the way as fast as held arrows",
     true},
    {"pad right stick", "turn / climb, descend", "turn / climb",
     "on a gamepad, while flying: pushed left / right it turns left / right, pushed forward / back "
     "it climbs / descends, in proportion as the left stick flies",
     true},
    {"pad triggers", "climb / descend", "climb / descend",
     "on a gamepad, while flying: the right trigger climbs and the left one descends, in "
     "proportion as the right stick does",
     true},
    {"pad A / B", "take off / land, as t / l", "take off / land",
     "on a gamepad: A takes off as t does, B lands as l does", true},
    {"pad Y", "aim the camera, as c", "aim at the helicopter",
     "on a gamepad: aim the camera at the helicopter as c does", true},
    {"pad shoulders", "narrow / widen the view, as z / x", "narrow / widen",
     "on a gamepad: the left shoulder button narrows the view as z does, the right one widens it "
     "as x does",
     true},
    {"pad Back", "show / hide these controls, as h", "these controls",
     "on a gamepad: show / hide the controls over the scene as h does", true},
    {"pad Start", "pause / resume, as Space", "pause", "on a gamepad: pause / resume as Space does",
     true},
    {"flight stick", "fly, turn, climb, take off, land", "fly, take off, land",
     "a joystick without a gamepad's mapping: its first two axes fly as the left stick does, a "
     "twist or third axis turns and a throttle or fourth axis climbs and descends as the right "
     "stick does (its middle holds the height), button 1 takes off and button 2 lands",
     true},
    {"Esc", "quit", "quit", "quit, as the menu's \" Quit\" does"},
};
// Dividing the array's size by one row's size lets the count follow the table: the 29 rows above
// give 29, and a row added or removed needs no edit here. The division has to stand where the
// array's full definition is visible, since sizeof can't be applied to an array declared without
// its length, and on a pointer it would measure the pointer. The cast turns the unsigned result
// into an int, so loops with an int index compare like with like.
const int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);
