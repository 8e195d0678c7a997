// The ground of coloured squares, sending only the squares that can make pixels, with the same
// pixels and the same GL state as drawing all of them square by square.
//
// Drawn one by one, each of the 39,601 squares is preceded by a material call, and every material
// call makes the driver close its batch of vertices and validate its state anew before the next
// polygon: that is most of the frame's time on the application thread. Here the squares are
// grouped by colour once; per frame the squares that cannot make a pixel are left out, and the
// rest go out colour by colour, the material set once per colour (with lighting on it is what
// colours a square), each square the same GL_POLYGON as before. Exactness rests on three facts:
//  - A square that lies wholly beyond one plane of the view volume makes no pixels, nor does one
//    whose window-space bounding box holds no pixel centre (GL samples a polygon at pixel centres
//    only): leaving such squares out changes nothing. Both tests keep a margin far wider than the
//    rounding of GL's own transform. Where the second does not hold (feedback and selection,
//    which report primitives whether they make pixels or not; outlined, smoothed or multisampled
//    polygons) only the first is made.
//  - Squares never overlap, so the order in which they are drawn does not show.
//  - Each square is the polygon of the square-by-square drawing, with its colour sent inside it so
//    that the driver carries the colour with every vertex as it does there (a colour sent between
//    polygons that stays the same for many of them becomes a constant of the draw, which rounds
//    differently in the rasteriser), and with no normal, so that lit squares take the normal left
//    current, as before.
// The identity test holds the whole to this, frame against literal frame. Immediate mode, rather
// than vertex arrays, keeps the driver's memory as flat as the square-by-square drawing does:
// arrays in client memory are copied into streaming buffers that the driver keeps reallocating.
//
// Nothing is done in the constructor: the scene is built before any GL context exists.
#ifndef HOVERDRIFT_SCENE_CGROUNDCACHE_H
#define HOVERDRIFT_SCENE_CGROUNDCACHE_H

#include <GL/gl.h>

#include <vector>

class GroundCache {
 public:
  // What the ground is: the same tables the square-by-square drawing uses.
  struct Layout {
    GLint first, last;            // square (i, j) for i and j each from first to last
    GLfloat y;                    // the plane of the ground
    const GLfloat (*corners)[2];  // the 4 corners (dx, dz) of square (i, j), in drawing order
    // Square (i, j)'s colour, alpha included: both its material and its colour.
    void (*colour)(GLint i, GLint j, GLfloat rgba[4]);
  };

  explicit GroundCache(const Layout& layout);
  GroundCache(const GroundCache&) = delete;
  GroundCache& operator=(const GroundCache&) = delete;

  // Draws the ground in the current frame (modelview, projection and viewport as the frame set
  // them) and leaves current what the square-by-square drawing leaves: the last square's colour
  // and front ambient-and-diffuse material; normal and texture coordinate untouched.
  void draw();

 private:
  // Squares per block along x and along z: whole blocks beyond the view volume are passed over
  // without looking at their squares.
  static constexpr GLint kBlockSquares = 16;
  // A frame's squares go to the rasteriser in parts of at least this many (DrawCache::handOver),
  // so that it fills the first while the rest are being sent: from views that see much of the
  // ground this takes a millisecond or two off the frame where hand-overs pay (CHandOverRule.h).
  static constexpr std::size_t kSquaresPerHandOver = 2000;

  struct Square {
    GLint corner[4];  // indices into points_, in drawing order
    GLint colour;     // index into colours_
  };
  struct Block {
    GLint outline[4];            // indices into points_ of the block's corners
    std::vector<GLint> squares;  // indices into squares_
  };

  // A corner as this frame sees it, worked out once per frame however many squares share it.
  struct Projected {
    GLdouble clip[4];
    GLdouble window[2];  // window x and y; only if inFront
    bool inFront;        // clip w above kMinimumW (see the source)
    unsigned frame;      // the frame it was worked out for
  };

  void build();
  GLint point(GLfloat x, GLfloat z);
  const Projected& project(GLint p, const GLint* viewport);
  // Fills selected_; `byPixels`: also leave out the squares that hold no pixel centre.
  void select(const GLint* viewport, bool byPixels);

  Layout layout_;
  bool built_ = false;
  std::vector<Square> squares_;  // in the order the square-by-square drawing takes them
  std::vector<Block> blocks_;
  std::vector<GLfloat> colours_;  // 4 floats per distinct colour, in order of first appearance
  std::vector<GLfloat> points_;   // x, z of every distinct corner (y is the ground's)

  // Per frame.
  GLdouble clip_[16];  // projection * modelview, column-major as GL keeps matrices
  unsigned frame_ = 0;
  std::vector<Projected> projected_;          // one per point
  std::vector<std::vector<GLint>> selected_;  // the squares to send, by colour
};

#endif  // HOVERDRIFT_SCENE_CGROUNDCACHE_H
