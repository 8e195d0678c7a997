// A broad picture of GL's state for tests that must leave it as they found it: switches, current
// values, materials, the light, matrices, pixel store and the like, each under its GL name.
#ifndef HOVERDRIFT_TESTS_SUPPORT_GLSTATE_H
#define HOVERDRIFT_TESTS_SUPPORT_GLSTATE_H

#include <GL/gl.h>

#include <string>
#include <vector>

// GoogleTest's, declared only (as in GlTestWindow.h).
namespace testing {
class AssertionResult;
}  // namespace testing

namespace testgl {

struct GlStateEntry {
  std::string name;
  std::vector<double> values;
};

std::vector<GlStateEntry> captureGlState();

// GL_LIGHT0's ambient, diffuse and position back to GL's own defaults, as in a program that has
// never sent a light; the position is taken in the current modelview's frame.
void resetLight0();

// Whether the switch `cap` is on (glIsEnabled), saying so under its GL name with the other
// switches of the capture that are on beside it: what a drawing that got its lighting half right
// leaves is then in the message.
testing::AssertionResult switchedOn(GLenum cap);

// The entries whose values differ between `before` and `after`, one a line; empty if none.
std::string stateDifferences(const std::vector<GlStateEntry>& before,
                             const std::vector<GlStateEntry>& after);

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_GLSTATE_H
