// A real GLUT window for tests: Mesa's OpenGL under the X display the test run provides (Xvfb).
//
// Test programs that link gl_test_main get one 600 x 600 double-buffered RGB window with a depth
// buffer, made current before the first test runs, as the program itself opens it.
#ifndef HOVERDRIFT_TESTS_SUPPORT_GLTESTWINDOW_H
#define HOVERDRIFT_TESTS_SUPPORT_GLTESTWINDOW_H

#include <GL/gl.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// GoogleTest's, declared only: a file that includes Xlib before GoogleTest cannot include the
// latter after it, and the tests that use these predicates include GoogleTest themselves.
namespace testing {
class AssertionResult;
}  // namespace testing

namespace testgl {

constexpr int kWindowSize = 600;

// The GLUT window id of the test window.
int windowId();

// Closes the test window and opens another of the same size and place with GLUT display mode
// `displayMode` (for example with GLUT_STENCIL added), current from then on. Its GL context is a
// new one: display lists and textures of the old one are gone. resetState() has been applied.
void reopenWindow(unsigned int displayMode);

// Puts GL back into the state the program's init leaves it in (identity matrices, depth test and
// back-face culling on, smooth shading, no lighting or texturing, white colour), so each test
// starts from the same place.
void resetState();

// An RGB frame read back from the back buffer (GL_BACK), rows bottom first, as glReadPixels
// gives them.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  // Pixel at window coordinates (x, y), y counted from the bottom.
  const unsigned char* at(int x, int y) const { return &rgb[3 * (y * width + x)]; }
};

Image readBack(GLenum buffer = GL_BACK);
// The same of a window that is `width` x `height` pixels now.
Image readBack(GLenum buffer, int width, int height);

// Whether two pictures hold the same bytes (a.rgb == b.rgb); if not, how many pixels differ, the
// box around them and the first one's colour in each, or the sizes when they differ. Its message
// on success says they are the same, for EXPECT_FALSE.
testing::AssertionResult samePixels(const Image& a, const Image& b);

// Writes the image as a PNG into the test output folder (HOVERDRIFT_TEST_OUTPUT, or
// ./test-output) and returns the path. Used to keep screenshots of visual tests.
std::string savePng(const Image& image, const std::string& name);

// Runs GLUT's loop one round of events at a time, a millisecond apart, until `done` answers true;
// false if it has not after `limit`. Tests that send X input wait with it for freeglut to deliver.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// The folder where tests leave their pictures.
std::string outputDir();

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_GLTESTWINDOW_H
