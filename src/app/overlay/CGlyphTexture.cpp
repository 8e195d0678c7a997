#include "app/overlay/CGlyphTexture.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <vector>

namespace {

constexpr int kRows = GlyphTexture::kGlyphs / GlyphTexture::kGlyphsPerRow;
// The texture's sides, powers of two that hold 16 x 16 cells of the widest font (9 pixels).
constexpr int kTextureWidth = 256;
constexpr int kTextureHeight = 512;
static_assert(kRows * GlyphTexture::kCellHeight <= kTextureHeight, "the rows fit the texture");

// A texture and the context it was made in: a texture name of an old context may name another
// texture in a new one.
struct Made {
  void* font;
  GLXContext context;
  GLuint texture;
};
std::vector<Made> gMade;

// The glyphs of `font` read back from the back buffer, one row of cells at a time, into an alpha
// image of kTextureWidth x kTextureHeight; the corner they were drawn in put back as it was.
std::vector<GLubyte> glyphsOf(void* font, int charWidth) {
  std::vector<GLubyte> alpha(kTextureWidth * kTextureHeight, 0);
  const int across = GlyphTexture::kGlyphsPerRow * charWidth, up = GlyphTexture::kCellHeight;
  std::vector<GLubyte> under(static_cast<std::size_t>(across) * up * 4);
  std::vector<GLubyte> drawn(static_cast<std::size_t>(across) * up);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_COLOR_LOGIC_OP);
  glDisable(GL_DEPTH_TEST);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glDrawBuffer(GL_BACK);
  for (int row = 0; row < kRows; row++) {
    glReadPixels(0, 0, across, up, GL_RGBA, GL_UNSIGNED_BYTE, under.data());
    glColor3f(0, 0, 0);
    glRecti(0, 0, across, up);
    glColor3f(1, 1, 1);
    for (int column = 0; column < GlyphTexture::kGlyphsPerRow; column++) {
      // The raster position takes the current colour: white.
      glRasterPos2i(column * charWidth, GlyphTexture::kBelow);
      glutBitmapCharacter(font, row * GlyphTexture::kGlyphsPerRow + column);
    }
    glReadPixels(0, 0, across, up, GL_RED, GL_UNSIGNED_BYTE, drawn.data());
    glRasterPos2i(0, 0);
    glDrawPixels(across, up, GL_RGBA, GL_UNSIGNED_BYTE, under.data());
    for (int y = 0; y < up; y++) {
      for (int x = 0; x < across; x++) {
        alpha[(row * GlyphTexture::kCellHeight + y) * kTextureWidth + x] =
            drawn[y * across + x] >= 128 ? 255 : 0;
      }
    }
  }
  glPopClientAttrib();
  glPopAttrib();
  return alpha;
}

}  // namespace

bool GlyphTexture::bind(void* glutFont, int charWidth) {
  const GLXContext context = glXGetCurrentContext();
  for (const Made& made : gMade) {
    if (made.font == glutFont && made.context == context && glIsTexture(made.texture) == GL_TRUE) {
      glBindTexture(GL_TEXTURE_2D, made.texture);
      // A new context at the old one's address may know the name as another texture: its size
      // and format tell.
      GLint across = 0, up = 0, format = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &across);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &up);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
      if (across == kTextureWidth && up == kTextureHeight &&
          (format == GL_ALPHA || format == GL_ALPHA8)) {
        return true;
      }
    }
  }
  // Drawn and read back only while GL draws (not in feedback or selection mode, where nothing
  // reaches the back buffer).
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (mode != GL_RENDER || viewport[2] < kGlyphsPerRow * charWidth || viewport[3] < kCellHeight ||
      kGlyphsPerRow * charWidth > kTextureWidth) {
    return false;
  }
  const std::vector<GLubyte> alpha = glyphsOf(glutFont, charWidth);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kTextureWidth, kTextureHeight, 0, GL_ALPHA,
               GL_UNSIGNED_BYTE, alpha.data());
  glPopClientAttrib();
  for (Made& made : gMade) {
    if (made.font == glutFont) {
      made = {glutFont, context, texture};  // the old context's is gone
      return true;
    }
  }
  gMade.push_back({glutFont, context, texture});
  return true;
}

void GlyphTexture::draw(int charWidth, int scale, int x, int baseline, const char* text) {
  const GLfloat du = static_cast<GLfloat>(charWidth) / kTextureWidth;
  const GLfloat dv = static_cast<GLfloat>(kCellHeight) / kTextureHeight;
  const int bottom = baseline - kBelow * scale, top = baseline + kAbove * scale;
  glBegin(GL_QUADS);
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != '\0'; ++c) {
    const GLfloat u = (*c % kGlyphsPerRow) * du, v = (*c / kGlyphsPerRow) * dv;
    const int left = x, right = x + charWidth * scale;
    glTexCoord2f(u, v);
    glVertex2i(left, bottom);
    glTexCoord2f(u + du, v);
    glVertex2i(right, bottom);
    glTexCoord2f(u + du, v + dv);
    glVertex2i(right, top);
    glTexCoord2f(u, v + dv);
    glVertex2i(left, top);
    x = right;
  }
  glEnd();
}
