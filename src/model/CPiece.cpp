#include "model/CPiece.h"

#include <GL/glu.h>

#include <cmath>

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
  if (p.kind == Primitive::kCapFan) {
    glPushMatrix();
    setColour(piece.colour);
    place(piece, s);
    drawCapFan();
    glPopMatrix();
    return;
  }

  // A fresh quadric for every piece on every draw.
  GLUquadricObj* quadric = gluNewQuadric();
  gluQuadricOrientation(quadric, GLU_OUTSIDE);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  glPushMatrix();
  if (piece.texCoords == TexCoords::kGenerated) {
    gluQuadricTexture(quadric, GL_TRUE);
  }
  setColour(piece.colour);
  place(piece, s);
  if (p.kind == Primitive::kCylinder) {
    gluCylinder(quadric, p.radius, p.topRadius, p.height, p.slices, p.stacks);
  } else {
    gluSphere(quadric, p.radius, p.slices, p.stacks);
  }
  glPopMatrix();
  gluDeleteQuadric(quadric);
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
