// One rotor: hub shaft and cap, two crossed connector bars, four blades with root caps and end
// plates, steel-textured (entry 1). The same class serves as main and tail rotor; several pieces
// are sized from s, so the two differ in proportion as well as size. The world spins it by turning
// MC about the hub axis (+y in rotor coordinates).
#ifndef HOVERDRIFT_MODEL_CROTOR_H
#define HOVERDRIFT_MODEL_CROTOR_H

#include "core/CShape.h"
#include "model/CPiece.h"

class Rotor : public Shape {
 public:
  GLuint rotortextures[1];  // unused: the texture comes from the table handed to draw

  // Hub shaft and cap, the two connector bars, then for each arm (+x, -x, -z, +z) the connector's
  // end cap, the blade's root cap, the blade and its end plate.
  static constexpr int kPieceCount = 20;
  static const Piece kPieces[kPieceCount];

  Rotor();
  // Leaves colour (0.4, 0.5, 0.5) and front ambient-and-diffuse material (0.4, 0.5, 0.5, 1)
  // current: the body drawn after the main rotor relies on it.
  void draw(GLuint* textures) override;
};

#endif  // HOVERDRIFT_MODEL_CROTOR_H
