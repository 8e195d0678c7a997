// A broad picture of GL's state for tests that must leave it as they found it: switches, current
// values, materials, the light, matrices, pixel store and the like, each under its GL name.
#ifndef HOVERDRIFT_TESTS_SUPPORT_GLSTATE_H
#define HOVERDRIFT_TESTS_SUPPORT_GLSTATE_H

#include <string>
#include <vector>

namespace testgl {

struct GlStateEntry {
  std::string name;
  std::vector<double> values;
};

std::vector<GlStateEntry> captureGlState();

// GL_LIGHT0's ambient, diffuse and position back to GL's own defaults, as in a program that has
// never sent a light; the position is taken in the current modelview's frame.
void resetLight0();

// The entries whose values differ between `before` and `after`, one a line; empty if none.
std::string stateDifferences(const std::vector<GlStateEntry>& before,
                             const std::vector<GlStateEntry>& after);

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_GLSTATE_H
