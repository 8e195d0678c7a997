/*
 * Picks the wording for the demo or the replay and draws it as one centred line. The replay
 * switches a flag that outranks the demo, both in whether the line shows and in which words it
 * uses. Fitting counts characters, which relies on a font of fixed width.
 */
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
const char* const kReplayWordings[] = {
    "Replay of a recorded flight: an arrow, t, l, c or a click takes over",
    "Replay: an arrow, t, l, c or a click takes over",
    "Replay: a click takes over",
    "Replay",
};

bool gReplayShown = false;

// Light yellow, like the help panel's title: told apart from a notice at a glance.
constexpr float kDemoColour[3] = {1.0f, 0.85f, 0.3f};

}  // namespace

bool DemoLine::shown() {
  return gReplayShown || demoFlight().running();
}

void DemoLine::showReplay(bool shown) {
  gReplayShown = shown;
}

int DemoLine::height() {
  return Overlay::centredLinesHeight(Overlay::kLineFont, 1, kPadding) + kMargin;
}

std::string DemoLine::textFor(int width) {
  // With characters 8 pixels wide, a 416-pixel window leaves (416 - 16) / 8 = 50: the demo's
  // 52-character wording is passed over for the 45-character one. A window narrower than its
  // margins gives 0, not a negative count.
  const int across = std::max(0, (width - 2 * (kMargin + kPadding)) / Overlay::kLineFont.charWidth);
  const char* const* wordings = gReplayShown ? kReplayWordings : kWordings;
  const std::size_t count = gReplayShown ? std::size(kReplayWordings) : std::size(kWordings);
  for (std::size_t i = 0; i < count; i++) {
    if (static_cast<int>(std::string(wordings[i]).size()) <= across) {
      return wordings[i];
    }
  }
  // With room for 4 characters "Replay" becomes "Repl"; with room for none the text is empty and
  // draw leaves out the veil too.
  return std::string(wordings[count - 1]).substr(0, static_cast<std::size_t>(across));
}

void DemoLine::draw(int bottom) {
  const Overlay overlay;
  const std::string line = textFor(overlay.width());
  if (line.empty()) {
    return;
  }
  overlay.centredLines(Overlay::kLineFont, kDemoColour, {line}, bottom + kMargin, kPadding);
}
