#include "model/CBody.h"

// Not built yet.
Body::Body() : base(new Frame), toprudder(new Rudder), bodytextures{0} {}
void Body::draw(GLuint*) {}
