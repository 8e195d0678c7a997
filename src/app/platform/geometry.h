// X's geometry strings (GLUT's -geometry WxH+X+Y) read the way X reads them, without a display:
// the command line checks one before GLUT sees it, as GLUT takes any size it is given and a window
// of none, or of more than X or the GL driver can give, ends the program with an X error or worse;
// and the sides one leaves out are filled in, as GLUT would otherwise open a window with sides it
// never set. And the window's default size and place on a screen.
#ifndef HOVERDRIFT_APP_PLATFORM_GEOMETRY_H
#define HOVERDRIFT_APP_PLATFORM_GEOMETRY_H

#include <cstddef>
#include <string>

#include "app/platform/screenarea.h"

// The most pixels a side of the window may have before the screen is known: Mesa draws into at
// most 16384 x 16384 (GL_MAX_VIEWPORT_DIMS), and no screen is larger.
constexpr unsigned long kLargestWindowSide = 16384;

struct GeometrySize {
  // False when the text is no geometry at all (XParseGeometry finds nothing in it).
  bool parsed = false;
  // Which sides it names: a geometry may give a place alone, or only a width or a height.
  bool hasWidth = false;
  bool hasHeight = false;
  // Pixels, as written: digits past what an unsigned long holds read as kUnboundedSide. A side
  // written with a minus sign (X reads a height with one) is negativeSide.
  unsigned long width = 0;
  unsigned long height = 0;
  bool negativeSide = false;
  // Which parts of the place it names, each "+N" (from the screen's left or top edge) or "-N"
  // (from its right or bottom edge, X's XNegative and YNegative) as XParseGeometry reads them:
  // the number after the first sign may have a sign of its own ("+-5" is 5 to the left of the
  // screen's edge). x and y are the numbers as X reads them, at most kUnboundedSide away from 0.
  bool hasX = false, hasY = false;
  bool xNegative = false, yNegative = false;
  long x = 0, y = 0;
  // Where the place starts in the text (its end when there is none).
  std::size_t placeAt = 0;
};

// A side written with more digits than any window could have; X itself would wrap it round.
constexpr unsigned long kUnboundedSide = ~0ul;

// Reads `text` as XParseGeometry does: [=][W][x[{+-}]H][{+-}[{+-}]X[{+-}[{+-}]Y]], with nothing
// else around it.
GeometrySize parseGeometrySize(const char* text);

// The geometry `size` was read from with each side it leaves out given: `width` and `height`
// in their place, and the place as written ("+50+50" with 600 x 600 is "600x600+50+50").
std::string completedGeometry(const char* text, const GeometrySize& size, int width, int height);

// Where a window stands and its size, in screen pixels.
struct WindowPlace {
  int x, y, width, height;
};

// The window's place and size when none is asked for: the default, `preferred`, where it fits
// inside the screen's work area with room for a window manager's title bar and frame; else the
// largest square that fits there, at the work area's top and in its middle across. Where the
// screen is not known (`screen` has no size), `preferred`.
WindowPlace defaultWindowPlace(const ScreenArea& screen, const WindowPlace& preferred);

// Room kept for a window manager's frame: its title bar, which a manager puts above the window's
// own top, and a border all round.
constexpr int kTitleBarRoom = 32;  // pixels
constexpr int kFrameEdgeRoom = 8;  // pixels

#endif  // HOVERDRIFT_APP_PLATFORM_GEOMETRY_H
