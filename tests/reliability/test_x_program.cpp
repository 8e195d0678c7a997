// What the tests that drive the built program over X rest on: a request about a window another
// client has destroyed fails quietly under xprog::XErrorsIgnored, instead of Xlib's default
// handler ending the test program (the windows a search lists can go at any moment: a program
// that has just ended, a frame its window manager takes down).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "support/XProgram.h"

namespace {

TEST(XErrorsIgnored, ARequestAboutAWindowAnotherClientDestroyedFailsQuietly) {
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  Display* other = XOpenDisplay(x.name().c_str());
  ASSERT_NE(other, nullptr);
  const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XSync(other, False);
  XDestroyWindow(other, gone);
  XSync(other, False);

  Display* dpy = x.display();
  {
    const xprog::XErrorsIgnored ignored(dpy);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    EXPECT_EQ(XQueryTree(dpy, gone, &root, &parent, &children, &count), 0);
    XWindowAttributes a;
    EXPECT_EQ(XGetWindowAttributes(dpy, gone, &a), 0);
  }
  // Still here, and the connection still works.
  EXPECT_EQ(xprog::findWindowByTitle(dpy, "no such window"), 0u);
  XCloseDisplay(other);
}

}  // namespace
