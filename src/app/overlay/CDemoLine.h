// The line over the frame that says the demo flies by itself and how to take over, while it does
// (--demo), or that a recorded flight is being replayed (--replay), which the same inputs take
// over: centred near the bottom of the window, above the status line, in the status line's font
// on the same veil, in the words that fit the window's width. Drawn through Overlay, so every GL
// state goes back.
#ifndef HOVERDRIFT_APP_OVERLAY_CDEMOLINE_H
#define HOVERDRIFT_APP_OVERLAY_CDEMOLINE_H

#include <string>

class DemoLine {
 public:
  // Pixels between the veil's edges and the text, and between the window's edges and the veil.
  static constexpr int kPadding = 4;
  static constexpr int kMargin = 4;

  // True while the demo flies or the replay's line is on.
  static bool shown();
  // The replay's line, on while a replay runs in the window (not while it draws frames for a
  // video): it says so in place of the demo's words, a replayed demo flight among them.
  static void showReplay(bool shown);
  // The pixels it takes above the bottom it is drawn at, margin included.
  static int height();
  // The longest of its wordings that fits a window `width` pixels wide (the shortest, cut, where
  // none does): the replay's while its line is on, the demo's otherwise.
  static std::string textFor(int width);
  // Draws it, its veil's bottom edge `bottom` pixels (and its margin) above the viewport's.
  static void draw(int bottom);
};

#endif  // HOVERDRIFT_APP_OVERLAY_CDEMOLINE_H
