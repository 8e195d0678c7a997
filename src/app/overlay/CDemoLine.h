// The line over the frame that says the demo flies by itself and how to take over, while it does
// (--demo): centred near the bottom of the window, above the status line, in the status line's
// font on the same veil, in the words that fit the window's width. Drawn through Overlay, so every
// GL state goes back.
#ifndef HOVERDRIFT_APP_OVERLAY_CDEMOLINE_H
#define HOVERDRIFT_APP_OVERLAY_CDEMOLINE_H

#include <string>

class DemoLine {
 public:
  // Pixels between the veil's edges and the text, and between the window's edges and the veil.
  static constexpr int kPadding = 4;
  static constexpr int kMargin = 4;

  // True while the demo flies.
  static bool shown();
  // The pixels it takes above the bottom it is drawn at, margin included.
  static int height();
  // The longest of its wordings that fits a window `width` pixels wide (the shortest, cut, where
  // none does).
  static std::string textFor(int width);
  // Draws it, its veil's bottom edge `bottom` pixels (and its margin) above the viewport's.
  static void draw(int bottom);
};

#endif  // HOVERDRIFT_APP_OVERLAY_CDEMOLINE_H
