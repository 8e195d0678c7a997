#include "model/CRudder.h"

// Not built yet.
Rudder::Rudder() : vertex{}, face{} {}
void Rudder::draw(GLuint*) {}
void Rudder::draw_face(int) {}
