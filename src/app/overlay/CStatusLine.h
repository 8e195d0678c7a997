// The status line: one line across the bottom of the window, switched on and off by i, with the
// flight's phase, the helicopter's height, heading and distance from the middle against the
// flight limit, the rotor speed and the frames a second. Off at start, so the first frames are
// the scene alone; drawn through Overlay like the help panel, so every GL state goes back.
#ifndef HOVERDRIFT_APP_OVERLAY_CSTATUSLINE_H
#define HOVERDRIFT_APP_OVERLAY_CSTATUSLINE_H

#include <string>

#include "app/flight/CFlightState.h"

class StatusLine {
 public:
  // What the line shows.
  struct Reading {
    FlightPhase phase;
    // World units above where the helicopter stands at start.
    double height;
    // Degrees, 0 to below 360: 0 the way the nose points at start (+z), growing as the
    // helicopter turns right (SHIFT+RIGHT), as on a compass.
    double heading;
    // World units from the vertical axis through the middle of the ground, horizontally: a move
    // is refused at the flight limit, World::kMaxHorizontalDistance.
    double distance;
    // Revolutions a minute; 0 on the ground, where no animation turns the rotors.
    double rotorRpm;
    // Frames a second over the last second of drawing, when known.
    bool rateKnown;
    double framesPerSecond;
    // The flight is paused (Space): the phase is followed by ", paused".
    bool paused = false;
    // The share of the window's resolution the scene is drawn at (RenderScale): shown below 1.
    double renderScale = 1.0;
  };

  // Pixels of the line: its veil's height from the window's bottom edge, and the room between
  // the veil's edges and the text.
  static constexpr int kPadding = 4;  // pixels
  static int veilHeight();

  // True while shown; off at start.
  static bool shown();
  static void toggle();

  // The reading now, from the shell's globals, the world and the frame count.
  static Reading read();
  // The line for a reading, e.g.
  // "flying  height 4.0  heading 30  range 10.0/86  101 rpm  60 fps"; "--" for a rate not known;
  // "flying, paused  height 4.0  ..." while paused; "...  60 fps  scene 0.75" when the scene is
  // drawn at a render scale below 1.
  static std::string text(const Reading& reading);
  // The same in at most `maxChars` characters: where the whole line is longer, the fields least
  // needed are left out, the render scale first, then the frames a second, the rotor speed, the
  // heading, the range and the height; the phase always stays.
  static std::string text(const Reading& reading, int maxChars);
  // How many characters of the line's font fit a window `width` pixels wide, with the room the
  // line keeps at its left and right.
  static int charsAcross(int width);

  // Draws read()'s line over whatever the frame holds, across the bottom of the viewport, as
  // much of it as the viewport's width holds.
  static void draw();
};

#endif  // HOVERDRIFT_APP_OVERLAY_CSTATUSLINE_H
