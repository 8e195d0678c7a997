#include "model/CFrame.h"

#include <cstring>

#include "model/CPiece.h"

namespace {

// Corners (x, y, z). The cabin is 2 wide, 2 high and 4.5 long, narrowing to 1.6 at the nose (+z).
const GLfloat kCorners[12][3] = {
    {-1, -1, -2.5},   // 0  back wall, bottom, -x side
    {-1, 0.5, -2.5},  // 1  back wall, top, -x side
    {1, -1, -2.5},    // 2  back wall, bottom, +x side
    {1, 0.5, -2.5},   // 3  back wall, top, +x side
    {1, 1, -1.75},    // 4  roof, rear edge, +x side
    {-1, 1, -1.75},   // 5  roof, rear edge, -x side
    {-0.8, -1, 2},    // 6  nose wall, bottom, -x side
    {-0.8, 0.25, 2},  // 7  nose wall, top, -x side
    {0.8, -1, 2},     // 8  nose wall, bottom, +x side
    {0.8, 0.25, 2},   // 9  nose wall, top, +x side
    {1, 1, 0},        // 10 roof, front edge, +x side
    {-1, 1, 0},       // 11 roof, front edge, -x side
};

// Every face runs counter-clockwise seen from outside, so back-face culling keeps only the faces
// turned toward the eye.
const GLint kFourSidedFaces[6][4] = {
    {0, 1, 3, 2},    // back wall
    {3, 1, 5, 4},    // rear slope
    {5, 11, 10, 4},  // roof
    {11, 7, 9, 10},  // windscreen slope
    {6, 8, 9, 7},    // nose wall
    {0, 2, 8, 6},    // floor
};
const GLint kSixSidedFaces[2][6] = {
    {0, 6, 7, 11, 5, 1},  // side wall, -x side
    {2, 3, 4, 10, 9, 8},  // side wall, +x side
};

// One list for both side walls although their corner cycles run differently round the hexagon:
// on the +x wall s and t swap roles.
const GLfloat kSixCornerTexCoords[6][2] = {{0, 0},   {0, 0.75}, {0.25, 1},
                                           {0.8, 1}, {1, 0.6},  {1, 0}};

}  // namespace

Frame::Frame() {
  std::memcpy(vertex, kCorners, sizeof vertex);
  std::memcpy(fourVface, kFourSidedFaces, sizeof fourVface);
  std::memcpy(sixVface, kSixSidedFaces, sizeof sixVface);
}

void Frame::draw(GLuint* texture) {
  // Texturing goes on before the frame's own matrix is pushed, and off after it is popped.
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture[kCamouflageTexture]);
  {
    DrawScope scope(*this);
    for (int i = 0; i < 6; i++) {
      draw_facef(i);
    }
    for (int i = 0; i < 2; i++) {
      draw_faces(i);
    }
  }
  glDisable(GL_TEXTURE_2D);
}

void Frame::draw_facef(int i) {
  drawTexturedPolygon(vertex, fourVface[i], kQuadTexCoords, 4);
}

void Frame::draw_faces(int i) {
  drawTexturedPolygon(vertex, sixVface[i], kSixCornerTexCoords, 6);
}
