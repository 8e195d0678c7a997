/*
 * Runs a drawing callback with GL in feedback mode, where vertices come back as numbers in a
 * buffer instead of pixels, and walks the resulting stream of tokens. Both capture routines share
 * one scheme: set the buffer, enter feedback mode, draw, return to render mode for the count, then
 * step from token to token. Each step must skip exactly the floats its token carries, since one
 * wrong length makes vertex data read as tokens. A GL context must be current throughout.
 */
#include "support/Feedback.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace testgl {

std::vector<FeedbackPolygon> captureFeedback(const std::function<void()>& draw,
                                             std::size_t bufferFloats,
                                             std::vector<FeedbackMark>* marks) {
  std::vector<GLfloat> buffer(bufferFloats);
  // GL wants the buffer before feedback mode is entered; the other order is an error.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving feedback mode returns the number of floats written, or a negative number if they did
  // not fit.
  const GLint count = glRenderMode(GL_RENDER);

  std::vector<FeedbackPolygon> polygons;
  if (count < 0) {
    return polygons;  // overflow: the caller sees no polygons and fails
  }
  // RGBA mode: 3 coordinates, 4 colour components, 4 texture coordinates.
  constexpr int kVertexFloats = 11;
  GLint i = 0;
  auto vertexAt = [&](GLint k) {
    const GLfloat* f = &buffer[k];
    return FeedbackVertex{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]};
  };
  while (i < count) {
    // Tokens are stored as floats among the data; they are small integers, so the cast back is
    // exact.
    const GLint token = static_cast<GLint>(buffer[i++]);
    switch (token) {
      case GL_POLYGON_TOKEN: {
        // The vertex count follows the token, so a triangle takes 1 + 1 + 3 * 11 = 35 floats.
        const GLint n = static_cast<GLint>(buffer[i++]);
        FeedbackPolygon polygon;
        for (GLint v = 0; v < n; v++) {
          polygon.vertices.push_back(vertexAt(i));
          i += kVertexFloats;
        }
        polygons.push_back(polygon);
        break;
      }
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        i += kVertexFloats;
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        i += 2 * kVertexFloats;
        break;
      case GL_PASS_THROUGH_TOKEN:
        if (marks != nullptr) {
          // The size so far is also the index of the first polygon drawn after the mark. Marks are
          // appended, so earlier entries in the caller's list stay.
          marks->push_back({buffer[i], polygons.size()});
        }
        i += 1;
        break;
      default:
        return polygons;  // unknown token: stop rather than misread
    }
  }
  return polygons;
}

std::vector<FeedbackGlyph> captureQuadGlyphs(const std::function<void()>& draw, int below) {
  std::vector<FeedbackGlyph> glyphs;
  for (const FeedbackPolygon& polygon : captureFeedback(draw)) {
    if (polygon.vertices.empty() || polygon.vertices.front().a < 0.99f) {
      continue;
    }
    // Window y grows upwards, so the smallest x and y give the bottom-left corner.
    GLfloat left = polygon.vertices.front().x, bottom = polygon.vertices.front().y;
    for (const FeedbackVertex& v : polygon.vertices) {
      left = std::min(left, v.x);
      bottom = std::min(bottom, v.y);
    }
    const FeedbackGlyph glyph{left, bottom + static_cast<GLfloat>(below)};
    // Any three corners of an upright rectangle touch its left and bottom edges, so both triangles
    // of a split quad give the same point. Only neighbours are compared: two successive glyphs at
    // one spot also become one.
    if (glyphs.empty() || glyphs.back().x != glyph.x || glyphs.back().y != glyph.y) {
      glyphs.push_back(glyph);
    }
  }
  return glyphs;
}

std::vector<FeedbackGlyph> captureGlyphs(const std::function<void()>& draw,
                                         std::size_t bufferFloats) {
  std::vector<GLfloat> buffer(bufferFloats);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint count = glRenderMode(GL_RENDER);
  std::vector<FeedbackGlyph> glyphs;
  if (count < 0) {
    ADD_FAILURE() << "the feedback buffer of " << bufferFloats << " floats overflowed";
    return glyphs;
  }
  // GL_2D: two coordinates a vertex.
  GLint i = 0;
  while (i < count) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    switch (token) {
      case GL_BITMAP_TOKEN:
        glyphs.push_back({buffer[i], buffer[i + 1]});
        i += 2;
        break;
      case GL_POINT_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        i += 2;
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        i += 4;
        break;
      case GL_POLYGON_TOKEN:
        // A vertex count, then two floats a vertex: a triangle skips 1 + 2 * 3 = 7.
        i += 1 + 2 * static_cast<GLint>(buffer[i]);
        break;
      case GL_PASS_THROUGH_TOKEN:
        i += 1;
        break;
      default:
        ADD_FAILURE() << "feedback token " << token;
        return glyphs;
    }
  }
  return glyphs;
}

// Uses the matrices and viewport current at the call, so call it while those of the drawing are
// still in place.
WindowPoint project(double x, double y, double z) {
  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  WindowPoint p{0, 0, 0};
  gluProject(x, y, z, model, proj, viewport, &p.x, &p.y, &p.z);
  return p;
}

}  // namespace testgl
