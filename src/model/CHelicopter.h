// The aircraft: the root of the model tree. Its MC places it in the world (nose +z, left side +x,
// up +y); it draws the main rotor, the body and the tail rotor in that order in its own frame.
#ifndef HOVERDRIFT_MODEL_CHELICOPTER_H
#define HOVERDRIFT_MODEL_CHELICOPTER_H

#include <memory>

#include "core/CShape.h"
#include "model/CBody.h"
#include "model/CRotor.h"

class Helicopter : public Shape {
 public:
  std::unique_ptr<Body> base;        // fuselage with cabin and fin
  std::unique_ptr<Rotor> mainRotor;  // hub foot at (0, 1, -1), s 0.5
  std::unique_ptr<Rotor> tailRotor;  // hub foot at (0.15, -0.4, -7.1), hub axis +x, s 0.2

  Helicopter();
  void draw(GLuint* texture) override;
};

#endif  // HOVERDRIFT_MODEL_CHELICOPTER_H
