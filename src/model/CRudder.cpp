#include "model/CRudder.h"

#include <cstring>

#include "model/CPiece.h"

namespace {

// Corners (x, y, z). The base (y = 0) is 0.7 wide from z = -2 to 0; the tip (y = 1.5) is 0.2 wide
// from z = -3 to -2, wholly behind the base: a tapered, swept-back fin.
const GLfloat kCorners[8][3] = {
    {-0.35, 0, -2},   // 0 base, rear edge, -x side
    {-0.35, 0, 0},    // 1 base, front edge, -x side
    {0.35, 0, -2},    // 2 base, rear edge, +x side
    {0.35, 0, 0},     // 3 base, front edge, +x side
    {0.1, 1.5, -2},   // 4 tip, front edge, +x side
    {0.1, 1.5, -3},   // 5 tip, rear edge, +x side
    {-0.1, 1.5, -2},  // 6 tip, front edge, -x side
    {-0.1, 1.5, -3},  // 7 tip, rear edge, -x side
};

// Counter-clockwise seen from outside, as back-face culling needs.
const GLint kFaces[6][4] = {
    {0, 2, 3, 1},  // base
    {3, 4, 6, 1},  // leading face
    {7, 6, 4, 5},  // tip
    {0, 7, 5, 2},  // trailing face
    {0, 1, 6, 7},  // side, -x
    {2, 5, 4, 3},  // side, +x
};

}  // namespace

Rudder::Rudder() {
  std::memcpy(vertex, kCorners, sizeof vertex);
  std::memcpy(face, kFaces, sizeof face);
}

void Rudder::draw(GLuint* texture) {
  {
    DrawScope scope(*this);
    // Unlike the cabin frame, the fin turns texturing on inside its own frame.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture[kCamouflageTexture]);
    for (int i = 0; i < 6; i++) {
      draw_face(i);
    }
  }
  glDisable(GL_TEXTURE_2D);
}

void Rudder::draw_face(int i) {
  drawTexturedPolygon(vertex, face[i], kQuadTexCoords, 4);
}
