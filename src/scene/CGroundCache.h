// The ground of coloured squares sent as vertex arrays of only the squares that can make pixels,
// with the same pixels and the same GL state as drawing all of them square by square.
//
// Drawn one by one, each of the 39,601 squares costs a material call, a colour call and a polygon
// of its own, and that per-call work of the driver is most of the frame's time on the application
// thread. Here the
// squares' corners and colours are worked out once; per frame the squares that cannot make a
// pixel are left out, and the rest go to GL as one indexed triangle array per colour, after that
// colour's material (with lighting on, the material is what colours a square). Exactness rests on
// three facts:
//  - A square that lies wholly beyond one plane of the view volume makes no pixels, nor does one
//    whose window-space bounding box holds no pixel centre (GL samples a polygon at pixel centres
//    only): leaving such squares out changes nothing. Both tests keep a margin far wider than the
//    rounding of GL's own transform. In GL's feedback and selection modes, which report
//    primitives whether they make pixels or not, only the first test is made.
//  - Squares never overlap, so the order in which they are drawn does not show.
//  - Each square goes out as the two triangles GL_POLYGON's four corners become, corners
//    (1, 2, 0) and (2, 3, 0), with its colour on every vertex and no normal: the rasteriser then
//    interpolates depth and colour bit for bit as for the polygon drawn on its own (the colour
//    must travel with the vertices; as a constant it rounds differently), and lit squares take
//    the normal left current, as before.
// The identity test holds the whole to this, frame against literal frame.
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
  // and front ambient-and-diffuse material; normal and texture coordinate untouched; client
  // vertex-array state as it was.
  void draw();

 private:
  // Squares per block along x and along z: whole blocks beyond the view volume are passed over
  // without looking at their squares.
  static constexpr GLint kBlockSquares = 16;
  // A frame's squares go to the rasteriser in parts of at least this many (DrawCache::handOver),
  // so that it fills the first while the rest are being sent: from views that see much of the
  // ground this takes a millisecond or two off the frame.
  static constexpr std::size_t kSquaresPerHandOver = 2000;

  // A square's four vertices as sent: position (x, y, z) and colour (r, g, b), interleaved.
  static constexpr int kFloatsPerVertex = 6;
  static constexpr int kFloatsPerSquare = 4 * kFloatsPerVertex;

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
  // Fills selected_; `byPixels`: also leave out squares that hold no pixel centre.
  void select(const GLint* viewport, bool byPixels);

  Layout layout_;
  bool built_ = false;
  std::vector<Square> squares_;          // in the order the square-by-square drawing takes them
  std::vector<GLfloat> squareVertices_;  // kFloatsPerSquare per square, ready to send
  std::vector<Block> blocks_;
  std::vector<GLfloat> colours_;  // 4 floats per distinct colour, in order of first appearance
  std::vector<GLfloat> points_;   // x, z of every distinct corner (y is the ground's)

  // Per frame.
  GLdouble clip_[16];  // projection * modelview, column-major as GL keeps matrices
  unsigned frame_ = 0;
  std::vector<Projected> projected_;          // one per point
  std::vector<std::vector<GLint>> selected_;  // the squares to send, by colour
  std::vector<GLfloat> vertices_;
  std::vector<GLuint> indices_;
  int squaresDrawn_ = 0;
};

#endif  // HOVERDRIFT_SCENE_CGROUNDCACHE_H
