// The faults of the libraries below the program that the tests work around, each shown here the
// way it was found, so that the workaround is seen to be needed and to hold:
//
// - freeglut 3.4 loses the data of an XI2 event for a window it does not know (gl_test_main's
//   LeakSanitizer suppressions say how). A window of freeglut's own connection that freeglut
//   never made, with XI2 crossings selected, is mapped under the pointer and unmapped again: each
//   time freeglut reads an XI_Enter and an XI_Leave for it. In the sanitizer round the test
//   program's leak check at its end (gl_test_main) then finds the lost events unless they are
//   suppressed; the program must end well.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <chrono>

#include "support/GlTestWindow.h"

namespace {

constexpr int kCrossings = 4;
constexpr auto kLimit = std::chrono::seconds(20);

TEST(LibraryFaults, FreeglutReadsXi2CrossingsOfAWindowItDoesNotKnow) {
  Display* dpy = glXGetCurrentDisplay();
  ASSERT_NE(dpy, nullptr);
  int opcode = 0, event = 0, error = 0;
  ASSERT_TRUE(XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error));
  // A window under the pointer, wherever it is: mapping it sends an XI_Enter, unmapping an
  // XI_Leave, without moving the pointer other tests may use.
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int state = 0;
  ASSERT_TRUE(
      XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rootX, &rootY, &x, &y, &state));
  XSetWindowAttributes attributes = {};
  attributes.override_redirect = True;  // placed exactly there, whatever manages the screen
  const Window unknown =
      XCreateWindow(dpy, DefaultRootWindow(dpy), rootX, rootY, 1, 1, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect, &attributes);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_Enter);
  XISetMask(bits, XI_Leave);
  XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(dpy, unknown, &mask, 1);
  for (int i = 0; i < kCrossings; i++) {
    XMapRaised(dpy, unknown);
    XSync(dpy, False);
    XUnmapWindow(dpy, unknown);
    XSync(dpy, False);
  }
  // freeglut reads them all in its loop; none reaches a callback, as no window of its own is
  // crossed.
  EXPECT_TRUE(testgl::pumpUntil(
      [&] {
        XSync(dpy, False);
        return XPending(dpy) == 0;
      },
      std::chrono::duration_cast<std::chrono::milliseconds>(kLimit)))
      << XPending(dpy) << " events still wait to be read";
  XDestroyWindow(dpy, unknown);
  XSync(dpy, False);
}

}  // namespace
