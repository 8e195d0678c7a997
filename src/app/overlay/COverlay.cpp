/*
 * Draws the overlays' text and veils over a finished frame and leaves GL as it was. The
 * constructor reads the viewport, picks the text scale and sets up a pixel projection; the
 * destructor undoes this, so veils and text must be drawn while the object lives. Callers give
 * positions in unscaled pixels, and each drawing call multiplies them by the scale. At scale 1
 * GLUT draws the glyphs itself, above that they come from the glyph texture.
 */
#include "app/overlay/COverlay.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

#include "app/overlay/CGlyphTexture.h"
#include "app/platform/screendensity.h"

namespace {
// The veil's colour: black at 70 % cover.
constexpr GLfloat kVeilColour[4] = {0.0f, 0.0f, 0.0f, 0.7f};
}  // namespace

const OverlayFont Overlay::kPanelFont = {GLUT_BITMAP_9_BY_15, 9, 17, 4};
const OverlayFont Overlay::kLineFont = {GLUT_BITMAP_8_BY_13, 8, 15, 3};
const OverlayFont Overlay::kTightFont = {GLUT_BITMAP_8_BY_13, 8, 13, 2};
const GLfloat Overlay::kTextColour[3] = {1.0f, 1.0f, 1.0f};

namespace {
// The window the overlays' text is drawn for at scale 1 (the density's is kDefaultDotsPerInch).
constexpr double kScaleOneWidth = 1920, kScaleOneHeight = 1080;
}  // namespace

// The larger of the two ratios wins, so a dense screen enlarges the text even in a small window. A
// 3840 x 1080 window counts as 1, its height being the tighter side; 2880 x 1620 gives 1.5, which
// rounds up to 2. A density that is zero, negative or not finite counts as 1.
int Overlay::textScaleFor(int width, int height, double dotsPerInch) {
  const double bySize = std::min(width / kScaleOneWidth, height / kScaleOneHeight);
  const double byDensity =
      dotsPerInch > 0 && std::isfinite(dotsPerInch) ? dotsPerInch / kDefaultDotsPerInch : 1;
  const long scale = std::lround(std::max(bySize, byDensity));
  return static_cast<int>(std::clamp(scale, 1L, static_cast<long>(kMostTextScale)));
}

Overlay::Overlay() {
  glGetIntegerv(GL_VIEWPORT, viewport_);
  scale_ = textScaleFor(viewport_[2], viewport_[3], screenDotsPerInch());

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one viewport pixel, counted from the lower left corner.
  glOrtho(0, viewport_[2], 0, viewport_[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

Overlay::~Overlay() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // The attributes go back after the matrices, as they hold the caller's matrix mode, which the
  // pops above change.
  glPopClientAttrib();
  glPopAttrib();
}

int Overlay::across(int x) const {
  // The far edge goes to the viewport's own, since multiples of the scale can miss it: at scale 2,
  // an odd width.
  return x >= width() ? viewport_[2] : x * scale_;
}

int Overlay::up(int y) const {
  return y >= height() ? viewport_[3] : y * scale_;
}

void Overlay::veil(int left, int bottom, int right, int top) const {
  glColor4fv(kVeilColour);
  if (scale_ == 1) {
    glRecti(left, bottom, right, top);
  } else {
    glRecti(across(left), up(bottom), across(right), up(top));
  }
}

void Overlay::text(const OverlayFont& font, const GLfloat* colour, int x, int baseline,
                   const char* text) const {
  if (scale_ == 1) {
    // The raster position takes the current colour: it goes first.
    glColor3fv(colour);
    glRasterPos2i(x, baseline);
    glutBitmapString(font.glutFont, reinterpret_cast<const unsigned char*>(text));
    return;
  }
  // The texture is made, the first time, with the glyphs drawn in white: the colour comes after.
  if (!GlyphTexture::bind(font.glutFont, font.charWidth)) {
    return;
  }
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor3fv(colour);
  GlyphTexture::draw(font.charWidth, scale_, x * scale_, baseline * scale_, text);
  // Off again, so that a veil drawn next is plain colour.
  glDisable(GL_TEXTURE_2D);
}

int Overlay::centredLinesHeight(const OverlayFont& font, int lines, int padding) {
  return lines * font.lineHeight + 2 * padding;
}

void Overlay::centredLines(const OverlayFont& font, const GLfloat* colour,
                           const std::vector<std::string>& lines, int bottom, int padding) const {
  std::size_t widest = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, line.size());
  }
  const int textWidth = static_cast<int>(widest) * font.charWidth;
  const int left = (width() - textWidth) / 2 - padding;
  const int top = bottom + centredLinesHeight(font, static_cast<int>(lines.size()), padding);
  veil(left, bottom, left + textWidth + 2 * padding, top);
  // With kLineFont, two lines, bottom 4 and padding 4, top is 42 and the baselines are 26 and 11.
  int baseline = top - padding - font.lineHeight + font.descent;
  for (const std::string& line : lines) {
    const int lineWidth = static_cast<int>(line.size()) * font.charWidth;
    text(font, colour, (width() - lineWidth) / 2, baseline, line.c_str());
    baseline -= font.lineHeight;
  }
}
