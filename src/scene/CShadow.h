// The helicopter's shadow on the ground, switched on and off by s: its outline projected straight
// down onto the ground plane, darkening the ground it falls on by a fixed share, so that its
// height and place over the ground show. Off at start, so the frames are the scene alone; drawn
// over the finished scene, every GL state put back.
//
// How it is drawn. The window has a depth buffer and no stencil buffer: with Mesa a stencil buffer
// comes only with 24 bits of depth instead of 32, which decide some of the program's own pixels
// otherwise (near the helicopter), so the depth buffer serves as the mask. The pieces of the
// helicopter overlap in its outline; blended piece by piece, the ground would darken twice where
// they do. So the outline is first laid into the depth buffer and then darkened in one piece, in
// three passes over the finished frame:
//  1. What stands over the ground (World::drawOverGround), clipped at the ground plane, goes into
//     the depth buffer at depth 0, colour writes off: at every pixel where it shows, and only
//     there, since from an eye above the ground nothing over it can be hidden by the ground.
//  2. The helicopter through the projection onto the ground goes into the depth buffer at one
//     constant depth, kMarkDepth, wherever the depth there is farther: where the ground shows,
//     not where pass 1 laid 0. (The sky shows nowhere in an outline inside the flight limits.)
//  3. One rectangle over the whole viewport at depth kMarkDepth, drawn only where the depth
//     equals it, darkens each marked pixel once.
// Every depth of passes 2 and 3 is that one constant, so no pixel depends on how the rasteriser
// rounds depths: the shadow never competes with the ground for depth, and needs no polygon offset.
// Ground nearer to the eye than kMarkDepth (within a millionth of a unit of the near plane) takes
// no shadow. The depth buffer is left as the passes leave it: nothing after the shadow in a frame
// reads it, and the next frame clears it.
#ifndef HOVERDRIFT_SCENE_CSHADOW_H
#define HOVERDRIFT_SCENE_CSHADOW_H

#include <GL/gl.h>

#include "core/CMatrix.h"
#include "scene/CWorld.h"

class Shadow {
 public:
  // The share of its colour the ground loses in the shadow: each of red, green and blue is
  // multiplied by 1 - kDarkening.
  static constexpr GLfloat kDarkening = 0.4f;
  // The window depth (0 near, 1 far) the outline is marked with: above 0, which pass 1 writes,
  // and below the depth of any ground the eye can see.
  static constexpr GLdouble kMarkDepth = 1.0 / (1 << 20);

  // True while shown; off at start.
  static bool shown();
  static void toggle();

  // The projection straight down onto the ground plane y = World::kGroundY: x and z kept, y
  // made the ground's, in world coordinates.
  static Matrix groundProjection();

  // While shown, darkens the ground under `world`'s helicopter in the frame drawn so far, with
  // the camera's modelview and the projection current and the depth buffer as the scene left it;
  // otherwise does nothing at all. Every GL state (matrices included) is as it was afterwards.
  static void draw(World& world, GLuint* texture);
};

#endif  // HOVERDRIFT_SCENE_CSHADOW_H
