#include "scene/CWorld.h"

// Not built yet.
World::World()
    : myHelicopter(new Helicopter),
      myLight(new Light),
      xeye(3.0),
      yeye(3.0),
      zeye(7.0),
      xref(0),
      yref(0),
      zref(0),
      lightsOn(0),
      textures{0} {}
void World::drawObject(GLuint*) {}
