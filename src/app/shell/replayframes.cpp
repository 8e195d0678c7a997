// The frames are drawn from GLUT's idle callback, one a turn of its loop, so that X's events are
// still taken between them; GLUT's own redraws draw nothing meanwhile, as every frame is the
// video's and each leaves the GL state the next one's first drawing takes on.
#include "app/shell/replayframes.h"

#include <GL/glut.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/input/replay.h"
#include "app/platform/screenshot.h"
#include "app/platform/window.h"
#include "app/project_main.h"

namespace {

constexpr const char* kFirstFrame = "frame-000001.png";

std::string gFolder;
double gSpeed = 1;
int gRate = 60;
long gFrame = 0;  // the next frame to draw, from 0
long gFrames = 0;
bool gShaped = false;
bool gToTerminal = false;
std::chrono::steady_clock::time_point gLastProgress;
long gLastTenth = 0;

// The seconds between two progress lines on a terminal, each written over the one before.
constexpr double kProgressSeconds = 0.25;

std::string framePath(long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06ld.png", frame + 1);
  return gFolder + name;
}

void progress(bool last) {
  const long done = gFrame + 1;
  if (gToTerminal) {
    const auto now = std::chrono::steady_clock::now();
    if (last || std::chrono::duration<double>(now - gLastProgress).count() >= kProgressSeconds) {
      gLastProgress = now;
      std::printf("\rHoverdrift: frame %ld of %ld (%ld %%)", done, gFrames, done * 100 / gFrames);
      if (last) {
        std::printf("\n");
      }
      std::fflush(stdout);
    }
  } else if (done * 10 / gFrames > gLastTenth || last) {
    // Into a pipe or a file, a line each tenth of the way.
    gLastTenth = done * 10 / gFrames;
    std::printf("Hoverdrift: frame %ld of %ld (%ld %%)\n", done, gFrames, done * 100 / gFrames);
    std::fflush(stdout);
  }
}

void drawNothing() {}

void shaped(int width, int height) {
  reshape(width, height);
  gShaped = true;
}

// The moment of frame `frame` in the recorded flight, in microseconds.
Microseconds momentOf(long frame) {
  return static_cast<Microseconds>(std::floor(static_cast<double>(frame) * 1e6 * gSpeed / gRate));
}

void nextFrame() {
  // The first frame waits for the window's size, which the program's reshape takes.
  if (!gShaped) {
    return;
  }
  advanceReplayTo(momentOf(gFrame));
  const std::string path = framePath(gFrame);
  requestFrameFile(path);
  display();
  if (!frameFileError().empty()) {
    if (gToTerminal) {
      std::printf("\n");
    }
    std::fprintf(stderr, "hoverdrift: could not write the frame %s: %s.\n", path.c_str(),
                 frameFileError().c_str());
    std::exit(1);
  }
  const bool last = gFrame + 1 == gFrames;
  progress(last);
  gFrame++;
  if (last) {
    std::printf("Hoverdrift: %ld frames of %d a second written to %s.\n", gFrames, gRate,
                gFolder.c_str());
    std::fflush(stdout);
    std::exit(0);
  }
}

}  // namespace

std::string prepareFrameFolder(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      return "cannot look at '" + folder + "': " + std::strerror(errno);
    }
    if (mkdir(folder.c_str(), 0755) != 0) {
      return "cannot make the folder '" + folder + "': " + std::strerror(errno);
    }
  } else if (!S_ISDIR(info.st_mode)) {
    return "'" + folder + "' is not a folder";
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot write into '" + folder + "': " + std::strerror(errno);
  }
  const std::string first = folder + "/" + kFirstFrame;
  if (access(first.c_str(), F_OK) == 0) {
    return "'" + folder + "' holds frames already (" + kFirstFrame +
           "): name an empty or a new folder";
  }
  return "";
}

void drawReplayFrames(const FlightLog& log, double speed, int framesPerSecond,
                      const std::string& folder) {
  gFolder = folder;
  gSpeed = speed;
  gRate = framesPerSecond;
  startReplayForFrames(log, speed);
  // From the flight's first moment to the first frame at or after its last event.
  gFrames =
      static_cast<long>(std::floor(static_cast<double>(replayLength()) * gRate / (gSpeed * 1e6))) +
      1;
  while (momentOf(gFrames - 1) < replayLength()) {
    gFrames++;
  }
  gToTerminal = isatty(STDOUT_FILENO) != 0;
  gLastProgress = std::chrono::steady_clock::now();
  glutDisplayFunc(drawNothing);
  glutReshapeFunc(shaped);
  glutIdleFunc(nextFrame);
}
