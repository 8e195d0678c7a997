// A GLUT bitmap font as a texture, for drawing its glyphs at an integer scale: glBitmap, which
// GLUT's fonts draw with, has no zoom (glPixelZoom scales glDrawPixels and glCopyPixels only), so
// each glyph is drawn as a quad textured from GLUT's own glyph, sampled nearest, each of its
// pixels a square of scale x scale pixels, crisp as the font is at 1.
//
// The texture is made from the font itself: the first time it is needed, the glyphs are drawn with
// glutBitmapCharacter into a corner of the back buffer, read back and put into an alpha texture,
// and the corner's pixels are put back as they were (read first, drawn back after), so the frame
// does not change. Again in a new GL context (a test's new window), which knows none of the old
// one's textures and may give their names to others.
//
// Drawn with GL_MODULATE over blending with the source's alpha (as the overlays draw): a glyph's
// pixels take the current colour, the rest leave what lies beneath, as glBitmap's do.
#ifndef HOVERDRIFT_APP_OVERLAY_CGLYPHTEXTURE_H
#define HOVERDRIFT_APP_OVERLAY_CGLYPHTEXTURE_H

#include <GL/gl.h>

class GlyphTexture {
 public:
  // The glyphs' cells: every glyph of GLUT's fixed fonts lies within kBelow rows below its
  // baseline and kAbove above it, and within its advance across.
  static constexpr int kBelow = 5;
  static constexpr int kAbove = 15;
  static constexpr int kCellHeight = kBelow + kAbove;
  // 256 glyphs, 16 to a row of the texture.
  static constexpr int kGlyphs = 256;
  static constexpr int kGlyphsPerRow = 16;

  // The texture of `glutFont`, whose glyphs advance `charWidth` pixels, made in the current
  // context the first time (needs an overlay's window-pixel projection and a back buffer of at
  // least kGlyphsPerRow * charWidth x kCellHeight pixels: false when the window is smaller).
  // Binds it.
  static bool bind(void* glutFont, int charWidth);

  // Sends `text`'s glyphs as textured quads, the first one's baseline starting at window pixel
  // (x, baseline), each glyph pixel a square of `scale` x `scale`. The texture must be bound and
  // texturing on.
  static void draw(int charWidth, int scale, int x, int baseline, const char* text);
};

#endif  // HOVERDRIFT_APP_OVERLAY_CGLYPHTEXTURE_H
