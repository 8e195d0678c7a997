// main() for test programs that need a real GL context: opens the test window, then runs the tests.
#include <gtest/gtest.h>

#include "support/LeakCheck.h"

#ifdef HOVERDRIFT_LEAK_CHECK
// Read by LeakSanitizer. Mesa's software driver (22.3) loses buffers of its own that no allocation
// of ours reaches: vertex buffers its immediate mode fills while GL_FEEDBACK is on (the model,
// scene and draw-cache tests feed back tens of thousands of primitives), and one drawable's pixel
// buffers at each GLUT shutdown (the main-loop tests leave glutMainLoop once per test). Only stacks
// that run through the driver are matched; a leak of ours, such as a part never deleted, is still
// reported. And libdbus (1.14), which SDL2 connects to the session bus with when the pads' tests
// start its joystick subsystem: with no session bus and an X display set, libdbus's failed try to
// start one through dbus-launch loses the 1 KB buffer it read the answer into (tests/lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libdbus-1.so\n";
}
#endif

namespace testgl {
void createWindow(int* argc, char** argv);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testgl::createWindow(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // While Mesa's driver is still loaded (LeakCheck.h).
  testgl::checkLeaksNow();
  return result;
}
