#include "app/overlay/CStatusLine.h"

#include <cmath>
#include <cstdio>

#include "app/overlay/COverlay.h"
#include "app/overlay/framecount.h"
#include "app/project_main.h"

namespace {

bool gShown = false;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerTurn = 360.0;
constexpr double kMillisecondsPerMinute = 60.0 * 1000.0;

}  // namespace

int StatusLine::veilHeight() {
  return Overlay::kLineFont.lineHeight + 2 * kPadding;
}

bool StatusLine::shown() {
  return gShown;
}

void StatusLine::toggle() {
  gShown = !gShown;
}

StatusLine::Reading StatusLine::read() {
  const World::Position position = myWorld.helicopterPosition();
  const auto& m = myWorld.myHelicopter->MC.mat;
  Reading r{};
  r.phase = FlightState::phase();
  r.height = position.y;
  r.distance = std::sqrt(position.x * position.x + position.z * position.z);
  // The nose is the helicopter's own +z axis; its right is -x.
  double heading = std::atan2(-m[0][2], m[2][2]) * 180.0 / kPi;
  if (heading < 0) {
    heading += kDegreesPerTurn;
  }
  r.heading = heading;
  // The rotor speed is in degrees of rotor turn a millisecond, 0 while nothing turns the rotors.
  r.rotorRpm = FlightState::rotorSpeed() * kMillisecondsPerMinute / kDegreesPerTurn;
  const FrameRate& rate = lastSecondFrameRate();
  r.rateKnown = rate.known();
  r.framesPerSecond = rate.perSecond();
  return r;
}

std::string StatusLine::text(const Reading& r) {
  // Whole degrees: a heading just short of 360 reads as 0, never as 360.
  long heading = std::lround(r.heading);
  if (heading >= static_cast<long>(kDegreesPerTurn)) {
    heading = 0;
  }
  // A height a rounding below zero reads 0.0, not -0.0.
  const double shownHeight = std::fabs(r.height) < 0.05 ? 0.0 : r.height;
  char rate[16] = "--";
  if (r.rateKnown) {
    std::snprintf(rate, sizeof rate, "%ld", std::lround(r.framesPerSecond));
  }
  char line[160];
  std::snprintf(line, sizeof line, "%s  height %.1f  heading %ld  range %.1f/%.0f  %ld rpm  %s fps",
                FlightState::phaseName(r.phase), shownHeight, heading, r.distance,
                static_cast<double>(World::kMaxHorizontalDistance), std::lround(r.rotorRpm), rate);
  return line;
}

void StatusLine::draw() {
  const std::string line = text(read());
  const Overlay overlay;
  const OverlayFont& font = Overlay::kLineFont;
  overlay.veil(0, 0, overlay.width(), veilHeight());
  overlay.text(font, Overlay::kTextColour, 2 * kPadding, kPadding + font.descent, line.c_str());
}
