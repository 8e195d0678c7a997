// The fuselage: owns the cabin frame and the fin, and draws stub wings with pods, engine housing,
// nose, rear fuselage, tail boom and tail-end sphere (camouflage, entry 2) and the canopy (glass,
// entry 3) from GLU quadrics. It sets no colour or material: it takes those current when drawn.
#ifndef HOVERDRIFT_MODEL_CBODY_H
#define HOVERDRIFT_MODEL_CBODY_H

#include <memory>

#include "core/CShape.h"
#include "model/CFrame.h"
#include "model/CPiece.h"
#include "model/CRudder.h"

class Body : public Shape {
 public:
  std::unique_ptr<Frame> base;        // the cabin, drawn in body coordinates
  std::unique_ptr<Rudder> toprudder;  // the fin, at (0, -0.15, -6.5), half size
  GLuint bodytextures[1];             // unused: textures come from the table handed to draw

  // A row of the body's piece table: the piece and the texture table entry it is drawn with.
  struct TexturedPiece {
    Piece piece;
    GLint texture;
  };
  // Wings, pods, engine housing, nose, rear fuselage, boom and tail end, then the canopy: every
  // one in the current colour, with generated texture coordinates, scaled by factors times s.
  static constexpr int kPieceCount = 10;
  static const TexturedPiece kPieces[kPieceCount];

  Body();
  // Frame, fin, then the pieces in table order. Leaves GL_TEXTURE_2D off and entry 3 bound.
  void draw(GLuint* texture) override;
};

#endif  // HOVERDRIFT_MODEL_CBODY_H
