// One frame: the projection and the camera from the globals, then the scene, the helicopter's
// shadow, the help panel, the status line, the demo's line and a notice when they are shown, a
// screenshot when one was asked for and a replay's frame for a video (--frames), then the swap.
// Every frame is counted, for the frames a second. Below render scale 1 the scene and its shadow
// are drawn at the scale and stretched over the window before the overlays (CScaledFrame.h); with
// the scale chosen by the frames (--render-scale auto) each frame's time goes to RenderScale.
#include "app/shell/frame.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <chrono>

#include "app/flight/animations.h"
#include "app/input/controls.h"
#include "app/overlay/CDemoLine.h"
#include "app/overlay/CNoticeLine.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/framecount.h"
#include "app/overlay/helppanel.h"
#include "app/platform/CRenderScale.h"
#include "app/platform/screenshot.h"
#include "app/project_main.h"
#include "app/shell/CScaledFrame.h"
#include "scene/CShadow.h"

// The pace the render scale aims at is the steps'.
static_assert(RenderScale::kFramesPerSecondAimed == kStepsPerSecond,
              "the render scale aims at the animation's steps");

GLdouble projectionFieldOfView() {
  return std::min(vangle, kMaxProjectionFieldOfView);
}

void beginFrame() {
  ScaledFrame::shared().clear();

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(projectionFieldOfView(), windowAspect, dnear, dfar);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(xeye, yeye, zeye, xref, yref, zref, Vx, Vy, Vz);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void display() {
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  countFrame();
  beginFrame();
  myWorld.drawObject(textures);
  Shadow::draw(myWorld, textures);
  ScaledFrame::shared().stretch();
  if (helpShown()) {
    drawHelpPanel(controls());
  }
  // From the window's bottom edge up: the status line, the demo's line, the newest notice.
  int bottom = 0;
  if (StatusLine::shown()) {
    StatusLine::draw();
    bottom += StatusLine::veilHeight();
  }
  if (DemoLine::shown()) {
    DemoLine::draw(bottom);
    bottom += DemoLine::height();
  }
  NoticeLine::draw(bottom);
  saveRequestedScreenshot();
  saveRequestedFrameFile();

  glFlush();
  glutSwapBuffers();
  RenderScale& scale = RenderScale::shared();
  if (scale.automatic()) {
    // The swap has waited for the rasteriser: this is the frame's whole time.
    scale.frameDrawn(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
}
