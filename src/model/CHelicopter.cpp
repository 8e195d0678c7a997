#include "model/CHelicopter.h"

#include "core/CDrawCache.h"

Helicopter::Helicopter() : base(new Body), mainRotor(new Rotor), tailRotor(new Rotor) {
  mainRotor->translate(0, 1, -1);
  mainRotor->scale_change(-0.5);
  // Turned while still at the origin, so the tail rotor's hub axis (its own y) ends up along +x.
  tailRotor->scale_change(-0.8);
  tailRotor->rotate_mc(0, 0, 1, 90);
  tailRotor->translate(0.15, -0.4, -7.1);
}

void Helicopter::draw(GLuint* texture) {
  // Each part goes to the rasteriser as soon as it is sent (DrawCache::handOver).
  DrawCache& cache = DrawCache::shared();
  DrawScope scope(*this);
  mainRotor->draw(texture);
  cache.handOver();
  // The body, cabin and fin set no colour: they are drawn in what the main rotor leaves current.
  base->draw(texture);
  cache.handOver();
  tailRotor->draw(texture);
}
