// The notice (app/CNoticeBoard.h) over the frame: centred near the bottom of the window, above the
// status line and the demo's line, in the status line's font on the same veil, for as long as the
// board shows it. A notice too long for the window wraps at its spaces onto a few lines, and a word
// too long for a line (a long path) keeps its end, where the file's name is. Drawn through Overlay,
// so every GL state goes back.
#ifndef HOVERDRIFT_APP_OVERLAY_CNOTICELINE_H
#define HOVERDRIFT_APP_OVERLAY_CNOTICELINE_H

#include <string>
#include <vector>

class NoticeLine {
 public:
  // Lines a notice takes at most; beyond them the rest is left out.
  static constexpr int kMostLines = 3;
  // Pixels between the veil's edges and the text, and between the window's edges and the veil.
  static constexpr int kPadding = 4;
  static constexpr int kMargin = 4;

  // The lines `text` takes in a window `width` pixels wide: each at most charsAcross(width).
  static std::vector<std::string> linesFor(const std::string& text, int width);
  // Characters of the line's font that fit across a window `width` pixels wide.
  static int charsAcross(int width);

  // Draws the board's notice now, if there is one, its veil's bottom edge `bottom` pixels above
  // the viewport's; and makes sure the window is drawn again when it goes.
  static void draw(int bottom);
};

#endif  // HOVERDRIFT_APP_OVERLAY_CNOTICELINE_H
