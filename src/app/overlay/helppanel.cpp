#include "app/overlay/helppanel.h"

#include <algorithm>
#include <cstring>

#include "app/controls.h"
#include "app/flight/steps.h"
#include "app/overlay/COverlay.h"

namespace {

bool gShown = false;

// A fixed-width font, so the effects line up in a column.
const OverlayFont& kFont = Overlay::kPanelFont;
constexpr int kMargin = 10;    // pixels from the window's edge to the panel
constexpr int kPadding = 10;   // pixels from the panel's edge to the text
constexpr int kColumnGap = 2;  // characters between the input and the effect columns
const char* const kTitle = "Controls";

constexpr GLfloat kTitleColour[3] = {1.0f, 0.85f, 0.3f};

}  // namespace

bool helpShown() {
  return gShown;
}

void toggleHelp() {
  gShown = !gShown;
}

bool helpListsRow(int row) {
  return !kControls[row].pad || gamepads().count() > 0;
}

void drawHelpPanel() {
  const Overlay overlay;

  int inputColumn = 0;
  int effectColumn = 0;
  int rows = 0;
  for (int i = 0; i < kControlCount; i++) {
    if (!helpListsRow(i)) {
      continue;
    }
    inputColumn = std::max(inputColumn, static_cast<int>(std::strlen(kControls[i].input)));
    effectColumn = std::max(effectColumn, static_cast<int>(std::strlen(kControls[i].effect)));
    rows++;
  }
  const int width = 2 * kPadding + (inputColumn + kColumnGap + effectColumn) * kFont.charWidth;
  const int height = 2 * kPadding + (rows + 1) * kFont.lineHeight;
  const int left = kMargin;
  const int top = overlay.height() - kMargin;

  overlay.veil(left, top - height, left + width, top);

  int baseline = top - kPadding - kFont.lineHeight + kFont.descent;
  overlay.text(kFont, kTitleColour, left + kPadding, baseline, kTitle);
  for (int i = 0; i < kControlCount; i++) {
    if (!helpListsRow(i)) {
      continue;
    }
    baseline -= kFont.lineHeight;
    overlay.text(kFont, Overlay::kTextColour, left + kPadding, baseline, kControls[i].input);
    overlay.text(kFont, Overlay::kTextColour,
                 left + kPadding + (inputColumn + kColumnGap) * kFont.charWidth, baseline,
                 kControls[i].effect);
  }
}
