#include "app/platform/screenshot.h"

#include <GL/glut.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CNoticeBoard.h"
#include "app/platform/clock.h"
#include "app/platform/pngwrite.h"

namespace {

bool gRequested = false;

// Numbers tried for a free name before giving up: far beyond what anyone keeps in one folder,
// and a bound on the search in one that holds them all.
constexpr int kMaxScreenshotNumber = 99999;

// Creates the first free hoverdrift-NNN.png in `folder`, exclusively: a file that exists, or one
// another program makes at the same moment, is never opened. Answers the open stream (with its
// path in `path`), or nullptr with `error` set.
std::FILE* createNumberedFile(const std::string& folder, std::string& path, std::string& error) {
  for (int number = 1; number <= kMaxScreenshotNumber; number++) {
    char name[32];
    std::snprintf(name, sizeof name, "hoverdrift-%03d.png", number);
    path = folder.empty() ? name : folder + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      std::FILE* out = fdopen(fd, "wb");
      if (out == nullptr) {
        error = std::strerror(errno);
        close(fd);
        unlink(path.c_str());
      }
      return out;
    }
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return nullptr;
    }
  }
  error = "every name up to hoverdrift-" + std::to_string(kMaxScreenshotNumber) + ".png is taken";
  return nullptr;
}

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

std::string saveScreenshot(const std::string& folder, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the window has no size";
    return "";
  }
  // The frame as drawn, before the swap shows it. Read and pack state go back as they were.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  glPushAttrib(GL_PIXEL_MODE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glPopClientAttrib();
  glPopAttrib();

  std::string path;
  std::FILE* out = createNumberedFile(folder, path, error);
  if (out == nullptr) {
    return "";
  }
  error = writePng(out, width, height, rgb.data());
  if (std::fclose(out) != 0 && error.empty()) {
    error = std::strerror(errno);
  }
  if (!error.empty()) {
    // Nothing half-written is left behind; the file was ours alone.
    unlink(path.c_str());
    return "";
  }
  return path;
}
