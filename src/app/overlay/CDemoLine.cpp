#include "app/overlay/CDemoLine.h"

#include <algorithm>
#include <iterator>

#include "app/flight/CDemoFlight.h"
#include "app/flight/steps.h"
#include "app/overlay/COverlay.h"

namespace {

// From the longest to the shortest: the first that fits is shown.
const char* const kWordings[] = {
    "Demo flight: an arrow, t, l, c or a click takes over",
    "Demo: an arrow, t, l, c or a click takes over",
    "Demo: a click takes over",
    "Demo flight",
};

// Light yellow, like the help panel's title: told apart from a notice at a glance.
constexpr float kDemoColour[3] = {1.0f, 0.85f, 0.3f};

}  // namespace

bool DemoLine::shown() {
  return demoFlight().running();
}

int DemoLine::height() {
  return Overlay::centredLinesHeight(Overlay::kLineFont, 1, kPadding) + kMargin;
}

std::string DemoLine::textFor(int width) {
  const int across = std::max(0, (width - 2 * (kMargin + kPadding)) / Overlay::kLineFont.charWidth);
  for (const char* wording : kWordings) {
    if (static_cast<int>(std::string(wording).size()) <= across) {
      return wording;
    }
  }
  return std::string(kWordings[std::size(kWordings) - 1])
      .substr(0, static_cast<std::size_t>(across));
}

void DemoLine::draw(int bottom) {
  const Overlay overlay;
  const std::string line = textFor(overlay.width());
  if (line.empty()) {
    return;
  }
  overlay.centredLines(Overlay::kLineFont, kDemoColour, {line}, bottom + kMargin, kPadding);
}
