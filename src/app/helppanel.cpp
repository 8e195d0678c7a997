#include "app/helppanel.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstring>

#include "app/controls.h"

namespace {

bool gShown = false;

// A fixed-width font, so the effects line up in a column.
void* const kFont = GLUT_BITMAP_9_BY_15;
constexpr int kCharWidth = 9;    // pixels, of kFont
constexpr int kLineHeight = 17;  // pixels between baselines
constexpr int kDescent = 4;      // pixels of kFont below its baseline
constexpr int kMargin = 10;      // pixels from the window's edge to the panel
constexpr int kPadding = 10;     // pixels from the panel's edge to the text
constexpr int kColumnGap = 2;    // characters between the input and the effect columns
const char* const kTitle = "Controls";

// A dark veil under white text reads on the bright sky as on the ground.
constexpr GLfloat kBackground[4] = {0.0f, 0.0f, 0.0f, 0.7f};
constexpr GLfloat kTitleColour[3] = {1.0f, 0.85f, 0.3f};
constexpr GLfloat kTextColour[3] = {1.0f, 1.0f, 1.0f};

void drawText(int x, int y, const char* text) {
  glRasterPos2i(x, y);
  glutBitmapString(kFont, reinterpret_cast<const unsigned char*>(text));
}

}  // namespace

bool helpShown() {
  return gShown;
}

void toggleHelp() {
  gShown = !gShown;
}

void drawHelpPanel() {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);

  int inputColumn = 0;
  int effectColumn = 0;
  for (int i = 0; i < kControlCount; i++) {
    inputColumn = std::max(inputColumn, static_cast<int>(std::strlen(kControls[i].input)));
    effectColumn = std::max(effectColumn, static_cast<int>(std::strlen(kControls[i].effect)));
  }
  const int width = 2 * kPadding + (inputColumn + kColumnGap + effectColumn) * kCharWidth;
  const int height = 2 * kPadding + (kControlCount + 1) * kLineHeight;
  const int left = kMargin;
  const int top = viewport[3] - kMargin;

  // Everything below goes back as it was: attributes, the client's pixel store (the bitmap font
  // unpacks its glyphs), and both matrices with the matrix mode.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glColor4fv(kBackground);
  glRecti(left, top - height, left + width, top);

  int baseline = top - kPadding - kLineHeight + kDescent;
  glColor3fv(kTitleColour);
  drawText(left + kPadding, baseline, kTitle);
  glColor3fv(kTextColour);
  for (int i = 0; i < kControlCount; i++) {
    baseline -= kLineHeight;
    drawText(left + kPadding, baseline, kControls[i].input);
    drawText(left + kPadding + (inputColumn + kColumnGap) * kCharWidth, baseline,
             kControls[i].effect);
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}
