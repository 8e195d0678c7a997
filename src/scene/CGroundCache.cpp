#include "scene/CGroundCache.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/CDrawCache.h"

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

bool sameColour(const GLfloat* a, const GLfloat* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// True if all four points (clip coordinates) lie beyond one plane of -w <= x, y, z <= w.
bool beyondOnePlane(const GLdouble* const* clip) {
  for (int axis = 0; axis < 3; axis++) {
    for (int side = -1; side <= 1; side += 2) {
      bool allBeyond = true;
      for (int k = 0; k < 4 && allBeyond; k++) {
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

GLint GroundCache::point(GLfloat x, GLfloat z) {
  points_.push_back(x);
  points_.push_back(z);
  return static_cast<GLint>(points_.size() / 2 - 1);
}

void GroundCache::build() {
  // Squares share corners: each distinct corner is projected once per frame.
  std::map<std::pair<GLfloat, GLfloat>, GLint> pointIndex;
  auto pointAt = [&](GLfloat x, GLfloat z) {
    const auto found = pointIndex.find({x, z});
    if (found != pointIndex.end()) {
      return found->second;
    }
    const GLint p = point(x, z);
    pointIndex[{x, z}] = p;
    return p;
  };

  const GLint n = layout_.last - layout_.first + 1;
  const GLint blocksPerSide = (n + kBlockSquares - 1) / kBlockSquares;
  blocks_.assign(static_cast<std::size_t>(blocksPerSide) * blocksPerSide, Block{{0, 0, 0, 0}, {}});
  std::vector<GLfloat> extent(4 * blocks_.size());  // x0, x1, z0, z1 of each block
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

      const std::size_t b =
          static_cast<std::size_t>((i - layout_.first) / kBlockSquares) * blocksPerSide +
          (j - layout_.first) / kBlockSquares;
      GLfloat* e = &extent[4 * b];
      // The same float arithmetic as the square-by-square drawing's glVertex3f arguments.
      const GLfloat x = static_cast<GLfloat>(i);
      const GLfloat z = static_cast<GLfloat>(j);
      for (int c = 0; c < 4; c++) {
        const GLfloat cx = x + layout_.corners[c][0];
        const GLfloat cz = z + layout_.corners[c][1];
        square.corner[c] = pointAt(cx, cz);
        if (!blockStarted[b]) {
          e[0] = e[1] = cx;
          e[2] = e[3] = cz;
          blockStarted[b] = true;
        }
        e[0] = std::min(e[0], cx);
        e[1] = std::max(e[1], cx);
        e[2] = std::min(e[2], cz);
        e[3] = std::max(e[3], cz);
      }
      blocks_[b].squares.push_back(static_cast<GLint>(squares_.size()));
      squares_.push_back(square);
    }
  }
  for (std::size_t b = 0; b < blocks_.size(); b++) {
    const GLfloat* e = &extent[4 * b];
    blocks_[b].outline[0] = pointAt(e[0], e[2]);
    blocks_[b].outline[1] = pointAt(e[1], e[2]);
    blocks_[b].outline[2] = pointAt(e[1], e[3]);
    blocks_[b].outline[3] = pointAt(e[0], e[3]);
  }
  projected_.assign(points_.size() / 2, Projected{});
  selected_.resize(colours_.size() / 4);
  built_ = true;
}

const GroundCache::Projected& GroundCache::project(GLint p, const GLint* viewport) {
  Projected& q = projected_[p];
  if (q.frame != frame_) {
    const GLdouble x = points_[2 * p];
    const GLdouble y = layout_.y;
    const GLdouble z = points_[2 * p + 1];
    for (int r = 0; r < 4; r++) {
      q.clip[r] =
          clip_[0 * 4 + r] * x + clip_[1 * 4 + r] * y + clip_[2 * 4 + r] * z + clip_[3 * 4 + r];
    }
    q.inFront = q.clip[3] > kMinimumW;
    if (q.inFront) {
      q.window[0] = viewport[0] + (q.clip[0] / q.clip[3] + 1) * viewport[2] / 2;
      q.window[1] = viewport[1] + (q.clip[1] / q.clip[3] + 1) * viewport[3] / 2;
    }
    q.frame = frame_;
  }
  return q;
}

void GroundCache::select(const GLint* viewport, bool byPixels) {
  for (std::vector<GLint>& squares : selected_) {
    squares.clear();
  }
  for (const Block& block : blocks_) {
    const GLdouble* outline[4];
    for (int c = 0; c < 4; c++) {
      outline[c] = project(block.outline[c], viewport).clip;
    }
    if (beyondOnePlane(outline)) {
      continue;
    }
    for (const GLint index : block.squares) {
      const Square& square = squares_[index];
      const Projected* corner[4];
      const GLdouble* clip[4];
      bool inFront = true;
      for (int c = 0; c < 4; c++) {
        corner[c] = &project(square.corner[c], viewport);
        clip[c] = corner[c]->clip;
        inFront = inFront && corner[c]->inFront;
      }
      if (byPixels && inFront) {
        // In front of the eye the square's image is the quadrilateral of its projected corners
        // (clipping only cuts pieces off it): no pixel centre in its bounding box, no pixel.
        GLdouble x0 = corner[0]->window[0], x1 = x0;
        GLdouble y0 = corner[0]->window[1], y1 = y0;
        for (int c = 1; c < 4; c++) {
          x0 = std::min(x0, corner[c]->window[0]);
          x1 = std::max(x1, corner[c]->window[0]);
          y0 = std::min(y0, corner[c]->window[1]);
          y1 = std::max(y1, corner[c]->window[1]);
        }
        if (!holdsPixelCentre(x0, x1, viewport[0], viewport[2]) ||
            !holdsPixelCentre(y0, y1, viewport[1], viewport[3])) {
          continue;
        }
      }
      if (beyondOnePlane(clip)) {
        continue;
      }
      selected_[square.colour].push_back(index);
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
  for (int c = 0; c < 4; c++) {
    for (int r = 0; r < 4; r++) {
      GLdouble sum = 0;
      for (int k = 0; k < 4; k++) {
        sum += static_cast<GLdouble>(projection[k * 4 + r]) * modelview[c * 4 + k];
      }
      clip_[c * 4 + r] = sum;
    }
  }
  frame_++;
  if (frame_ == 0) {  // after 2^32 frames: no point may look computed for this one
    for (Projected& q : projected_) {
      q.frame = 0;
    }
    frame_ = 1;
  }
  // The pixel-centre test holds for filled polygons sampled at pixel centres only: not in
  // feedback or selection, not for outlines or points, not with smoothing or multisampling (the
  // program uses none of these, but the test must not be wrong if something does).
  GLint renderMode = GL_RENDER, polygonMode[2] = {GL_FILL, GL_FILL}, sampleBuffers = 0;
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  const bool sampledAtCentres = renderMode == GL_RENDER && polygonMode[0] == GL_FILL &&
                                polygonMode[1] == GL_FILL && !glIsEnabled(GL_POLYGON_SMOOTH) &&
                                sampleBuffers == 0;
  select(viewport, sampledAtCentres);

  std::size_t sinceHandOver = 0;
  for (std::size_t k = 0; k < selected_.size(); k++) {
    if (selected_[k].empty()) {
      continue;
    }
    const GLfloat* rgba = &colours_[4 * k];
    // Lit, the material is what colours a square; unlit it does not show.
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rgba);
    for (const GLint index : selected_[k]) {
      const Square& square = squares_[index];
      glBegin(GL_POLYGON);
      glColor3f(rgba[0], rgba[1], rgba[2]);
      for (const GLint p : square.corner) {
        glVertex3f(points_[2 * p], layout_.y, points_[2 * p + 1]);
      }
      glEnd();
    }
    sinceHandOver += selected_[k].size();
    if (sinceHandOver >= kSquaresPerHandOver) {
      DrawCache::shared().handOver();
      sinceHandOver = 0;
    }
  }

  // What the last square drawn one by one leaves current.
  GLfloat last[4];
  layout_.colour(layout_.last, layout_.last, last);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, last);
  glColor3f(last[0], last[1], last[2]);
}
