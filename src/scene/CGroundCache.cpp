#include "scene/CGroundCache.h"

#include <algorithm>
#include <cmath>

namespace {

// A square (or block) is left out as beyond a plane of the view volume only when all its corners
// are beyond it by more than this fraction of their clip coordinates' size: GL's own transform,
// in single precision, cannot bring one of them back inside.
constexpr GLdouble kOutsideMargin = 1e-4;

// The pixel-centre test widens a square's window-space bounding box by this many pixels, plus
// kRelativePixelMargin of the coordinates' size: GL's transform rounds in single precision and
// snaps vertices to a sub-pixel grid, both far finer than this.
constexpr GLdouble kPixelMargin = 0.05;
constexpr GLdouble kRelativePixelMargin = 1e-5;

// The pixel-centre test projects the corners, so it is used only when every corner lies at least
// this far (in clip w) in front of the eye; other squares are only tested against the planes.
constexpr GLdouble kMinimumW = 1e-3;

// Corners (1, 2, 0) and (2, 3, 0): the triangles a four-cornered GL_POLYGON is cut into.
constexpr GLuint kPolygonTriangles[6] = {1, 2, 0, 2, 3, 0};

bool sameColour(const GLfloat* a, const GLfloat* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// clip = m * (x, y, z, 1), m column-major.
void transform(const GLdouble* m, GLdouble x, GLdouble y, GLdouble z, GLdouble* clip) {
  for (int r = 0; r < 4; r++) {
    clip[r] = m[0 * 4 + r] * x + m[1 * 4 + r] * y + m[2 * 4 + r] * z + m[3 * 4 + r];
  }
}

// True if all `count` points (clip coordinates) lie beyond one plane of -w <= x, y, z <= w.
bool beyondOnePlane(const GLdouble (*clip)[4], int count) {
  for (int axis = 0; axis < 3; axis++) {
    for (int side = -1; side <= 1; side += 2) {
      bool allBeyond = true;
      for (int k = 0; k < count && allBeyond; k++) {
        const GLdouble v = clip[k][axis] * side;  // inside while v <= w
        const GLdouble w = clip[k][3];
        allBeyond = v - w > kOutsideMargin * (std::fabs(v) + std::fabs(w));
      }
      if (allBeyond) {
        return true;
      }
    }
  }
  return false;
}

// True if the interval [lo, hi] of window coordinates, widened by the margin, holds the centre
// n + 0.5 of some pixel n from `first` to `first + count - 1`.
bool holdsPixelCentre(GLdouble lo, GLdouble hi, GLint first, GLint count) {
  const GLdouble margin = kPixelMargin + kRelativePixelMargin * (std::fabs(lo) + std::fabs(hi));
  const GLdouble from = std::max(std::ceil(lo - margin - 0.5), static_cast<GLdouble>(first));
  const GLdouble to =
      std::min(std::floor(hi + margin - 0.5), static_cast<GLdouble>(first + count - 1));
  return from <= to;
}

}  // namespace

GroundCache::GroundCache(const Layout& layout) : layout_(layout) {}

void GroundCache::build() {
  const GLint n = layout_.last - layout_.first + 1;
  const GLint blocksPerSide = (n + kBlockSquares - 1) / kBlockSquares;
  blocks_.assign(static_cast<std::size_t>(blocksPerSide) * blocksPerSide, Block{0, 0, 0, 0, {}});
  std::vector<bool> blockStarted(blocks_.size(), false);
  // In the order of the square-by-square drawing: i outer, j inner.
  for (GLint i = layout_.first; i <= layout_.last; i++) {
    for (GLint j = layout_.first; j <= layout_.last; j++) {
      Square square{};
      GLfloat rgba[4];
      layout_.colour(i, j, rgba);
      std::size_t k = 0;
      while (k < colours_.size() / 4 && !sameColour(&colours_[4 * k], rgba)) {
        k++;
      }
      if (k == colours_.size() / 4) {
        colours_.insert(colours_.end(), rgba, rgba + 4);
      }
      square.colour = static_cast<GLint>(k);
      // The same float arithmetic as the square-by-square drawing's glVertex3f arguments.
      const GLfloat x = static_cast<GLfloat>(i);
      const GLfloat z = static_cast<GLfloat>(j);
      for (int c = 0; c < 4; c++) {
        square.corner[c][0] = x + layout_.corners[c][0];
        square.corner[c][1] = layout_.y;
        square.corner[c][2] = z + layout_.corners[c][1];
      }

      const std::size_t b =
          static_cast<std::size_t>((i - layout_.first) / kBlockSquares) * blocksPerSide +
          (j - layout_.first) / kBlockSquares;
      Block& block = blocks_[b];
      for (const GLfloat* corner : square.corner) {
        if (!blockStarted[b]) {
          block.x0 = block.x1 = corner[0];
          block.z0 = block.z1 = corner[2];
          blockStarted[b] = true;
        }
        block.x0 = std::min(block.x0, corner[0]);
        block.x1 = std::max(block.x1, corner[0]);
        block.z0 = std::min(block.z0, corner[2]);
        block.z1 = std::max(block.z1, corner[2]);
      }
      block.squares.push_back(static_cast<GLint>(squares_.size()));
      squares_.push_back(square);
    }
  }
  selected_.resize(colours_.size() / 4);
  built_ = true;
}

void GroundCache::select(const GLdouble* clip, const GLint* viewport) {
  for (std::vector<GLint>& squares : selected_) {
    squares.clear();
  }
  squaresDrawn_ = 0;
  for (const Block& block : blocks_) {
    GLdouble outline[4][4];
    transform(clip, block.x0, layout_.y, block.z0, outline[0]);
    transform(clip, block.x1, layout_.y, block.z0, outline[1]);
    transform(clip, block.x1, layout_.y, block.z1, outline[2]);
    transform(clip, block.x0, layout_.y, block.z1, outline[3]);
    if (beyondOnePlane(outline, 4)) {
      continue;
    }
    for (const GLint index : block.squares) {
      const Square& square = squares_[index];
      GLdouble corner[4][4];
      bool inFront = true;
      for (int c = 0; c < 4; c++) {
        transform(clip, square.corner[c][0], square.corner[c][1], square.corner[c][2], corner[c]);
        inFront = inFront && corner[c][3] > kMinimumW;
      }
      if (beyondOnePlane(corner, 4)) {
        continue;
      }
      if (inFront) {
        // In front of the eye the square's image is the quadrilateral of its projected corners
        // (clipping only cuts pieces off it): no pixel centre in its bounding box, no pixel.
        GLdouble x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (int c = 0; c < 4; c++) {
          const GLdouble x = viewport[0] + (corner[c][0] / corner[c][3] + 1) * viewport[2] / 2;
          const GLdouble y = viewport[1] + (corner[c][1] / corner[c][3] + 1) * viewport[3] / 2;
          x0 = c == 0 ? x : std::min(x0, x);
          x1 = c == 0 ? x : std::max(x1, x);
          y0 = c == 0 ? y : std::min(y0, y);
          y1 = c == 0 ? y : std::max(y1, y);
        }
        if (!holdsPixelCentre(x0, x1, viewport[0], viewport[2]) ||
            !holdsPixelCentre(y0, y1, viewport[1], viewport[3])) {
          continue;
        }
      }
      selected_[square.colour].push_back(index);
      squaresDrawn_++;
    }
  }
}

void GroundCache::draw() {
  if (!built_) {
    build();
  }
  GLfloat modelview[16], projection[16];
  GLint viewport[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble clip[16];  // projection * modelview, column-major as GL keeps matrices
  for (int c = 0; c < 4; c++) {
    for (int r = 0; r < 4; r++) {
      GLdouble sum = 0;
      for (int k = 0; k < 4; k++) {
        sum += static_cast<GLdouble>(projection[k * 4 + r]) * modelview[c * 4 + k];
      }
      clip[c * 4 + r] = sum;
    }
  }
  select(clip, viewport);

  // One array for all colours, grouped by colour; 4 vertices and 6 indices per square.
  positions_.clear();
  vertexColours_.clear();
  indices_.clear();
  std::vector<std::size_t> groupStart;
  for (const std::vector<GLint>& squares : selected_) {
    groupStart.push_back(indices_.size());
    for (const GLint index : squares) {
      const Square& square = squares_[index];
      const GLfloat* rgba = &colours_[4 * square.colour];
      const GLuint base = static_cast<GLuint>(positions_.size() / 3);
      for (const GLfloat* corner : square.corner) {
        positions_.insert(positions_.end(), corner, corner + 3);
        vertexColours_.insert(vertexColours_.end(), rgba, rgba + 3);
      }
      for (const GLuint k : kPolygonTriangles) {
        indices_.push_back(base + k);
      }
    }
  }
  groupStart.push_back(indices_.size());

  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions_.data());
  glColorPointer(3, GL_FLOAT, 0, vertexColours_.data());
  for (std::size_t k = 0; k + 1 < groupStart.size(); k++) {
    const std::size_t count = groupStart[k + 1] - groupStart[k];
    if (count == 0) {
      continue;
    }
    // Lit, the material is what colours a square; unlit it does not show.
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, &colours_[4 * k]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   indices_.data() + groupStart[k]);
  }
  glPopClientAttrib();

  // What the last square drawn one by one leaves current (the colour array leaves the current
  // colour undefined).
  GLfloat last[4];
  layout_.colour(layout_.last, layout_.last, last);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, last);
  glColor3f(last[0], last[1], last[2]);
}
