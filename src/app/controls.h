// The program's controls: the one table of them. The help panel and --help show each row's input
// and short effect (the panel its brief one where the window is too small for the effect); the
// manual page (built by tools/make_manpage.cpp) and the README's Controls table give its input and
// its description. A control is added, changed or taken away here, and the README's row with it
// (test_readme_controls holds the README to this table row by row, and test_controls drives every
// row's input through the real callbacks to see it do what the row says).
#ifndef HOVERDRIFT_APP_CONTROLS_H
#define HOVERDRIFT_APP_CONTROLS_H

struct ControlLine {
  const char* input;        // the key, button or combination
  const char* effect;       // what it does, in a few words
  const char* brief;        // the fewest words that say it, for a help panel in a small window
  const char* description;  // what it does in full, one sentence without its full stop
  bool pad = false;         // a gamepad's or a joystick's: the help panel lists it only while one
                            // is plugged in
};

extern const ControlLine kControls[];
extern const int kControlCount;

#endif  // HOVERDRIFT_APP_CONTROLS_H
