#include "app/overlay/CStatusLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/flight/steps.h"
#include "app/overlay/COverlay.h"
#include "app/overlay/framecount.h"
#include "app/platform/CRenderScale.h"
#include "app/project_main.h"
#include "audio/rotorspeed.h"

namespace {

bool gShown = false;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerTurn = rotorspeed::kDegreesPerTurn;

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
  // 0 while nothing turns the rotors, and while paused, as the sound has it.
  r.rotorRpm = rotorspeed::rpm(FlightState::rotorSpeed());
  const FrameRate& rate = lastSecondFrameRate();
  r.rateKnown = rate.known();
  r.framesPerSecond = rate.perSecond();
  r.paused = paused();
  r.renderScale = RenderScale::shared().scale();
  return r;
}

namespace {

// The line's fields in the order they stand, each with its rank in the order they are left out
// of a line too long for the window: the highest first.
struct Field {
  std::string text;
  int leftOutRank;
};

std::vector<Field> fieldsOf(const StatusLine::Reading& r) {
  // Whole degrees: a heading just short of 360 reads as 0, never as 360.
  long heading = std::lround(r.heading);
  if (heading >= static_cast<long>(kDegreesPerTurn)) {
    heading = 0;
  }
  // A height a rounding below zero reads 0.0, not -0.0.
  const double shownHeight = std::fabs(r.height) < 0.05 ? 0.0 : r.height;
  char buffer[64];
  std::vector<Field> fields;
  fields.push_back(
      {std::string(FlightState::phaseName(r.phase)) + (r.paused ? ", paused" : ""), 0});
  std::snprintf(buffer, sizeof buffer, "height %.1f", shownHeight);
  fields.push_back({buffer, 1});
  std::snprintf(buffer, sizeof buffer, "heading %ld", heading);
  fields.push_back({buffer, 3});
  std::snprintf(buffer, sizeof buffer, "range %.1f/%.0f", r.distance,
                static_cast<double>(World::kMaxHorizontalDistance));
  fields.push_back({buffer, 2});
  std::snprintf(buffer, sizeof buffer, "%ld rpm", std::lround(r.rotorRpm));
  fields.push_back({buffer, 4});
  if (r.rateKnown) {
    std::snprintf(buffer, sizeof buffer, "%ld fps", std::lround(r.framesPerSecond));
  } else {
    std::snprintf(buffer, sizeof buffer, "-- fps");
  }
  fields.push_back({buffer, 5});
  if (r.renderScale < 1) {
    fields.push_back({"scene " + RenderScale::text(r.renderScale), 6});
  }
  return fields;
}

// The fields ranked below `leftOut`, two spaces apart.
std::string joined(const std::vector<Field>& fields, int leftOut) {
  std::string line;
  for (const Field& field : fields) {
    if (field.leftOutRank < leftOut) {
      line += (line.empty() ? "" : "  ") + field.text;
    }
  }
  return line;
}

}  // namespace

std::string StatusLine::text(const Reading& r) {
  const std::vector<Field> fields = fieldsOf(r);
  return joined(fields, static_cast<int>(fields.size()));
}

std::string StatusLine::text(const Reading& r, int maxChars) {
  const std::vector<Field> fields = fieldsOf(r);
  for (int leftOut = static_cast<int>(fields.size()); leftOut > 1; leftOut--) {
    const std::string line = joined(fields, leftOut);
    if (static_cast<int>(line.size()) <= maxChars) {
      return line;
    }
  }
  // The phase alone, as much of it as there is room for.
  return fields.front().text.substr(0, static_cast<std::size_t>(std::max(maxChars, 0)));
}

int StatusLine::charsAcross(int width) {
  return (width - 4 * kPadding) / Overlay::kLineFont.charWidth;
}

void StatusLine::draw() {
  const Overlay overlay;
  const std::string line = text(read(), charsAcross(overlay.width()));
  const OverlayFont& font = Overlay::kLineFont;
  overlay.veil(0, 0, overlay.width(), veilHeight());
  overlay.text(font, Overlay::kTextColour, 2 * kPadding, kPadding + font.descent, line.c_str());
}
