#include "app/platform/geometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cctype>

namespace {

// The digits at `*at` as a number, kUnboundedSide once it no longer fits; `*at` moves past them.
unsigned long readSide(const char** at) {
  unsigned long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(**at)) != 0; (*at)++) {
    const unsigned long digit = static_cast<unsigned long>(**at - '0');
    value = value > (kUnboundedSide - digit) / 10 ? kUnboundedSide : value * 10 + digit;
  }
  return value;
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
  // XParseGeometry reads a side into an int and lets a long one wrap round, so that
  // 4294967297x1 reads as 1 x 1: the sides are read again here, where they cannot wrap. They
  // stand first, after an optional '=': [=][W][{xX}H].
  const char* at = text;
  if (*at == '=') {
    at++;
  }
  if (size.hasWidth) {
    size.width = readSide(&at);
  }
  if (size.hasHeight) {
    at++;  // the 'x' or 'X'
    size.height = readSide(&at);
  }
  return size;
}
