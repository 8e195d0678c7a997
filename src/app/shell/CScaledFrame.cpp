#include "app/shell/CScaledFrame.h"

#include <GL/glx.h>

#include "app/platform/CRenderScale.h"

namespace {

// The least power of two that holds `side` pixels.
int powerOfTwoFor(int side) {
  int p = 1;
  while (p < side) {
    p *= 2;
  }
  return p;
}

}  // namespace

ScaledFrame& ScaledFrame::shared() {
  static ScaledFrame frame;
  return frame;
}

void ScaledFrame::clear() {
  const double scale = RenderScale::shared().scale();
  scaled_ = false;
  copied_ = false;
  if (scale < 1) {
    glGetIntegerv(GL_VIEWPORT, window_);
    scaled_ = window_[2] > 0 && window_[3] > 0;
  }
  // The whole window, scaled or not: llvmpipe clears whole tiles at once, which at 3840 x 2160
  // took 4.6 ms where a clear held to the scene's part by a scissor, which it draws as a
  // rectangle, took 3-5 ms at scale 0.5 and 16 ms at 0.875.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!scaled_) {
    return;
  }
  scene_[0] = RenderScale::sideAt(window_[2], scale);
  scene_[1] = RenderScale::sideAt(window_[3], scale);
  glViewport(window_[0], window_[1], scene_[0], scene_[1]);
}

void ScaledFrame::copy() {
  if (!scaled_ || copied_) {
    return;
  }
  copied_ = true;
  glPushAttrib(GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
  const int texture[2] = {powerOfTwoFor(scene_[0]), powerOfTwoFor(scene_[1])};
  const GLXContext context = glXGetCurrentContext();
  bool ours = texture_ != 0 && context == context_ && glIsTexture(texture_) == GL_TRUE;
  if (ours) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A new context at the old one's address may know the name as another texture: its size
    // tells.
    GLint bound[2] = {0, 0};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &bound[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &bound[1]);
    ours = bound[0] == textureSize_[0] && bound[1] == textureSize_[1];
  }
  if (!ours) {
    // The first scaled frame, or a new GL context (a test's new window), which knows none of the
    // old one's textures and may have given the name to another.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    context_ = context;
    textureSize_[0] = textureSize_[1] = 0;
  }
  if (texture[0] != textureSize_[0] || texture[1] != textureSize_[1]) {
    // Its pixels outside the scene's corner are never sampled (cover's texture coordinates).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texture[0], texture[1], 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    textureSize_[0] = texture[0];
    textureSize_[1] = texture[1];
  }
  glReadBuffer(GL_BACK);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, window_[0], window_[1], scene_[0], scene_[1]);
  glPopAttrib();
}

void ScaledFrame::cover() {
  if (!scaled_) {
    return;
  }
  scaled_ = false;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glViewport(window_[0], window_[1], window_[2], window_[3]);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The window's edges at the scene's outermost pixels' centres: the linear filter then reads no
  // texel beyond the scene's corner, as a clamp to its edge would.
  const GLfloat left = 0.5f / textureSize_[0], bottom = 0.5f / textureSize_[1];
  const GLfloat right = (scene_[0] - 0.5f) / textureSize_[0];
  const GLfloat top = (scene_[1] - 0.5f) / textureSize_[1];
  glBegin(GL_QUADS);
  glTexCoord2f(left, bottom);
  glVertex2f(-1, -1);
  glTexCoord2f(right, bottom);
  glVertex2f(1, -1);
  glTexCoord2f(right, top);
  glVertex2f(1, 1);
  glTexCoord2f(left, top);
  glVertex2f(-1, 1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopAttrib();
  // The viewport the push saved is the scene's: the overlays and the next frame want the window's.
  glViewport(window_[0], window_[1], window_[2], window_[3]);
}

void ScaledFrame::stretch() {
  copy();
  cover();
}
