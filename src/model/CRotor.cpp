#include "model/CRotor.h"

namespace {

// Each used both as front material and as current colour, so lit and unlit look alike.
const GLfloat mcolor1[4] = {0.3f, 0.2f, 0.3f, 1.0f};  // hub shaft, connector bars and end caps
const GLfloat mcolor2[4] = {0.4f, 0.5f, 0.5f, 1.0f};  // hub cap, blades, root caps, end plates

}  // namespace

// Rotor coordinates: hub axis +y from the origin, hub top and blades in the plane y = 0.8; arms l
// (+x), r (-x), b (-z), f (+z). The blades and their caps are sized from s, so a smaller rotor is
// also a stubbier one; the end plates stay at 8.72 from the hub whatever s is.
// clang-format off
const Piece Rotor::kPieces[kPieceCount] = {
    // name        primitive                        colour                      tex coords             translation      rotation        scale
    {"base",       cylinder(0.2, 0.2, 0.8, 20, 20), materialAndColour(mcolor1), TexCoords::kNone,      {0, 0, 0},       {-90, 1, 0, 0}, kNoScale},
    // Colour only: with lighting on, the hub cap keeps the shaft's material, mcolor1.
    {"sphere",     sphere(0.6, 18, 10),             colourOnly(mcolor2),        TexCoords::kGenerated, {0, 0.8, 0},     kNoRotation,    fixedScale(1.5, 0.6, 0.75)},
    {"connect1",   cylinder(0.2, 0.2, 2.6, 20, 20), materialAndColour(mcolor1), TexCoords::kNone,      {0, 0.8, -1.3},  kNoRotation,    kNoScale},
    {"connect2",   cylinder(0.2, 0.2, 2.6, 20, 20), materialAndColour(mcolor1), TexCoords::kNone,      {-1.3, 0.8, 0},  {90, 0, 1, 0},  kNoScale},
    {"l end cap",  capFan(),                        materialAndColour(mcolor1), TexCoords::kFan,       {1.3, 0.8, 0},   kNoRotation,    kNoScale},
    {"l root cap", capFan(),                        materialAndColour(mcolor2), TexCoords::kFan,       {1.3, 0.8, 0},   {180, 0, 1, 0}, scaleTimesS(3, 0.9, 2.7)},
    {"lrotor",     cylinder(0.2, 0.2, 6.0, 20, 20), materialAndColour(mcolor2), TexCoords::kGenerated, {1.3, 0.8, 0},   {90, 0, 1, 0},  scaleTimesS(3, 0.9, 2.5)},
    {"lcap",       sphere(1.5, 20, 20),             materialAndColour(mcolor2), TexCoords::kGenerated, {8.72, 0.8, 0},  kNoRotation,    scaleTimesS(0.1, 0.1, 0.9)},
    {"r end cap",  capFan(),                        materialAndColour(mcolor1), TexCoords::kFan,       {-1.3, 0.8, 0},  {180, 0, 1, 0}, kNoScale},
    {"r root cap", capFan(),                        materialAndColour(mcolor2), TexCoords::kFan,       {-1.3, 0.8, 0},  kNoRotation,    scaleTimesS(3, 0.9, 2.7)},
    {"rrotor",     cylinder(0.2, 0.2, 6.0, 20, 20), materialAndColour(mcolor2), TexCoords::kGenerated, {-1.3, 0.8, 0},  {-90, 0, 1, 0}, scaleTimesS(3, 0.9, 2.5)},
    {"rcap",       sphere(1.5, 20, 20),             materialAndColour(mcolor2), TexCoords::kGenerated, {-8.72, 0.8, 0}, kNoRotation,    scaleTimesS(0.1, 0.1, 0.9)},
    {"b end cap",  capFan(),                        materialAndColour(mcolor1), TexCoords::kFan,       {0, 0.8, -1.3},  {90, 0, 1, 0},  kNoScale},
    {"b root cap", capFan(),                        materialAndColour(mcolor2), TexCoords::kFan,       {0, 0.8, -1.3},  {-90, 0, 1, 0}, scaleTimesS(3, 0.9, 2.7)},
    {"brotor",     cylinder(0.2, 0.2, 6.0, 20, 20), materialAndColour(mcolor2), TexCoords::kGenerated, {0, 0.8, -1.3},  {180, 0, 1, 0}, scaleTimesS(3, 0.9, 2.5)},
    {"bcap",       sphere(1.5, 20, 20),             materialAndColour(mcolor2), TexCoords::kGenerated, {0, 0.8, -8.72}, {90, 0, 1, 0},  scaleTimesS(0.1, 0.1, 0.9)},
    {"f end cap",  capFan(),                        materialAndColour(mcolor1), TexCoords::kFan,       {0, 0.8, 1.3},   {-90, 0, 1, 0}, kNoScale},
    {"f root cap", capFan(),                        materialAndColour(mcolor2), TexCoords::kFan,       {0, 0.8, 1.3},   {90, 0, 1, 0},  scaleTimesS(3, 0.9, 2.7)},
    {"frotor",     cylinder(0.2, 0.2, 6.0, 20, 20), materialAndColour(mcolor2), TexCoords::kGenerated, {0, 0.8, 1.3},   kNoRotation,    scaleTimesS(3, 0.9, 2.5)},
    {"fcap",       sphere(1.5, 20, 20),             materialAndColour(mcolor2), TexCoords::kGenerated, {0, 0.8, 8.72},  {90, 0, 1, 0},  scaleTimesS(0.1, 0.1, 0.9)},
};
// clang-format on

Rotor::Rotor() : rotortextures{0} {}

void Rotor::draw(GLuint* textures) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, textures[kSteelTexture]);
  {
    DrawScope scope(*this);
    for (const Piece& piece : kPieces) {
      drawPiece(piece, s);
    }
  }
  glDisable(GL_TEXTURE_2D);
  // The last piece leaves mcolor2 as colour and material: the body drawn next relies on it.
}
