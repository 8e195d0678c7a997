#include "model/CRotor.h"

// Not built yet.
Rotor::Rotor() : rotortextures{0} {}
void Rotor::draw(GLuint*) {}
