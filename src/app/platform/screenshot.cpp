#include "app/platform/screenshot.h"

#include <GL/glut.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CNoticeBoard.h"
#include "app/platform/clock.h"
#include "app/platform/newfile.h"
#include "app/platform/pngwrite.h"

namespace {

bool gRequested = false;

// A frame of a replay asked for as a file (--frames), and what became of the last one.
bool gFrameRequested = false;
std::string gFramePath;
std::string gFrameError;

}  // namespace

std::string workingFolder() {
  char* here = getcwd(nullptr, 0);
  if (here == nullptr) {
    return "the working directory";
  }
  const std::string folder = here;
  std::free(here);
  return folder;
}

void requestScreenshot() {
  gRequested = true;
}

void saveRequestedScreenshot() {
  if (!gRequested) {
    return;
  }
  gRequested = false;
  std::string error;
  const std::string path =
      saveScreenshot("", glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), error);
  // The window says it too, with the folder's full path: a program started from a desktop's menu
  // has a terminal nobody sees and a working directory its user may not know.
  const std::string folder = workingFolder();
  if (path.empty()) {
    std::fprintf(stderr, "Error: Could not save a screenshot in the working directory: %s.\n",
                 error.c_str());
    NoticeBoard::post("Could not save a screenshot in " + folder + ": " + error,
                      millisecondClock());
  } else {
    std::printf("Screenshot saved: %s\n", path.c_str());
    std::fflush(stdout);
    NoticeBoard::post("Screenshot saved: " + folder + "/" + path, millisecondClock());
  }
  // The frame just drawn is the screenshot's, without the notice: the next one shows it.
  glutPostRedisplay();
}

std::vector<unsigned char> readBackBuffer(int width, int height) {
  // The frame as drawn, before the swap shows it. Read and pack state go back as they were.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  glPushAttrib(GL_PIXEL_MODE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glPopClientAttrib();
  glPopAttrib();
  return rgb;
}

std::string saveScreenshot(const std::string& folder, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the window has no size";
    return "";
  }
  const std::vector<unsigned char> rgb = readBackBuffer(width, height);
  return writeNumberedFile(
      folder, "hoverdrift-", ".png",
      [&](std::FILE* out) { return writePng(out, width, height, rgb.data()); }, error);
}

void requestFrameFile(const std::string& path) {
  gFrameRequested = true;
  gFramePath = path;
}

bool saveRequestedFrameFile() {
  if (!gFrameRequested) {
    return false;
  }
  gFrameRequested = false;
  gFrameError.clear();
  const int width = glutGet(GLUT_WINDOW_WIDTH);
  const int height = glutGet(GLUT_WINDOW_HEIGHT);
  if (width <= 0 || height <= 0) {
    gFrameError = "the window has no size";
    return true;
  }
  const std::vector<unsigned char> rgb = readBackBuffer(width, height);
  const NewFile made = writeNewFile(
      gFramePath, [&](std::FILE* out) { return writePng(out, width, height, rgb.data()); },
      gFrameError);
  if (made == NewFile::kExists) {
    gFrameError = "a file of that name is there already";
  }
  return true;
}

const std::string& frameFileError() {
  return gFrameError;
}
