// The fixture of the tests that run the program's own code in the test window: init() once for
// the suite (the program's GL settings and its textures, from texture/ in the build folder where
// ctest runs the tests), each test started from the program as Reset leaves it, and after it what
// a test may have switched on and the program starts without switched off again, then Reset.
// Fixtures of their own (those that drive the window with X input) switch the same things off
// with switchOffToggles().
#ifndef HOVERDRIFT_TESTS_SUPPORT_APPFIXTURE_H
#define HOVERDRIFT_TESTS_SUPPORT_APPFIXTURE_H

#include <gtest/gtest.h>

#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/sound.h"
#include "app/project_main.h"
#include "scene/CShadow.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"

namespace apptest {

// The help panel, the status line, the mute and the shadow off, as the program starts, each
// through its own toggle and only where it is on. Reset (resetApp) leaves them as they are.
inline void switchOffToggles() {
  if (helpShown()) {
    toggleHelp();
  }
  if (StatusLine::shown()) {
    StatusLine::toggle();
  }
  if (soundMuted()) {
    toggleMute();
  }
  if (Shadow::shown()) {
    Shadow::toggle();
  }
}

class AppFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testgl::resetState();
    init();
  }
  void SetUp() override {
    testgl::resetState();
    resetApp();
  }
  void TearDown() override {
    switchOffToggles();
    resetApp();
  }
};

}  // namespace apptest

#endif  // HOVERDRIFT_TESTS_SUPPORT_APPFIXTURE_H
