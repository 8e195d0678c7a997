// Drawing over the finished frame in window pixels: the help panel and the status line both go
// through this one piece, so they look alike and put GL back alike.
//
// An Overlay is a guard: made, it saves every attribute, the client's pixel store (the bitmap
// fonts unpack their glyphs through it) and both matrices with the matrix mode, and sets window
// pixels (0, 0 at the bottom left) with no depth test, culling, lighting or texturing and with
// blending on; destroyed, it puts all of that back, so the scene beneath it, and every frame after
// it, is drawn as if it had never been there.
#ifndef HOVERDRIFT_APP_OVERLAY_COVERLAY_H
#define HOVERDRIFT_APP_OVERLAY_COVERLAY_H

#include <GL/gl.h>

#include <string>
#include <vector>

// A GLUT bitmap font with the measures the layout needs, in pixels.
struct OverlayFont {
  void* glutFont;
  int charWidth;   // every character's advance: the fonts used are fixed-width
  int lineHeight;  // between baselines
  int descent;     // below the baseline
};

class Overlay {
 public:
  // The help panel's font: 9 x 15, lines 17 pixels apart.
  static const OverlayFont kPanelFont;
  // The status line's font: 8 x 13, so that a whole line of readings fits a 600-pixel window.
  static const OverlayFont kLineFont;
  // The same with its lines as close as xterm sets them, 13 pixels apart (its letters take 11
  // of them): for a help panel in a small window.
  static const OverlayFont kTightFont;
  // White: reads on the veil wherever the overlay lies.
  static const GLfloat kTextColour[3];

  Overlay();
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // The viewport's size in pixels, read when the overlay began.
  int width() const { return viewport_[2]; }
  int height() const { return viewport_[3]; }

  // A dark, partly transparent rectangle in window pixels: white text on it reads on the bright
  // sky as on the ground.
  void veil(int left, int bottom, int right, int top) const;
  // `text` in `font` and `colour`, its first character's baseline starting at (x, baseline).
  void text(const OverlayFont& font, const GLfloat* colour, int x, int baseline,
            const char* text) const;

  // `lines` of `font` one under the other, each centred across the viewport, on a veil fitted to
  // the widest with `padding` pixels around the text; the veil's bottom edge `bottom` pixels above
  // the viewport's. The notice and the demo's line are drawn so.
  void centredLines(const OverlayFont& font, const GLfloat* colour,
                    const std::vector<std::string>& lines, int bottom, int padding) const;
  // The height of that veil, in pixels.
  static int centredLinesHeight(const OverlayFont& font, int lines, int padding);

 private:
  GLint viewport_[4];
};

#endif  // HOVERDRIFT_APP_OVERLAY_COVERLAY_H
