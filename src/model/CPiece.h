// The model's shared drawing code: the table-driven pieces of the body and the rotor (GLU quadrics
// and the rotor's cap fans), and the textured polygon faces of the two hand-built meshes.
//
// A piece table lists, row by row, what the piece is, how it is coloured, where its texture
// coordinates come from, and how it is placed (translate, then rotate, then scale). One function
// draws any row, so the body's ten and the rotor's twenty pieces are one loop each.
#ifndef HOVERDRIFT_MODEL_CPIECE_H
#define HOVERDRIFT_MODEL_CPIECE_H

#include <GL/gl.h>

// The texture table slots the model binds, kSteelTexture (rotors), kCamouflageTexture (body,
// cabin frame, fin) and kGlassTexture (canopy), are named with the others in the table's header.
#include "core/texturetable.h"

// What a piece draws, with the GLU parameters it draws it with.
struct Primitive {
  enum Kind { kCylinder, kSphere, kCapFan };
  Kind kind;
  GLdouble radius;     // cylinder: base radius; sphere: radius
  GLdouble topRadius;  // cylinder only
  GLdouble height;     // cylinder only
  GLint slices, stacks;
};
constexpr Primitive cylinder(GLdouble base, GLdouble top, GLdouble height, GLint slices,
                             GLint stacks) {
  return {Primitive::kCylinder, base, top, height, slices, stacks};
}
constexpr Primitive sphere(GLdouble radius, GLint slices, GLint stacks) {
  return {Primitive::kSphere, radius, 0, 0, slices, stacks};
}
constexpr Primitive capFan() {
  return {Primitive::kCapFan, 0, 0, 0, 0, 0};
}

// How a piece sets its colour.
struct PieceColour {
  enum Mode {
    kInherit,            // sets nothing: drawn in whatever colour and material are current
    kMaterialAndColour,  // front ambient-and-diffuse material, then glColor3f: same lit or unlit
    kColourOnly,         // glColor3f alone: with lighting on the material before it shows
  };
  Mode mode;
  const GLfloat* rgba;  // four floats; unused for kInherit
};
constexpr PieceColour kInheritColour{PieceColour::kInherit, nullptr};
constexpr PieceColour materialAndColour(const GLfloat* rgba) {
  return {PieceColour::kMaterialAndColour, rgba};
}
constexpr PieceColour colourOnly(const GLfloat* rgba) {
  return {PieceColour::kColourOnly, rgba};
}

// Where a piece's texture coordinates come from.
enum class TexCoords {
  kNone,       // quadric without generation: shows the texel at the current texture coordinate
  kGenerated,  // gluQuadricTexture on
  kFan,        // the cap fan sends its own: (0, 0) at the centre, (0, 1) on the rim
};

// glRotatef's arguments; an angle of 0 means the piece has no rotation and none is issued.
struct PieceRotation {
  GLfloat angle;  // degrees, glRotatef's sense
  GLfloat x, y, z;
};
constexpr PieceRotation kNoRotation{0, 0, 0, 0};

// The piece's glScalef, if any, and whether each factor is multiplied by the owner's s.
struct PieceScale {
  enum Mode { kNone, kFixed, kTimesS };
  Mode mode;
  GLdouble x, y, z;
};
constexpr PieceScale kNoScale{PieceScale::kNone, 1, 1, 1};
constexpr PieceScale fixedScale(GLdouble x, GLdouble y, GLdouble z) {
  return {PieceScale::kFixed, x, y, z};
}
constexpr PieceScale scaleTimesS(GLdouble x, GLdouble y, GLdouble z) {
  return {PieceScale::kTimesS, x, y, z};
}

// One row of a piece table.
struct Piece {
  const char* name;
  Primitive primitive;
  PieceColour colour;
  TexCoords texCoords;
  GLdouble translation[3];  // glTranslated, always issued
  PieceRotation rotation;
  PieceScale scale;
};

// Draws one piece in the current frame; `s` is the owner's scale, for kTimesS factors: push,
// colour, translate, rotate, scale, the primitive, pop. The primitive comes from DrawCache: a
// quadric with GLU_OUTSIDE, GLU_SMOOTH and texture generation if generated, or drawCapFan().
// Leaves the piece's colour and material current; matrix stack as on entry.
void drawPiece(const Piece& piece, GLdouble s);

// The rotor's cap fan: a disc of radius 0.2 in the plane x = 0, centred at the origin, front face
// along +x. The rim angles 0, 5, ..., 355 are used as radians, so each rim vertex lies 5 radians
// (73.5 degrees backwards) on from the one before: 72 rim vertices, 71 overlapping triangles, all
// counter-clockwise from +x. Leaves the current texture coordinate at (0, 1).
void drawCapFan();

// The texture coordinates of a four-cornered mesh face, corner by corner: the whole texture once,
// t along the first edge, s along the second. The cabin frame and the fin both use them.
extern const GLfloat kQuadTexCoords[4][2];

// One GL_POLYGON of `count` corners: for each k, texture coordinate texCoords[k], then the corner
// vertex[corners[k]].
void drawTexturedPolygon(const GLfloat (*vertex)[3], const GLint* corners,
                         const GLfloat (*texCoords)[2], int count);

#endif  // HOVERDRIFT_MODEL_CPIECE_H
