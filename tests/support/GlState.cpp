/*
 * Takes a named snapshot of fixed-function GL state and reports how two snapshots differ, so a
 * test can show that a drawing leaves the state as it found it. Tables of queries drive the
 * reading: each row gives a label, the GL name to ask for and how many numbers come back, and all
 * values are kept as doubles. Snapshots are matched by position, which works because every capture
 * walks the same tables in the same order. The table of switches also serves the check of a single
 * switch. A GL context must be current for all but the comparison.
 */
#include "support/GlState.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace testgl {

namespace {

// One row of a table. To watch another value, add a row to the table whose loop uses the right GL
// getter.
struct Query {
  const char* name;
  GLenum pname;
  // How many numbers GL writes for this name. It must not exceed the local array of the reading
  // loop: 16 for general values, 4 for material and light.
  int count;
};

// Switches.
const Query kEnables[] = {
    {"GL_LIGHTING", GL_LIGHTING, 1},
    {"GL_LIGHT0", GL_LIGHT0, 1},
    {"GL_DEPTH_TEST", GL_DEPTH_TEST, 1},
    {"GL_CULL_FACE", GL_CULL_FACE, 1},
    {"GL_TEXTURE_2D", GL_TEXTURE_2D, 1},
    {"GL_BLEND", GL_BLEND, 1},
    {"GL_ALPHA_TEST", GL_ALPHA_TEST, 1},
    {"GL_STENCIL_TEST", GL_STENCIL_TEST, 1},
    {"GL_SCISSOR_TEST", GL_SCISSOR_TEST, 1},
    {"GL_COLOR_MATERIAL", GL_COLOR_MATERIAL, 1},
    {"GL_NORMALIZE", GL_NORMALIZE, 1},
    {"GL_FOG", GL_FOG, 1},
    {"GL_TEXTURE_GEN_S", GL_TEXTURE_GEN_S, 1},
    {"GL_TEXTURE_GEN_T", GL_TEXTURE_GEN_T, 1},
    {"GL_COLOR_LOGIC_OP", GL_COLOR_LOGIC_OP, 1},
    {"GL_VERTEX_ARRAY", GL_VERTEX_ARRAY, 1},
    {"GL_COLOR_ARRAY", GL_COLOR_ARRAY, 1},
    {"GL_CLIP_PLANE0", GL_CLIP_PLANE0, 1},
    {"GL_POLYGON_OFFSET_FILL", GL_POLYGON_OFFSET_FILL, 1},
};

// Values read with glGetDoublev.
const Query kValues[] = {
    {"GL_CURRENT_COLOR", GL_CURRENT_COLOR, 4},
    {"GL_CURRENT_NORMAL", GL_CURRENT_NORMAL, 3},
    {"GL_CURRENT_TEXTURE_COORDS", GL_CURRENT_TEXTURE_COORDS, 4},
    {"GL_CURRENT_RASTER_POSITION", GL_CURRENT_RASTER_POSITION, 4},
    {"GL_CURRENT_RASTER_POSITION_VALID", GL_CURRENT_RASTER_POSITION_VALID, 1},
    {"GL_MATRIX_MODE", GL_MATRIX_MODE, 1},
    {"GL_MODELVIEW_MATRIX", GL_MODELVIEW_MATRIX, 16},
    {"GL_PROJECTION_MATRIX", GL_PROJECTION_MATRIX, 16},
    {"GL_MODELVIEW_STACK_DEPTH", GL_MODELVIEW_STACK_DEPTH, 1},
    {"GL_PROJECTION_STACK_DEPTH", GL_PROJECTION_STACK_DEPTH, 1},
    {"GL_ATTRIB_STACK_DEPTH", GL_ATTRIB_STACK_DEPTH, 1},
    {"GL_CLIENT_ATTRIB_STACK_DEPTH", GL_CLIENT_ATTRIB_STACK_DEPTH, 1},
    {"GL_VIEWPORT", GL_VIEWPORT, 4},
    {"GL_RENDER_MODE", GL_RENDER_MODE, 1},
    {"GL_DEPTH_FUNC", GL_DEPTH_FUNC, 1},
    {"GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, 1},
    {"GL_DEPTH_RANGE", GL_DEPTH_RANGE, 2},
    {"GL_POLYGON_OFFSET_FACTOR", GL_POLYGON_OFFSET_FACTOR, 1},
    {"GL_POLYGON_OFFSET_UNITS", GL_POLYGON_OFFSET_UNITS, 1},
    {"GL_COLOR_WRITEMASK", GL_COLOR_WRITEMASK, 4},
    {"GL_BLEND_SRC", GL_BLEND_SRC, 1},
    {"GL_BLEND_DST", GL_BLEND_DST, 1},
    {"GL_SHADE_MODEL", GL_SHADE_MODEL, 1},
    {"GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, 1},
    {"GL_FRONT_FACE", GL_FRONT_FACE, 1},
    {"GL_POLYGON_MODE", GL_POLYGON_MODE, 2},
    {"GL_TEXTURE_BINDING_2D", GL_TEXTURE_BINDING_2D, 1},
    {"GL_PACK_ALIGNMENT", GL_PACK_ALIGNMENT, 1},
    {"GL_UNPACK_ALIGNMENT", GL_UNPACK_ALIGNMENT, 1},
    {"GL_UNPACK_ROW_LENGTH", GL_UNPACK_ROW_LENGTH, 1},
    {"GL_UNPACK_LSB_FIRST", GL_UNPACK_LSB_FIRST, 1},
    {"GL_READ_BUFFER", GL_READ_BUFFER, 1},
    {"GL_DRAW_BUFFER", GL_DRAW_BUFFER, 1},
    {"GL_LIGHT_MODEL_AMBIENT", GL_LIGHT_MODEL_AMBIENT, 4},
    {"GL_COLOR_CLEAR_VALUE", GL_COLOR_CLEAR_VALUE, 4},
};

// Asked once for the front and once for the back face.
const Query kMaterial[] = {
    {"GL_AMBIENT", GL_AMBIENT, 4},     {"GL_DIFFUSE", GL_DIFFUSE, 4},
    {"GL_SPECULAR", GL_SPECULAR, 4},   {"GL_EMISSION", GL_EMISSION, 4},
    {"GL_SHININESS", GL_SHININESS, 1},
};

// GL keeps the position in eye coordinates, already transformed by the modelview matrix in force
// when it was set, so the value read can differ from the one passed in.
const Query kLight[] = {
    {"GL_AMBIENT", GL_AMBIENT, 4},
    {"GL_DIFFUSE", GL_DIFFUSE, 4},
    {"GL_SPECULAR", GL_SPECULAR, 4},
    {"GL_POSITION", GL_POSITION, 4},
};

}  // namespace

// Must not be called between glBegin and glEnd, where GL allows no queries.
std::vector<GlStateEntry> captureGlState() {
  std::vector<GlStateEntry> state;
  for (const Query& q : kEnables) {
    state.push_back({q.name, {glIsEnabled(q.pname) ? 1.0 : 0.0}});
  }
  for (const Query& q : kValues) {
    // Sixteen holds the largest answer, a matrix. The zeros matter too: GL writes nothing for a
    // query it rejects, and the entry is then zeros rather than stray memory.
    GLdouble v[16] = {};
    // GL converts booleans, integers and enums to doubles, so one loop can read them all.
    glGetDoublev(q.pname, v);
    state.push_back({q.name, std::vector<double>(v, v + q.count)});
  }
  // GL answers for one face at a time; GL_FRONT_AND_BACK is not accepted here.
  for (const GLenum face : {GL_FRONT, GL_BACK}) {
    for (const Query& q : kMaterial) {
      GLfloat v[4] = {};
      glGetMaterialfv(face, q.pname, v);
      state.push_back({std::string(face == GL_FRONT ? "front " : "back ") + "material " + q.name,
                       std::vector<double>(v, v + q.count)});
    }
  }
  for (const Query& q : kLight) {
    GLfloat v[4] = {};
    glGetLightfv(GL_LIGHT0, q.pname, v);
    state.push_back({std::string("GL_LIGHT0 ") + q.name, std::vector<double>(v, v + q.count)});
  }
  GLdouble clipPlane[4] = {};
  // The equation is state apart from the plane's switch, so a change shows even while the plane is
  // off. It is read in eye coordinates.
  glGetClipPlane(GL_CLIP_PLANE0, clipPlane);
  state.push_back({"GL_CLIP_PLANE0 equation", std::vector<double>(clipPlane, clipPlane + 4)});
  GLint envMode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  state.push_back({"GL_TEXTURE_ENV_MODE", {static_cast<double>(envMode)}});
  return state;
}

// Returns one line for each entry that changed and an empty string when none did. If blending was
// switched on in between, the line reads "GL_BLEND: 0 -> 1".
std::string stateDifferences(const std::vector<GlStateEntry>& before,
                             const std::vector<GlStateEntry>& after) {
  std::ostringstream out;
  // Entries are paired by index and labelled from the first list, so both lists should come from
  // captureGlState. Entries beyond the shorter list are not compared.
  for (std::size_t i = 0; i < before.size() && i < after.size(); i++) {
    // The comparison is exact, with no tolerance, while the stream prints six significant digits:
    // a very small change can be reported with the same text on both sides.
    if (before[i].values != after[i].values) {
      out << before[i].name << ":";
      for (double v : before[i].values) {
        out << " " << v;
      }
      out << " ->";
      for (double v : after[i].values) {
        out << " " << v;
      }
      out << "\n";
    }
  }
  return out.str();
}

// One pass over the table finds the label of the asked switch and gathers the others that are on,
// to give a failed check some context.
testing::AssertionResult switchedOn(GLenum cap) {
  std::string name;
  std::string others;
  for (const Query& q : kEnables) {
    if (q.pname == cap) {
      name = q.name;
    } else if (glIsEnabled(q.pname)) {
      others += std::string(others.empty() ? "" : ", ") + q.name;
    }
  }
  // A switch outside the table is still checked, but named by its number, padded to four hex
  // digits: GL_DITHER becomes "switch 0x0bd0".
  if (name.empty()) {
    std::ostringstream hex;
    hex << "switch 0x" << std::hex << std::setw(4) << std::setfill('0') << cap;
    name = hex.str();
  }
  const bool on = glIsEnabled(cap) != GL_FALSE;
  testing::AssertionResult result = on ? testing::AssertionSuccess() : testing::AssertionFailure();
  // The message is attached to success as well, because EXPECT_FALSE prints it when the switch is
  // unexpectedly on.
  return result << name << " is " << (on ? "on" : "off") << "; of the other switches, "
                << (others.empty() ? "none is on" : others + " on");
}

// Puts ambient, diffuse and position back to GL's initial values for light 0; its other parameters
// and its switch stay as they are.
void resetLight0() {
  const GLfloat ambient[4] = {0, 0, 0, 1};
  const GLfloat diffuse[4] = {1, 1, 1, 1};
  // With w = 0 this is a direction, not a place. GL transforms it by the current modelview matrix,
  // so the initial value is restored only while that matrix leaves the z axis unchanged, as the
  // identity does.
  const GLfloat position[4] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
}

}  // namespace testgl
