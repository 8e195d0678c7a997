// What the table of controls' inputs run (input/controls.cpp names which input runs which): each
// takes the input that gave it, with its argument, and the press, with its modifiers, a stick's
// share or the drag's points, and does one control's work through the room that owns what it
// changes. The answers in the window (a take-off while flying, a landing on the ground) are
// theirs too.
#ifndef HOVERDRIFT_APP_INPUT_CONTROLRUNS_H
#define HOVERDRIFT_APP_INPUT_CONTROLRUNS_H

#include "app/controls.h"

// The answer in the window to a control that flies, given while paused; and to the pause's end.
extern const char* const kPausedNotice;
extern const char* const kResumedNotice;
// A notice in the window, from now: the controls' answers.
void say(const char* notice);

namespace controlruns {

void takeOff(const ControlInput& input, const ControlPress& press);
void land(const ControlInput& input, const ControlPress& press);
void arrowPressed(const ControlInput& input, const ControlPress& press);
void arrowPans(const ControlInput& input, const ControlPress& press);
void stickFlies(const ControlInput& input, const ControlPress& press);
void stickTurnsOrClimbs(const ControlInput& input, const ControlPress& press);
void aimCamera(const ControlInput& input, const ControlPress& press);
void zoomView(const ControlInput& input, const ControlPress& press);
void orbit(const ControlInput& input, const ControlPress& press);
void resetFlight(const ControlInput& input, const ControlPress& press);
void switchLights(const ControlInput& input, const ControlPress& press);
void fullScreen(const ControlInput& input, const ControlPress& press);
void screenshot(const ControlInput& input, const ControlPress& press);
void saveFlight(const ControlInput& input, const ControlPress& press);
void help(const ControlInput& input, const ControlPress& press);
void statusLine(const ControlInput& input, const ControlPress& press);
void mute(const ControlInput& input, const ControlPress& press);
void shadow(const ControlInput& input, const ControlPress& press);
void pause(const ControlInput& input, const ControlPress& press);
void quitProgram(const ControlInput& input, const ControlPress& press);

}  // namespace controlruns

#endif  // HOVERDRIFT_APP_INPUT_CONTROLRUNS_H
