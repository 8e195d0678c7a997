// The frame at a render scale below 1 (RenderScale): the scene is drawn into the lower-left
// scale x scale of the back buffer, then copied into a texture (glCopyTexSubImage2D) and
// stretched over the whole window as one textured quad with linear filtering, before the overlays
// are drawn at the window's own resolution. OpenGL 1.1 throughout: the texture's sides are
// powers of two, the scene's pixels in its lower-left corner.
//
// At scale 1 it is the frame as it always was: the clear, and not one GL call more.
//
// What it leaves: every attribute it changes for the stretch is put back (glPushAttrib), the
// viewport is the window's again after the stretch, and the colour, material, texture coordinate
// and bindings the scene left stay for the next frame, as at scale 1. Only the texture object of
// its own is added, made in the first scaled frame (again in a new GL context) and given new
// pixels when the scene's size needs another.
//
// Where the time goes at 3840 x 2160 and what each scale gives: docs/performance.md.
#ifndef HOVERDRIFT_APP_SHELL_CSCALEDFRAME_H
#define HOVERDRIFT_APP_SHELL_CSCALEDFRAME_H

#include <GL/gl.h>
#include <GL/glx.h>

class ScaledFrame {
 public:
  // The program's one (the frame, beginFrame and display, uses it).
  static ScaledFrame& shared();

  // The frame's clear: the whole window's colour and depth, as always. Below scale 1, then the
  // scene's viewport (RenderScale::sideAt of the window's).
  void clear();

  // After the scene: below scale 1, the scene's part copied and stretched over the window, and the
  // window's viewport back. Nothing at scale 1.
  void stretch();

  // The two halves of stretch(), for the benchmark to time apart: the copy into the texture, and
  // the textured quad over the window with the viewport put back. stretch() is copy() and then
  // cover().
  void copy();
  void cover();

  // Whether the frame now being drawn is scaled (between clear and stretch), and the scene's size.
  bool scaled() const { return scaled_; }
  int sceneWidth() const { return scene_[0]; }
  int sceneHeight() const { return scene_[1]; }

  ScaledFrame() = default;
  ScaledFrame(const ScaledFrame&) = delete;
  ScaledFrame& operator=(const ScaledFrame&) = delete;

 private:
  bool scaled_ = false;
  bool copied_ = false;
  GLint window_[4] = {0, 0, 0, 0};  // the window's viewport, as reshape set it
  int scene_[2] = {0, 0};
  GLuint texture_ = 0;
  GLXContext context_ = nullptr;  // the one the texture was made in
  int textureSize_[2] = {0, 0};
};

#endif  // HOVERDRIFT_APP_SHELL_CSCALEDFRAME_H
