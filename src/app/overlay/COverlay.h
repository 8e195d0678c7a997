// Drawing over the finished frame in window pixels: the help panel and the status line both go
// through this one piece, so they look alike and put GL back alike.
//
// An Overlay is a guard: made, it saves every attribute, the client's pixel store (the bitmap
// fonts unpack their glyphs through it) and both matrices with the matrix mode, and sets window
// pixels (0, 0 at the bottom left) with no depth test, culling, lighting or texturing and with
// blending on; destroyed, it puts all of that back, so the scene beneath it, and every frame after
// it, is drawn as if it had never been there.
//
// Its text grows with the screen: an integer scale (textScaleFor), from the window's size and the
// screen's density, makes every pixel of the overlays' fonts a square of scale x scale pixels. The
// overlays lay themselves out in the overlay's own units, width() x height(), the window's pixels
// over the scale, and veil() and text() draw them at the scale; so a panel that fits the window at
// 1920 x 1080 fits 3840 x 2160 at scale 2 as the same share of it, and what fits at scale 1 fits
// at every scale. At scale 1 the units are the window's pixels and the calls are the ones the
// overlays always made (glBitmap through glutBitmapString); above it the glyphs are textured
// quads (CGlyphTexture.h).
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

  // The text scale at the window's size and the screen's density (screenDotsPerInch).
  Overlay();
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // The largest text scale.
  static constexpr int kMostTextScale = 3;
  // The text scale for a window of `width` x `height` pixels on a screen of `dotsPerInch`: the
  // window's size against 1920 x 1080 (its smaller share, rounded: 3840 x 2160 gives 2, and so
  // does a window a little smaller, such as 4K less a desktop's panel), or the density against 96
  // dots an inch, rounded (192, a desktop's 200 %, gives 2), whichever is the larger; from 1 to
  // kMostTextScale.
  static int textScaleFor(int width, int height, double dotsPerInch);

  // The overlay's units: window pixels over the scale.
  int scale() const { return scale_; }
  // The viewport's size in the overlay's units (its pixels when the scale is 1), read when the
  // overlay began.
  int width() const { return viewport_[2] / scale_; }
  int height() const { return viewport_[3] / scale_; }

  // A dark, partly transparent rectangle in the overlay's units: white text on it reads on the
  // bright sky as on the ground. An edge at width() or height() is the window's own edge.
  void veil(int left, int bottom, int right, int top) const;
  // `text` in `font` and `colour`, its first character's baseline starting at (x, baseline), in the
  // overlay's units.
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
  // Window pixels of a coordinate in the overlay's units across and up.
  int across(int x) const;
  int up(int y) const;

  GLint viewport_[4];
  int scale_ = 1;
};

#endif  // HOVERDRIFT_APP_OVERLAY_COVERLAY_H
