// The program's controls, short, as the help panel shows them: one table for every place that
// lists them to the user.
#ifndef HOVERDRIFT_APP_CONTROLS_H
#define HOVERDRIFT_APP_CONTROLS_H

struct ControlLine {
  const char* input;   // the key, button or combination
  const char* effect;  // what it does, in a few words
};

extern const ControlLine kControls[];
extern const int kControlCount;

#endif  // HOVERDRIFT_APP_CONTROLS_H
