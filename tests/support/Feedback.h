// GL's feedback mode as a test probe: which polygons (and their window-space vertices) a draw
// really sends after transformation and culling.
#ifndef HOVERDRIFT_TESTS_SUPPORT_FEEDBACK_H
#define HOVERDRIFT_TESTS_SUPPORT_FEEDBACK_H

#include <GL/gl.h>

#include <functional>
#include <vector>

namespace testgl {

struct FeedbackVertex {
  GLfloat x, y, z;     // window coordinates
  GLfloat r, g, b, a;  // colour
  GLfloat s, t, p, q;  // texture coordinate
};

struct FeedbackPolygon {
  std::vector<FeedbackVertex> vertices;
};

// A glPassThrough(value) that `draw` called, after `polygonsBefore` polygons.
struct FeedbackMark {
  GLfloat value;
  std::size_t polygonsBefore;
};

// Runs `draw` in feedback mode with GL_3D_COLOR_TEXTURE and returns the polygons it produced.
// Points, lines and bitmaps are ignored. Triangle fans and quadric strips arrive as triangles or
// quads: GL reports every primitive as a polygon. If `marks` is given, it receives the
// pass-through tokens, in order.
std::vector<FeedbackPolygon> captureFeedback(const std::function<void()>& draw,
                                             std::size_t bufferFloats = 1 << 22,
                                             std::vector<FeedbackMark>* marks = nullptr);

// Where GL puts each bitmap a drawing sends (each glyph of glutBitmapString is one), in window
// pixels, from feedback mode: a glyph past the window's edge is reported where it would go, while
// one whose raster position lies outside the window (a line below its bottom) is not drawn and
// not reported. Answers nothing, and fails the test, if the buffer of `bufferFloats` overflows.
struct FeedbackGlyph {
  GLfloat x, y;  // the raster position: the glyph's origin on its baseline
};
std::vector<FeedbackGlyph> captureGlyphs(const std::function<void()>& draw,
                                         std::size_t bufferFloats = 1 << 16);

// The same for glyphs drawn as textured quads, as the overlays draw them at a text scale above 1
// (Overlay::text): for each glyph, its quad's bottom-left corner raised by `below` window pixels
// (the cell's rows below the baseline at that scale), where its raster position would be. The
// quads drawn in an opaque colour count; the overlays' veils, drawn partly transparent, do not. A
// quad GL reports as two triangles counts once.
std::vector<FeedbackGlyph> captureQuadGlyphs(const std::function<void()>& draw, int below);

// The modelview-projection combination that maps object coordinates to the window, for mapping
// expected object-space points to where feedback reports them.
struct WindowPoint {
  double x, y, z;
};
WindowPoint project(double x, double y, double z);

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_FEEDBACK_H
