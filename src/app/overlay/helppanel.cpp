#include "app/overlay/helppanel.h"

#include "app/flight/padpolling.h"
#include "app/overlay/CDemoLine.h"
#include "app/overlay/CHelpLayout.h"
#include "app/overlay/COverlay.h"
#include "app/overlay/CStatusLine.h"

namespace {

bool gShown = false;

constexpr GLfloat kTitleColour[3] = {1.0f, 0.85f, 0.3f};

}  // namespace

bool helpShown() {
  return gShown;
}

void toggleHelp() {
  gShown = !gShown;
}

bool helpListsRow(const Control& row) {
  return !row.pad || gamepads().count() > 0;
}

void drawHelpPanel(const ControlTable& table) {
  const Overlay overlay;
  // The status line and the demo's line keep the bottom of the window (the frame draws them
  // there, in that order): the panel stays above them. A notice, there for a moment, may cover it.
  const int taken = (StatusLine::shown() ? StatusLine::veilHeight() : 0) +
                    (DemoLine::shown() ? DemoLine::height() : 0);
  // A gamepad's rows only while one is plugged in.
  const HelpLayout layout(table, overlay.width(), overlay.height(), taken, gamepads().count() > 0);
  if (layout.lines().empty()) {
    return;
  }
  overlay.veil(layout.left(), layout.bottom(), layout.right(), layout.top());
  for (const HelpLayout::Line& line : layout.lines()) {
    overlay.text(layout.font(), line.title ? kTitleColour : Overlay::kTextColour, line.x,
                 line.baseline, line.text.c_str());
  }
}
