#include "scene/CWorld.h"

// Not built yet: the scene drawing.
void World::drawObject(GLuint*) {}
void World::drawGround(GLuint*) {}
void World::drawSquare(GLint, GLint) {}
