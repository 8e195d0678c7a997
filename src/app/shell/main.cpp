// Hoverdrift: a helicopter to take off, fly and land over a ground of coloured squares inside a
// sky sphere. The controls are listed in their table, src/app/input/controls.cpp.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "app/flight/CDemoFlight.h"
#include "app/flight/steps.h"
#include "app/input/dispatch.h"
#include "app/input/input.h"
#include "app/input/recorder.h"
#include "app/input/replay.h"
#include "app/input/replayload.h"
#include "app/overlay/framecount.h"
#include "app/platform/CRenderScale.h"
#include "app/platform/geometry.h"
#include "app/platform/screenarea.h"
#include "app/platform/sound.h"
#include "app/platform/window.h"
#include "app/platform/xerrors.h"
#include "app/platform/xkeyboard.h"
#include "app/project_main.h"
#include "app/shell/CCommandLine.h"
#include "app/shell/framehashes.h"
#include "app/shell/replayframes.h"
#include "app/shell/startup.h"

namespace {
// The line printed at start that tells how to see the controls.
const char* const kControlsHint = "Hoverdrift: press h or F1 in the window to see the controls.";
}  // namespace

int main(int argc, char** argv) {
  // myWorld, with the whole helicopter and the light, was built by static initialisation.
  // The program's own options come first and leave GLUT's in argv: --help and --version, a wrong
  // command line and missing textures all answer before anything needs a display.
  CommandLine options(&argc, argv);
  if (options.action() != CommandLine::Action::kRun) {
    return options.finish();
  }
  // A recording to replay is read whole and checked before anything else, as the command line
  // is: one that the program cannot fly again opens no window.
  FlightLog recording;
  if (options.replay() != nullptr) {
    std::string message;
    std::string warning;
    if (!loadReplay(options.replay(), recording, message, warning)) {
      std::fprintf(stderr, "hoverdrift: %s\n", message.c_str());
      return kUsageErrorStatus;
    }
    if (!warning.empty()) {
      std::fprintf(stderr, "hoverdrift: %s\n", warning.c_str());
    }
    if (options.frames() != nullptr) {
      const std::string problem = prepareFrameFolder(options.frames());
      if (!problem.empty()) {
        std::fprintf(stderr, "hoverdrift: option '--frames': %s\n", problem.c_str());
        return kUsageErrorStatus;
      }
    }
  }
  chooseTextureFolder(options.textures(), argv[0]);
  // X errors about windows of other programs that have gone must not end this one, not even
  // the ones freeglut meets inside glutInit.
  installXErrorHandler(argc, argv);
  // The window's place and size are set before glutInit, so that GLUT's -geometry overrides them:
  // the default where it fits the screen's work area, else the largest square that does (read
  // before glutInit takes -display out of argv). A -geometry that leaves a side out takes it from
  // there.
  const WindowPlace place =
      defaultWindowPlace(readScreenArea(argc, argv), {kWindowX, kWindowY, winWidth, winHeight});
  glutInitWindowPosition(place.x, place.y);
  glutInitWindowSize(place.width, place.height);
  options.completeGeometry(argv, place.width, place.height);
  glutInit(&argc, argv);
  // GLUT has read -geometry and opened the display, but made no window yet: one larger than the
  // screen is refused here as a wrong command line, before X or the GL driver fail over it.
  if (!options.fitsScreen(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT))) {
    return options.finish();
  }
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutCreateWindow(kWindowTitle);
  if (options.fullScreen()) {
    toggleFullScreen();
  }
  if (options.fps()) {
    reportFrameRate();
  }
  // 1 unless given: the frames the program always drew.
  if (options.renderScaleAuto()) {
    RenderScale::shared().setAuto();
  } else {
    RenderScale::shared().setFixed(options.renderScale());
  }
  glClearColor(0, 0, 0, 1);
  init();
  glutReshapeFunc(reshape);
  // A test's seam, off unless the environment names its file (shell/framehashes.h).
  if (const char* hashes = std::getenv(kFlightHashesVariable)) {
    if (!hashFramesInto(hashes)) {
      return 1;
    }
  }
  if (options.frames() != nullptr) {
    // A video's frames: no input and no sound, the window drawn by the frames alone.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    drawReplayFrames(recording, options.speed(), options.frameRate(), options.frames());
    glutMainLoop();
    return 0;
  }
  menu();

  glutDisplayFunc(display);
  // Each input callback finds its input in the table of controls and runs it (input/dispatch.h).
  glutMotionFunc(mouseMotion);
  glutMouseFunc(mouseAction);
  glutKeyboardFunc(keyboardAction);
  glutSpecialFunc(processSpecialKeys);
  glutSpecialUpFunc(specialKeyReleased);
  glutMenuStatusFunc(menuStatus);
  // Iconified or wholly hidden, the program pauses by itself.
  glutWindowStatusFunc(windowStatus);
  setUpKeyRepeat();
  // Letter keys on layouts without Latin letters (Russian, Greek, ...) act as the letters they
  // stand for.
  setUpLetterKeys();
  // No animation runs yet: the keys, the menu and the animations install and remove their own.
  if (options.demo()) {
    demoFlight().start();
    flightChanged();
  }

  glutAttachMenu(GLUT_RIGHT_BUTTON);
  // Closing the window from the window manager ends the program as Quit does, with status 0.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);

  std::printf("%s\n", kControlsHint);
  std::fflush(stdout);
  // No sound device is an ordinary case: one line says so and the program runs silent.
  startSound(options.muted());
  // No pad, or no joystick subsystem, is an ordinary case too: nothing is said until one is
  // plugged in.
  listenToPads();
  startGamepads(options.deadZone());
  // What drives the flight is kept from here on, or from where the replay's recording starts.
  if (options.replay() != nullptr) {
    startReplay(recording, options.speed());
  } else {
    startRecording();
  }
  glutMainLoop();
  return 0;
}
