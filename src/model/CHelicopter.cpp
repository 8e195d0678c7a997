#include "model/CHelicopter.h"

Helicopter::Helicopter() : base(new Body), mainRotor(new Rotor), tailRotor(new Rotor) {
  mainRotor->translate(0, 1, -1);
  mainRotor->scale_change(-0.5);
  // Turned while still at the origin, so the tail rotor's hub axis (its own y) ends up along +x.
  tailRotor->scale_change(-0.8);
  tailRotor->rotate_mc(0, 0, 1, 90);
  tailRotor->translate(0.15, -0.4, -7.1);
}

void Helicopter::draw(GLuint* texture) {
  DrawScope scope(*this);
  mainRotor->draw(texture);
  // The body, cabin and fin set no colour: they are drawn in what the main rotor leaves current.
  base->draw(texture);
  tailRotor->draw(texture);
}
