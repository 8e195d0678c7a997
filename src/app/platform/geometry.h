// The size of a window that X's geometry strings (GLUT's -geometry WxH+X+Y) ask for, read the
// way X reads them, without a display: the command line checks it before GLUT sees it, as GLUT
// takes any size it is given and a window of none, or of more than X or the GL driver can give,
// ends the program with an X error or worse.
#ifndef HOVERDRIFT_APP_PLATFORM_GEOMETRY_H
#define HOVERDRIFT_APP_PLATFORM_GEOMETRY_H

struct GeometrySize {
  // False when the text is no geometry at all (XParseGeometry finds nothing in it).
  bool parsed = false;
  // Which sides it names: a geometry may give a place alone, or only a width or a height.
  bool hasWidth = false;
  bool hasHeight = false;
  // Pixels, as written: digits past what an unsigned long holds read as kUnboundedSide.
  unsigned long width = 0;
  unsigned long height = 0;
};

// A side written with more digits than any window could have; X itself would wrap it round.
constexpr unsigned long kUnboundedSide = ~0ul;

// Reads `text` as XParseGeometry does: [=][W{xX}H][{+-}X{+-}Y], with nothing else around it.
GeometrySize parseGeometrySize(const char* text);

#endif  // HOVERDRIFT_APP_PLATFORM_GEOMETRY_H
