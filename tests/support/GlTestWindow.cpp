/*
 * Opens the GLUT window the tests draw in and turns what they draw into pictures that can be
 * compared or saved. createWindow() has to run first, because reopenWindow() destroys the window
 * whose id it left in gWindow and the GL calls need a current context. Both finish with
 * resetState(), which tests can also call between drawings. readBack() copies a buffer into an
 * Image for samePixels() or savePng(), while pumpUntil() keeps GLUT's events flowing during a
 * wait.
 */
#include "support/GlTestWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/platform/pngwrite.h"

namespace testgl {

namespace {
// Stays 0, which GLUT gives to no window, until createWindow() has run.
int gWindow = 0;
}  // namespace

int windowId() {
  return gWindow;
}

void createWindow(int* argc, char** argv) {
  glutInit(argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(kWindowSize, kWindowSize);
  gWindow = glutCreateWindow("hoverdrift tests");
  // Tests draw and read back themselves; GLUT only insists on a display callback.
  glutDisplayFunc([] {});
  // Let the window map and take its size before anything reads pixels back.
  for (int i = 0; i < 20; i++) {
    glutMainLoopEvent();
  }
  // Set ahead of resetState(), whose glClear paints with the current clear colour.
  glClearColor(0, 0, 0, 1);
  resetState();
}

void reopenWindow(unsigned int displayMode) {
  glutDestroyWindow(gWindow);
  // The display mode applies only to windows created after it, so it has to precede
  // glutCreateWindow.
  glutInitDisplayMode(displayMode);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(kWindowSize, kWindowSize);
  gWindow = glutCreateWindow("hoverdrift tests");
  glutDisplayFunc([] {});
  for (int i = 0; i < 20; i++) {
    glutMainLoopEvent();  // closes the old window, maps the new one
  }
  // Handling events can change GLUT's current window, so the new one is selected again before any
  // GL call.
  glutSetWindow(gWindow);
  glClearColor(0, 0, 0, 1);
  resetState();
}

void resetState() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Modelview comes last so that it stays the target of later matrix calls.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, kWindowSize, kWindowSize);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glColor4f(1, 1, 1, 1);
  glTexCoord4f(0, 0, 0, 1);
  glNormal3f(0, 0, 1);
  const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Image readBack(GLenum buffer) {
  return readBack(buffer, kWindowSize, kWindowSize);
}

Image readBack(GLenum buffer, int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  // The cast comes first so that the product is computed in size_t, not int: 600 x 600 gives
  // 1,080,000 bytes.
  image.rgb.resize(static_cast<std::size_t>(3) * width * height);
  glFinish();
  glReadBuffer(buffer);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // Rows must be packed without padding to fit the buffer: at alignment 4, a width of 601 would
  // pad each 1803-byte row to 1804. The caller's value is put back afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return image;
}

std::string outputDir() {
  const char* env = std::getenv("HOVERDRIFT_TEST_OUTPUT");
  std::string dir = (env != nullptr && *env != '\0') ? env : "test-output";
  // Creates only the last folder of the path; one that already exists is simply used.
  mkdir(dir.c_str(), 0755);
  return dir;
}

testing::AssertionResult samePixels(const Image& a, const Image& b) {
  if (a.rgb == b.rgb) {
    return testing::AssertionSuccess()
           << "the " << a.width << " x " << a.height << " pictures are the same, pixel for pixel";
  }
  // Past this check both buffers hold exactly three bytes per pixel, which keeps at() in range
  // below.
  if (a.width != b.width || a.height != b.height ||
      a.rgb.size() != static_cast<std::size_t>(3 * a.width * a.height) ||
      b.rgb.size() != a.rgb.size()) {
    return testing::AssertionFailure() << "a picture of " << a.width << " x " << a.height << " ("
                                       << a.rgb.size() << " bytes) against one of " << b.width
                                       << " x " << b.height << " (" << b.rgb.size() << " bytes)";
  }
  // The box starts inside out, so the first differing pixel sets all its sides: at (10, 20), left
  // goes from 600 to 10 and right from -1 to 10.
  int count = 0, left = a.width, right = -1, bottom = a.height, top = -1, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height; y++) {
    for (int x = 0; x < a.width; x++) {
      if (!std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y))) {
        if (count++ == 0) {
          firstX = x;
          firstY = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
      }
    }
  }
  // Sizes match but bytes differ here, so the scan found at least one pixel and firstX is no
  // longer -1.
  const unsigned char* p = a.at(firstX, firstY);
  const unsigned char* q = b.at(firstX, firstY);
  return testing::AssertionFailure()
         << count << " of " << a.width * a.height << " pixels differ, from (" << left << ", "
         << bottom << ") to (" << right << ", " << top << ") (rows from the bottom); the first, ("
         << firstX << ", " << firstY << "), is (" << int(p[0]) << ", " << int(p[1]) << ", "
         << int(p[2]) << ") against (" << int(q[0]) << ", " << int(q[1]) << ", " << int(q[2])
         << ")";
}

std::string savePng(const Image& image, const std::string& name) {
  // The project's own PNG writer: the pictures tests keep are written as screenshots are.
  const std::string path = outputDir() + "/" + name + ".png";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    writePng(f, image.width, image.height, image.rgb.data());
    std::fclose(f);
  }
  return path;
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // zero limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    glutMainLoopEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testgl
