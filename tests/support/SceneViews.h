// Views of the program's own scene for the identity tests: where the camera is, how the
// helicopter stands, whether the lighting is on; the fixed views every such test draws; and the
// setting up of the shell's globals and the world for one of them.
#ifndef HOVERDRIFT_TESTS_SUPPORT_SCENEVIEWS_H
#define HOVERDRIFT_TESTS_SUPPORT_SCENEVIEWS_H

#include <GL/gl.h>

#include <ostream>
#include <string>

namespace testgl {

// A scene to draw: the camera, the helicopter's pose and whether lighting is on.
struct ViewCase {
  const char* name;
  GLdouble eye[3];
  GLfloat ref[3];
  GLfloat fieldOfView;
  GLdouble climb;      // the helicopter raised by this much
  GLdouble turn;       // then turned about its own vertical axis by this many degrees
  GLdouble rotorSpin;  // rotors turned by this many degrees
  bool lit;
};

// gtest names a failing case by this.
inline void PrintTo(const ViewCase& v, std::ostream* os) {
  *os << v.name;
}

// The program's start, lit and flying views, the ground's edges, low and wide views, from high
// above, from outside the sky, and a narrow view across the ground.
constexpr int kFixedViewCount = 11;
extern const ViewCase kFixedViews[kFixedViewCount];

// The same, with the helicopter also moved across the ground and the light turned: what a random
// view needs.
struct SceneView {
  std::string name;
  GLdouble eye[3];
  GLfloat ref[3];
  GLfloat fieldOfView;
  GLdouble move[3];    // the helicopter moved along the world axes by this much
  GLdouble turn;       // then turned about its own vertical axis by this many degrees
  GLdouble rotorSpin;  // rotors turned by this many degrees
  bool lit;
  GLdouble lightTurn;  // the light turned about the world's vertical axis, degrees
};

SceneView sceneView(const ViewCase& v);

// GL back to the state the program's init leaves (resetState), GL_LIGHT0's ambient, diffuse and
// position back to GL's defaults, so that a first frame lit does not show a light sent by an
// earlier frame; a fresh world posed as `v`, the camera globals set from it (near 1, far 180,
// up +y) and, if lit, the lighting switched on as the menu does.
void setUpScene(const SceneView& v);

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_SCENEVIEWS_H
