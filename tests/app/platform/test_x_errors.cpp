// The program's X error handler on an X server of the test's own: errors about windows of other
// programs that have gone pass (the stale window-manager check window without a word), and
// every other error ends the process as Xlib's own handler does, with its message and status 1.
// Each case runs in a child process, on an X server and connections of its own.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/platform/xerrors.h"
#include "support/XProgram.h"

namespace {

// The status a case's child ends with when the program went on past the error.
constexpr int kWentOnStatus = 7;
// The status when a case that must say nothing said something.
constexpr int kSaidSomethingStatus = 8;
// Xlib's handler ends the process with this status.
constexpr int kXlibFatalStatus = 1;

// The connections of one case: the program's, with the handler installed as main() installs it,
// and another program's.
struct Connections {
  Display* program;
  Display* other;
};

// A window made and destroyed on `dpy`: its id names nothing any more.
Window goneWindow(Display* dpy) {
  const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(dpy, w);
  XSync(dpy, False);
  return w;
}

// Names a window of `other` that has gone as the root's check window, as a window manager that
// crashed leaves it.
void leaveStaleCheck(Display* other, Window gone) {
  XChangeProperty(other, DefaultRootWindow(other),
                  XInternAtom(other, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&gone), 1);
  XSync(other, False);
}

struct ErrorCase {
  const char* name;
  // Makes the error on the program's connection; `before` runs first, before the handler.
  std::function<void(Display* other)> before;
  std::function<void(const Connections&)> error;
  int status;           // kWentOnStatus or kXlibFatalStatus
  const char* message;  // what standard error must match
  bool silent = false;  // nothing at all said about the error
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// The check window left by hand before the program starts, for the case that reads it.
Window gStaleCheck = 0;

class XErrorsDeathTest : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override { ASSERT_EQ(x_.start(), ""); }
  xprog::PrivateX x_;
};

// The child's whole run: the handler installed as main() installs it, then the case's error.
void runCase(const ErrorCase& c, const std::string& name) {
  Display* other = XOpenDisplay(name.c_str());
  if (other == nullptr) {
    std::exit(100);
  }
  if (c.before) {
    c.before(other);
  }
  std::vector<std::string> words = {"hoverdrift", "-display", name};
  std::vector<char*> argv;
  for (std::string& w : words) {
    argv.push_back(w.data());
  }
  argv.push_back(nullptr);
  // Where nothing must be said, standard error goes to a file meanwhile, to tell silence apart
  // from the X server's own start-up lines on the same standard error.
  std::fflush(stderr);
  const int realStderr = dup(2);
  std::FILE* said = std::tmpfile();
  if (c.silent) {
    dup2(fileno(said), 2);
  }
  installXErrorHandler(static_cast<int>(words.size()), argv.data());
  Display* program = XOpenDisplay(name.c_str());
  if (program == nullptr) {
    std::exit(101);
  }
  c.error({program, other});
  XSync(program, False);
  std::fflush(stderr);
  dup2(realStderr, 2);
  std::rewind(said);
  std::string text;
  for (int ch = std::fgetc(said); ch != EOF; ch = std::fgetc(said)) {
    text.push_back(static_cast<char>(ch));
  }
  std::fputs(text.c_str(), stderr);
  std::exit(c.silent && !text.empty() ? kSaidSomethingStatus : kWentOnStatus);
}

TEST_P(XErrorsDeathTest, OnlyErrorsAboutOtherProgramsWindowsPass) {
  // Re-run the program for the child rather than fork it: a forked copy of the test's GL window
  // cannot end cleanly. The child starts an X server of its own in SetUp.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child ends through exit(), where LeakSanitizer would report what the test's GL window
  // and its connections hold and change the status these cases are about.
  const std::string options = xprog::asanOptionsWithoutLeakCheck();
  setenv("ASAN_OPTIONS", options.c_str(), 1);
  EXPECT_EXIT(runCase(GetParam(), x_.name()), testing::ExitedWithCode(GetParam().status),
              GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, XErrorsDeathTest,
    ::testing::Values(
        // Another program's window that has gone: the error passes, and is told.
        ErrorCase{"other_programs_gone_window", nullptr,
                  [](const Connections& d) { XMapWindow(d.program, goneWindow(d.other)); },
                  kWentOnStatus,
                  "hoverdrift: X error BadWindow .* about window 0x[0-9a-f]+ of another "
                  "program: ignored\\."},
        ErrorCase{"other_programs_gone_window_read", nullptr,
                  [](const Connections& d) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(d.program, goneWindow(d.other), &a) != 0) {
                      std::exit(102);  // a window that has gone has no attributes
                    }
                  },
                  kWentOnStatus, "of another program: ignored\\."},
        // The stale check window: its errors pass without a word, and it is off the root.
        ErrorCase{"stale_check_window",
                  [](Display* other) {
                    gStaleCheck = goneWindow(other);
                    leaveStaleCheck(other, gStaleCheck);
                  },
                  [](const Connections& d) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(d.program, gStaleCheck, &a) != 0 ||
                        windowManagerCheck(d.program) != 0) {
                      std::exit(103);
                    }
                  },
                  kWentOnStatus, "", true},
        // The program's own window that has gone: as fatal as ever.
        ErrorCase{"own_gone_window", nullptr,
                  [](const Connections& d) { XMapWindow(d.program, goneWindow(d.program)); },
                  kXlibFatalStatus, "X Error of failed request:  BadWindow"},
        ErrorCase{"no_window", nullptr, [](const Connections& d) { XMapWindow(d.program, 0); },
                  kXlibFatalStatus, "X Error of failed request:  BadWindow"},
        // Errors of other kinds, about other programs' resources too.
        ErrorCase{"bad_value", nullptr,
                  [](const Connections& d) {
                    XCreateSimpleWindow(d.program, DefaultRootWindow(d.program), 0, 0, 0, 0, 0, 0,
                                        0);
                  },
                  kXlibFatalStatus, "X Error of failed request:  BadValue"},
        ErrorCase{"other_programs_gone_pixmap", nullptr,
                  [](const Connections& d) {
                    const Pixmap p = XCreatePixmap(d.other, DefaultRootWindow(d.other), 1, 1, 24);
                    XFreePixmap(d.other, p);
                    XSync(d.other, False);
                    XFreePixmap(d.program, p);
                  },
                  kXlibFatalStatus, "X Error of failed request:  BadPixmap"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

}  // namespace
