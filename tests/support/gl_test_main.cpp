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

#ifdef HOVERDRIFT_LEAK_CHECK
// Read by AddressSanitizer beneath the options ASAN_OPTIONS gives, which win. The sanitizer runtime
// of GCC 12 (libasan8) on Debian 12's glibc 2.36 can keep a bogus record of a dynamic TLS block,
// one handed out through __tls_get_addr to a library loaded with dlopen such as Mesa's driver
// (LSAN_OPTIONS=verbosity=1 shows it as "DTLS 10 at 0x000000000d91-0x001800001e93"), and
// LeakSanitizer's tracer then dies reading it at the check ("Tracer caught signal 11"): a test
// program whose cases all passed fails, and one program can hit it at every run. Without the
// interceptor no dynamic TLS block is scanned: a pointer kept only in such a block would read as
// a leak, and those of the driver are suppressed above.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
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
