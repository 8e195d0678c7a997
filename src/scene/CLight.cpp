#include "scene/CLight.h"

// Not built yet.
Light::Light() : P(0.8f), B(0.3f), Ka{1, 1, 1, 1}, Kd{1, 1, 1, 1}, position{2.5f, 2.5f, 2.5f, 0} {}
void Light::draw(GLuint*) {}
