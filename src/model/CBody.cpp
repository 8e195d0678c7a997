#include "model/CBody.h"

namespace {

// The body sets no colour: its pieces take the colour and material current when it is drawn,
// which in the helicopter are those the main rotor leaves.
constexpr PieceColour kBodyColour = kInheritColour;
constexpr TexCoords kBodyTexCoords = TexCoords::kGenerated;

}  // namespace

// Translations in body coordinates; scale factors are multiplied by the body's s, so the pieces
// grow with s squared while their places follow s once.
// clang-format off
const Body::TexturedPiece Body::kPieces[kPieceCount] = {
    // name       primitive                          colour       tex coords      translation      rotation        scale                         texture
    {{"lwing",    cylinder(0.2, 0.2, 0.75, 20, 20),  kBodyColour, kBodyTexCoords, {0.9, 0, -1},    {90, 0, 1, 0},  scaleTimesS(3, 0.5, 2.5)},    kCamouflageTexture},
    {{"ltip",     sphere(1.5, 20, 20),               kBodyColour, kBodyTexCoords, {2.7, 0, -0.8},  kNoRotation,    scaleTimesS(0.1, 0.1, 0.9)},  kCamouflageTexture},
    {{"rwing",    cylinder(0.2, 0.2, 0.75, 20, 20),  kBodyColour, kBodyTexCoords, {-0.9, 0, -1},   {-90, 0, 1, 0}, scaleTimesS(3, 0.5, 2.5)},    kCamouflageTexture},
    {{"rtip",     sphere(1.5, 20, 20),               kBodyColour, kBodyTexCoords, {-2.7, 0, -0.8}, kNoRotation,    scaleTimesS(0.1, 0.1, 0.9)},  kCamouflageTexture},
    {{"top",      sphere(0.5, 20, 20),               kBodyColour, kBodyTexCoords, {0, 0.9, -0.9},  kNoRotation,    scaleTimesS(1, 0.5, 1.8)},    kCamouflageTexture},
    {{"nose",     sphere(1.2, 20, 20),               kBodyColour, kBodyTexCoords, {0, -0.4, 1.3},  kNoRotation,    scaleTimesS(0.8, 0.6, 1.6)},  kCamouflageTexture},
    {{"tailbase", sphere(1.3, 20, 20),               kBodyColour, kBodyTexCoords, {0, -0.2, -2.2}, kNoRotation,    scaleTimesS(0.75, 0.6, 1.5)}, kCamouflageTexture},
    {{"tail",     cylinder(0.6, 0.25, 4.75, 20, 20), kBodyColour, kBodyTexCoords, {0, -0.4, -2.5}, {180, 1, 0, 0}, scaleTimesS(1, 1, 1)},        kCamouflageTexture},
    {{"tailend",  sphere(0.24, 20, 20),              kBodyColour, kBodyTexCoords, {0, -0.4, -7.1}, {180, 0, 1, 0}, scaleTimesS(1, 1, 1.5)},      kCamouflageTexture},
    {{"cockpit",  sphere(0.6, 20, 20),               kBodyColour, kBodyTexCoords, {0, 0.6, 0.9},   {23, 1, 0, 0},  scaleTimesS(1.1, 0.6, 1.6)},  kGlassTexture},
};
// clang-format on

Body::Body() : base(new Frame), toprudder(new Rudder), bodytextures{0} {
  toprudder->translate(0, -0.15, -6.5);
  toprudder->scale_change(-0.5);
}

void Body::draw(GLuint* texture) {
  {
    DrawScope scope(*this);
    base->draw(texture);
    toprudder->draw(texture);
    for (int i = 0; i < kPieceCount; i++) {
      const TexturedPiece& row = kPieces[i];
      if (i == 0 || row.texture != kPieces[i - 1].texture) {
        // A change of texture turns texturing off and on again around the new binding.
        if (i > 0) {
          glDisable(GL_TEXTURE_2D);
        }
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture[row.texture]);
      }
      drawPiece(row.piece, s);
    }
  }
  glDisable(GL_TEXTURE_2D);
}
