/*
 * Turns the text of option values into checked numbers and words the complaint about a bad window
 * geometry. The numeric readers pass the text through plainDecimal before strtod converts it, so
 * strtod's wider syntax never gets in, and then check the result. Outputs are written only on
 * success, so a caller's default survives a refusal. No state is kept between calls.
 */
#include "app/shell/optionvalues.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/platform/CGamepads.h"
#include "app/platform/CRenderScale.h"

bool plainDecimal(const char* value) {
  bool digits = false;
  bool point = false;
  for (const char* c = value; *c != '\0'; c++) {
    if (*c >= '0' && *c <= '9') {
      digits = true;
    } else if (*c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // An empty string or a lone "." gets through the loop but has no digit, so it is refused here.
  return digits;
}

bool readDeadZone(const char* value, double* share) {
  if (!plainDecimal(value)) {
    return false;
  }
  char* end = nullptr;
  const double percent = std::strtod(value, &end);
  // strtod follows the locale's decimal point: where that is a comma, "7.5" stops at the '.' and
  // is refused rather than read as 7. Too many digits for a double give infinity, hence isfinite.
  if (*end != '\0' || !std::isfinite(percent) || percent < 0 ||
      percent > Gamepads::kMaxDeadZone * 100) {
    return false;
  }
  *share = percent / 100.0;
  return true;
}

bool readRenderScale(const char* value, double* scale, bool* automatic) {
  if (std::strcmp(value, "auto") == 0) {
    *automatic = true;
    *scale = RenderScale::kDefault;
    return true;
  }
  if (!plainDecimal(value)) {
    return false;
  }
  char* end = nullptr;
  const double read = std::strtod(value, &end);
  if (*end != '\0' || !std::isfinite(read) || read < RenderScale::kLeast ||
      read > RenderScale::kMost) {
    return false;
  }
  *automatic = false;
  *scale = read;
  return true;
}

bool optionValue(const char* arg, const char* option, const char* next, const char** value,
                 bool* separate) {
  const std::size_t length = std::strlen(option);
  if (std::strcmp(arg, option) == 0) {
    *value = next;
    *separate = true;
    return true;
  }
  // The matched prefix makes arg[length] readable, at worst the closing null. Requiring '=' there
  // keeps a longer option with the same beginning from matching.
  if (std::strncmp(arg, option, length) == 0 && arg[length] == '=') {
    *value = arg + length + 1;
    *separate = false;
    return true;
  }
  return false;
}

bool readNumber(const char* value, double* out) {
  if (value == nullptr || !plainDecimal(value)) {
    return false;
  }
  char* end = nullptr;
  const double number = std::strtod(value, &end);
  if (*end != '\0' || !std::isfinite(number)) {
    return false;
  }
  *out = number;
  return true;
}

std::string geometryError(const char* value, const GeometrySize& size) {
  const std::string quoted = std::string("'") + value + "'";
  if (!size.parsed) {
    return "option '-geometry' needs a geometry WIDTHxHEIGHT+X+Y such as 600x600+100+100, not " +
           quoted;
  }
  if (size.negativeSide) {
    return "option '-geometry' asks for a side of less than one pixel: " + quoted;
  }
  // A side that was left out is not taken for 0: only a given one is refused.
  if ((size.hasWidth && size.width == 0) || (size.hasHeight && size.height == 0)) {
    return "option '-geometry' asks for a window of 0 pixels: " + quoted;
  }
  if (size.width > kLargestWindowSide || size.height > kLargestWindowSide) {
    return "option '-geometry' asks for more than " + std::to_string(kLargestWindowSide) +
           " pixels a side: " + quoted;
  }
  // X places a window at 16-bit coordinates: a place farther out cannot be asked of it.
  const long farthest = static_cast<long>(kLargestWindowSide);
  if (size.x > farthest || size.x < -farthest || size.y > farthest || size.y < -farthest) {
    return "option '-geometry' places the window more than " + std::to_string(kLargestWindowSide) +
           " pixels from the screen's edge: " + quoted;
  }
  return "";
}
