#include "ControlRows.h"

#include <GL/freeglut.h>
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "app/flight/camera.h"
#include "app/flight/padpolling.h"
#include "app/flight/pause.h"
#include "app/input/dispatch.h"
#include "app/input/input.h"
#include "app/input/menu.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "support/AppFixture.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"
#include "support/LeakCheck.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace controlstest {

// Flying at (0, 4, 0), nose along +z, the eye behind and above it and the camera on it.
void flying() {
  apptest::resetApp();
  apptest::flyAtWithCameraOn({0, 4, 0});
}
// Flying, and paused (Space): the keys that fly do nothing, the camera's keys still act.
void flyingPaused() {
  flying();
  setPaused(true);
}

RowKind kindOf(const Control& row) {
  if (row.pad) {
    return RowKind::kPad;
  }
  for (const ControlInput& input : row.inputs) {
    if (input.device == InputDevice::kMouseButton || input.device == InputDevice::kDrag ||
        input.device == InputDevice::kMenuEntry) {
      return RowKind::kMouse;
    }
  }
  return RowKind::kKeyboard;
}

std::vector<int> rowsOf(RowKind kind) {
  std::vector<int> rows;
  for (int i = 0; i < static_cast<int>(programControls().size()); i++) {
    if (kindOf(programControls()[i]) == kind) {
      rows.push_back(i);
    }
  }
  return rows;
}

std::string rowName(const ::testing::TestParamInfo<int>& info) {
  std::string name;
  for (const char* p = programControls()[info.param].input; *p != '\0'; p++) {
    name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
  }
  return std::to_string(info.param) + "_" + name;
}

::testing::AssertionResult everyCaseIsARow(RowKind kind, const std::vector<ControlCase>& cases) {
  std::string rows;
  for (int i : rowsOf(kind)) {
    rows += std::string(rows.empty() ? "" : ", ") + "\"" + programControls()[i].input + "\"";
  }
  std::string missing;
  for (const ControlCase& c : cases) {
    bool found = false;
    for (int i : rowsOf(kind)) {
      found = found || std::string(programControls()[i].input) == c.input;
    }
    if (!found) {
      missing += std::string(missing.empty() ? "" : ", ") + "\"" + c.input + "\"";
    }
  }
  if (!missing.empty()) {
    return ::testing::AssertionFailure() << "the table has no control of this kind " << missing
                                         << "; its controls of this kind are " << rows;
  }
  return ::testing::AssertionSuccess() << "every case is a row of " << rows;
}

void AppControls::setUpSuite(const std::string& name) {
  ASSERT_EQ(xprog::currentInputWindow(&gDisplay, &gWindow), "");
  glutKeyboardFunc(countedKeyboard);
  glutSpecialFunc(countedSpecial);
  glutSpecialUpFunc(specialKeyReleased);
  glutMouseFunc(countedMouse);
  glutMotionFunc(countedMotion);
  glutDisplayFunc(countedDisplay);
  glutReshapeFunc(reshape);
  menu();
  glutAttachMenu(GLUT_RIGHT_BUTTON);
  // The pads as the program reads them, and the test's own hold on SDL's joysticks for its
  // virtual ones.
  startGamepads(Gamepads::kDefaultDeadZone);
  ASSERT_TRUE(gamepads().started()) << "the pads did not start: " << SDL_GetError();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  listenToPads();
  onPadButton(countedPadButton);
  // Screenshots go to the working folder: a folder of this test's own. The frames are drawn
  // without textures (none is loaded), which makes no difference to what is checked.
  // The child that a quitting case runs in takes the parent's folder as it is.
  const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
  const std::string folder = child ? testgl::outputDir() + "/" + name : runprog::freshFolder(name);
  ASSERT_EQ(chdir(folder.c_str()), 0) << folder;
}

void AppControls::SetUp() {
  testgl::resetState();
  apptest::resetApp();
  int x, y;
  xprog::placeAwayFromOthers(gDisplay, testgl::kWindowSize, &x, &y);
  glutPositionWindow(x, y);
  glutReshapeWindow(testgl::kWindowSize, testgl::kWindowSize);
  ASSERT_TRUE(pumpUntil([&] {
    return glutGet(GLUT_WINDOW_X) == x && glutGet(GLUT_WINDOW_Y) == y &&
           glutGet(GLUT_WINDOW_WIDTH) == testgl::kWindowSize;
  })) << "the window did not move to "
      << x << ", " << y << " at " << testgl::kWindowSize << " pixels wide: it is at "
      << glutGet(GLUT_WINDOW_X) << ", " << glutGet(GLUT_WINDOW_Y) << ", "
      << glutGet(GLUT_WINDOW_WIDTH) << " wide";
  xprog::takeFocus(gDisplay, gWindow);
}

void AppControls::TearDown() {
  apptest::switchOffToggles();
  if (isFullScreen()) {
    toggleFullScreen();
  }
  if (myWorld.lightsOn != 0) {
    mainMenu(kMenuLights);
  }
  apptest::resetApp();
}

void runRow(int index, const std::vector<ControlCase>& cases) {
  const Control& row = programControls()[index];
  const ControlCase* c = nullptr;
  for (const ControlCase& candidate : cases) {
    if (c == nullptr && std::string(candidate.input) == row.input) {
      c = &candidate;
    }
  }
  ASSERT_NE(c, nullptr) << "no case for the control \"" << row.input << "\" (\"" << row.effect
                        << "\"): add one to the cases of its test";
  ASSERT_STREQ(row.effect, c->effect)
      << "the table says \"" << row.input << "\" does \"" << row.effect << "\"";
  for (const Press& p : c->presses) {
    SCOPED_TRACE(p.what);
    if (p.prepare) {
      p.prepare();
    }
    const Snapshot before = snapshot();
    const Snapshot after = give(p.input);
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    EXPECT_EQ(changes(before, after), p.changed);
    for (const Check& check : p.checks) {
      check(before, after);
    }
  }
  if (c->quits) {
    // The program ends in a child that runs this test again from the start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          // The leak check gl_test_main makes at its end, made before the program ends.
          testgl::checkLeaksNow();
          give(c->quitInput);
          // Not reached when the input quits.
          std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace controlstest
