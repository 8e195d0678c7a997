#include "app/shell/framehashes.h"

#include <GL/glut.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CFlightLog.h"
#include "app/flight/CFlightState.h"
#include "app/input/recorder.h"
#include "app/platform/screenshot.h"
#include "app/project_main.h"
#include "app/shell/CScaledFrame.h"
#include "scene/CShadow.h"

namespace {

std::FILE* gOut = nullptr;
long gEvents = 0;

// FNV-1a, 64 bits: enough to tell two frames apart, and the same on every machine.
std::uint64_t hashOf(const std::vector<unsigned char>& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// As display() draws the scene, at the render scale, stretched over the window.
void drawScene() {
  beginFrame();
  myWorld.drawObject(textures);
  Shadow::draw(myWorld, textures);
  ScaledFrame::shared().stretch();
}

void eventRecorded(FlightLog::Kind kind) {
  drawScene();
  drawScene();
  const std::vector<unsigned char> pixels =
      readBackBuffer(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  // The phase in one word: "taking-off".
  std::string phase = FlightState::phaseName(FlightState::phase());
  for (char& c : phase) {
    c = c == ' ' ? '-' : c;
  }
  std::fprintf(gOut, "%ld %s %s %016" PRIx64 "\n", ++gEvents, FlightLog::eventWord(kind),
               phase.c_str(), hashOf(pixels));
  std::fflush(gOut);
}

}  // namespace

bool hashFramesInto(const char* path) {
  gOut = std::fopen(path, "w");
  if (gOut == nullptr) {
    std::fprintf(stderr, "hoverdrift: %s: %s: %s\n", kFlightHashesVariable, path,
                 std::strerror(errno));
    return false;
  }
  onEventRecorded(eventRecorded);
  return true;
}
