#include "app/platform/geometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>

namespace {

// The digits at `*at` as a number, kUnboundedSide once it no longer fits; `*at` moves past them.
unsigned long readDigits(const char** at) {
  unsigned long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(**at)) != 0; (*at)++) {
    const unsigned long digit = static_cast<unsigned long>(**at - '0');
    value = value > (kUnboundedSide - digit) / 10 ? kUnboundedSide : value * 10 + digit;
  }
  return value;
}

// A number as XParseGeometry's ReadInteger reads one: an optional sign, then digits (none is 0).
// `*negative` says whether the sign was a minus; `*at` moves past it all.
unsigned long readInteger(const char** at, bool* negative) {
  *negative = **at == '-';
  if (**at == '+' || **at == '-') {
    (*at)++;
  }
  return readDigits(at);
}

// One part of the place at `*at`, "+N" or "-N" with N read by readInteger: into *value as X reads
// it, bounded to kUnboundedSide either way, and whether it counts from the far edge.
void readPlace(const char** at, long* value, bool* fromFarEdge) {
  *fromFarEdge = **at == '-';
  (*at)++;
  bool negative = false;
  const unsigned long magnitude =
      std::min(readInteger(at, &negative), static_cast<unsigned long>(kUnboundedSide / 2));
  const long number = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
  *value = *fromFarEdge ? -number : number;
}

}  // namespace

GeometrySize parseGeometrySize(const char* text) {
  GeometrySize size;
  int x = 0, y = 0;
  unsigned int parsedWidth = 0, parsedHeight = 0;
  const int mask = text != nullptr ? XParseGeometry(text, &x, &y, &parsedWidth, &parsedHeight) : 0;
  if (mask == NoValue) {
    return size;
  }
  size.parsed = true;
  size.hasWidth = (mask & WidthValue) != 0;
  size.hasHeight = (mask & HeightValue) != 0;
  size.hasX = (mask & XValue) != 0;
  size.hasY = (mask & YValue) != 0;
  // XParseGeometry reads each number into an int and lets a long one wrap round, so that
  // 4294967297x1 reads as 1 x 1: the numbers are read again here, where they cannot wrap, along
  // the same grammar: [=][W][x H][{+-}X[{+-}Y]], where H, X and Y may carry a sign of their own.
  const char* at = text;
  if (*at == '=') {
    at++;
  }
  if (size.hasWidth) {
    size.width = readDigits(&at);
  }
  if (size.hasHeight) {
    at++;  // the 'x'
    bool negative = false;
    size.height = readInteger(&at, &negative);
    size.negativeSide = negative && size.height != 0;
  }
  size.placeAt = static_cast<std::size_t>(at - text);
  if (size.hasX) {
    readPlace(&at, &size.x, &size.xNegative);
  }
  if (size.hasY) {
    readPlace(&at, &size.y, &size.yNegative);
  }
  return size;
}

std::string completedGeometry(const char* text, const GeometrySize& size, int width, int height) {
  const std::string w = size.hasWidth ? std::to_string(size.width) : std::to_string(width);
  const std::string h = size.hasHeight ? std::to_string(size.height) : std::to_string(height);
  return w + "x" + h + std::string(text + size.placeAt);
}

WindowPlace defaultWindowPlace(const ScreenArea& screen, const WindowPlace& preferred) {
  if (screen.screenWidth <= 0 || screen.screenHeight <= 0) {
    return preferred;
  }
  const int left = screen.x, top = screen.y;
  const int right = screen.x + screen.areaWidth, bottom = screen.y + screen.areaHeight;
  // A manager puts the title bar on top of the place asked for and the window below it.
  const bool fits = preferred.x >= left && preferred.y >= top &&
                    preferred.x + preferred.width + kFrameEdgeRoom <= right &&
                    preferred.y + kTitleBarRoom + preferred.height + kFrameEdgeRoom <= bottom;
  if (fits) {
    return preferred;
  }
  const int side = std::max(
      1, std::min({preferred.width, preferred.height, screen.areaWidth - 2 * kFrameEdgeRoom,
                   screen.areaHeight - kTitleBarRoom - 2 * kFrameEdgeRoom}));
  return {left + std::max(0, (screen.areaWidth - side) / 2), top + kFrameEdgeRoom, side, side};
}
