// main() for test programs that need a real GL context: opens the test window, then runs the tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/LeakCheck.h"
#include "support/ProcessState.h"

#ifdef HOVERDRIFT_LEAK_CHECK
// Read by LeakSanitizer. Mesa's software driver (22.3) loses buffers of its own that no allocation
// of ours reaches: vertex buffers its immediate mode fills while GL_FEEDBACK is on (the model,
// scene and draw-cache tests feed back tens of thousands of primitives), and one drawable's pixel
// buffers at each GLUT shutdown (the main-loop tests leave glutMainLoop once per test). Only stacks
// that run through the driver are matched; a leak of ours, such as a part never deleted, is still
// reported.
//
// freeglut 3.4 loses the data of an XI2 event (an XI_Enter or XI_Leave of 188 bytes, which libXi
// allocates as Xlib reads the event) whose window it does not know: fgHandleExtensionEvents takes
// the data with XGetEventData and returns without XFreeEventData when fgWindowByHandle finds no
// window (its code jumps past the free). A test that closes its window and opens another, while
// other tests move the pointer across it, now and then reads such an event for the closed one. A
// window of freeglut's connection it does not know, with XI2 crossings selected, shows it every
// time (test_library_faults), the whole stack then running through XPending in
// fgPlatformProcessSingleEvent; with the fast unwinder the stack ends in libXi, which has no frame
// pointers, so the library's name is what can be matched.
//
// And libdbus (1.14), which SDL2 connects to the session bus with when the pads' tests start its
// joystick subsystem: with no session bus and an X display set, libdbus's failed try to start one
// through dbus-launch loses the 1 KB buffer it read the answer into (tests/program/lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libXi.so.6\n"
         "leak:libdbus-1.so\n";
}
#endif

namespace testgl {
void createWindow(int* argc, char** argv);
}

int main(int argc, char** argv) {
  // A crash that comes once in many runs (a heap found corrupted, say) leaves its backtraces.
  procstate::saveOwnCrashes(std::filesystem::path(argv[0]).filename().string());
  ::testing::InitGoogleTest(&argc, argv);
  testgl::createWindow(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // While Mesa's driver is still loaded (LeakCheck.h).
  testgl::checkLeaksNow();
  return result;
}
