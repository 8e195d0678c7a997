#include "model/CPiece.h"

#include <GL/glu.h>

#include <cmath>

#include "core/CDrawCache.h"

const GLfloat kQuadTexCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

namespace {

constexpr GLdouble kCapFanRadius = 0.2;
// The rim angle is an integer stepped by 5 up to 359; sin and cos take it as radians. That is
// how the caps were always drawn, and the overlapping triangles still cover the disc.
constexpr int kCapFanAngleStep = 5;
constexpr int kCapFanAngleLast = 359;

void setColour(const PieceColour& colour) {
  switch (colour.mode) {
    case PieceColour::kInherit:
      break;
    case PieceColour::kMaterialAndColour:
      glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour.rgba);
      glColor3f(colour.rgba[0], colour.rgba[1], colour.rgba[2]);
      break;
    case PieceColour::kColourOnly:
      glColor3f(colour.rgba[0], colour.rgba[1], colour.rgba[2]);
      break;
  }
}

void place(const Piece& piece, GLdouble s) {
  glTranslated(piece.translation[0], piece.translation[1], piece.translation[2]);
  const PieceRotation& r = piece.rotation;
  if (r.angle != 0) {
    glRotatef(r.angle, r.x, r.y, r.z);
  }
  const PieceScale& k = piece.scale;
  switch (k.mode) {
    case PieceScale::kNone:
      break;
    case PieceScale::kFixed:
      glScalef(static_cast<GLfloat>(k.x), static_cast<GLfloat>(k.y), static_cast<GLfloat>(k.z));
      break;
    case PieceScale::kTimesS:
      glScalef(static_cast<GLfloat>(k.x * s), static_cast<GLfloat>(k.y * s),
               static_cast<GLfloat>(k.z * s));
      break;
  }
}

}  // namespace

void drawCapFan() {
  glBegin(GL_TRIANGLE_FAN);
  glTexCoord2f(0, 0);
  glVertex3f(0, 0, 0);
  for (int angle = 0; angle <= kCapFanAngleLast; angle += kCapFanAngleStep) {
    glTexCoord2f(0, 1);
    glVertex3d(0, kCapFanRadius * std::sin(angle), kCapFanRadius * std::cos(angle));
  }
  glEnd();
}

void drawPiece(const Piece& piece, GLdouble s) {
  const Primitive& p = piece.primitive;
  glPushMatrix();
  setColour(piece.colour);
  place(piece, s);
  // The fan and the quadric are fixed shapes: the cache draws them from a display list (or, when
  // literal, call by call, with a fresh GLU quadric object for every piece on every draw).
  if (p.kind == Primitive::kCapFan) {
    DrawCache::shared().drawFixed(drawCapFan);
  } else {
    const Quadric quadric{p.kind == Primitive::kCylinder ? Quadric::kCylinder : Quadric::kSphere,
                          p.radius,
                          p.topRadius,
                          p.height,
                          p.slices,
                          p.stacks,
                          GLU_OUTSIDE,
                          piece.texCoords == TexCoords::kGenerated};
    DrawCache::shared().drawQuadric(quadric);
  }
  glPopMatrix();
}

void drawTexturedPolygon(const GLfloat (*vertex)[3], const GLint* corners,
                         const GLfloat (*texCoords)[2], int count) {
  glBegin(GL_POLYGON);
  for (int k = 0; k < count; k++) {
    glTexCoord2f(texCoords[k][0], texCoords[k][1]);
    glVertex3fv(vertex[corners[k]]);
  }
  glEnd();
}
