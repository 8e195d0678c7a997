#include "model/CHelicopter.h"

// Not built yet.
Helicopter::Helicopter() : base(new Body), mainRotor(new Rotor), tailRotor(new Rotor) {}
void Helicopter::draw(GLuint*) {}
