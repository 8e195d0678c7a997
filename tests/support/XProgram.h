// Driving the built program from outside, as a user does: an X server of the test's own, the
// program started as a child process in a given folder, its window found by title, freeglut's
// pop-up menu found among the top-level windows, real input through XTEST, and screenshots of
// windows read back from the X server.
//
// Every wait here has a limit, so that a hang fails a test instead of blocking it.
#ifndef HOVERDRIFT_TESTS_SUPPORT_XPROGRAM_H
#define HOVERDRIFT_TESTS_SUPPORT_XPROGRAM_H

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/GlTestWindow.h"

namespace xprog {

using Clock = std::chrono::steady_clock;

// Polls `done` every `pause` until it answers true (then true) or `limit` has passed (then false).
bool waitFor(const std::function<bool()>& done, Clock::duration limit,
             Clock::duration pause = std::chrono::milliseconds(50));
// The same for a predicate that says what it saw: its answer once it holds, or after `limit` its
// last failure, with how long it was waited for.
testing::AssertionResult waitUntil(const std::function<testing::AssertionResult()>& done,
                                   Clock::duration limit,
                                   Clock::duration pause = std::chrono::milliseconds(50));

// A process the test started, ended by its id if the test leaves before it exits.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { kill(); }

  // Starts args[0] in `dir` (or here, if empty) with `env`. closeFd, if not -1, is closed in the
  // child; stderrPath and stdoutPath, if not empty, receive the child's standard error and
  // output. Answers false, and says why on standard error, if an output file cannot be opened
  // or fork fails.
  bool start(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& dir, int closeFd = -1, const std::string& stderrPath = "",
             const std::string& stdoutPath = "");

  // True once the process has ended; its wait status is then in status().
  bool exited();
  int status() const { return status_; }
  pid_t pid() const { return pid_; }

  // Processor time (user and system, all threads) the running process has used, in clock ticks
  // of sysconf(_SC_CLK_TCK); -1 once it has ended.
  long cpuTicks() const;

  // SIGTERM, then SIGKILL if it has not ended within five seconds. When the running test has
  // failed by then (it gave up waiting for the process, say), the process's state is saved
  // first (ProcessState). A process that ends by a signal with a core has the core's backtraces
  // saved when exited() sees it end.
  void kill();

  // Whether the state is saved as kill() and exited() say: on by default, off for the X server
  // and the window manager a test runs the program on.
  void setSaveState(bool save) { saveState_ = save; }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool saveState_ = true;
  std::string program_;  // args[0]
  std::string dir_;
};

// "exited with status N", "killed by signal N".
std::string describe(int status);

// This process's environment with each NAME=value of `set` put in place of NAME's own value.
std::vector<std::string> environmentWith(const std::vector<std::string>& set);

// The size of PrivateX's one screen, in pixels.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

// An Xvfb of the test's own with one kScreenWidth x kScreenHeight x 24 screen (or one of the size
// given) and no window manager, so that no other test's window can cover the program's or take
// the pointer; Xvfb picks a free display number itself.
class PrivateX {
 public:
  PrivateX() = default;
  PrivateX(const PrivateX&) = delete;
  PrivateX& operator=(const PrivateX&) = delete;
  ~PrivateX();

  // Answers an empty string, or what went wrong.
  std::string start(int width = kScreenWidth, int height = kScreenHeight);

  Display* display() const { return display_; }
  // The display name to hand to the program, ":N".
  const std::string& name() const { return name_; }

 private:
  Child server_;  // ended after the destructor has closed the connection
  std::string name_;
  Display* display_ = nullptr;
};

// A window manager on a PrivateX: Debian's openbox, with a home folder of the test's own so that
// no user's settings reach it.
class WindowManager {
 public:
  // True if openbox was found when the tests were configured.
  static bool available();

  // Starts it on `x` and waits until it names its check window on the root and manages windows.
  // Answers an empty string, or what went wrong.
  std::string start(const PrivateX& x, const std::string& home);
  // Ends it at once, as a crash would: the root keeps the check window's id, now stale.
  void kill();
  // Has the running manager start itself again (`openbox --restart`), which gives up every
  // window and manages it anew, and waits until it names a new check window. Answers an empty
  // string, or what went wrong.
  std::string restart(const PrivateX& x);

 private:
  std::vector<std::string> environment(const PrivateX& x) const;
  // Waits until the manager takes a window into a frame of its own. Answers an empty string, or
  // what went wrong.
  std::string waitUntilManaging(const PrivateX& x);

  Child process_;
  std::string home_;
};

// While it lives, X errors of `dpy`'s requests are ignored: a request about a window that another
// client may destroy at any moment (one XQueryTree has just listed, say) then fails instead of
// ending the test in Xlib's default handler. It syncs on starting and on ending, so that only
// the requests made in its scope are covered.
class XErrorsIgnored {
 public:
  explicit XErrorsIgnored(Display* dpy);
  ~XErrorsIgnored();
  XErrorsIgnored(const XErrorsIgnored&) = delete;
  XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

 private:
  Display* dpy_;
  int (*previous_)(Display*, XErrorEvent*);
};

// The top-level window with this title, or 0; under a window manager, the one inside its frame.
Window findWindowByTitle(Display* dpy, const char* title);

// The program's window as a user meets it: its title, by which it is found, its size and the
// place of its top-left corner on the screen when it opens, in pixels.
constexpr const char* kProgramTitle = "Hoverdrift: By Brenvik and Qualtro";
constexpr int kProgramWindowSize = 600;
constexpr int kProgramWindowPlace = 100;
// The right-button menu's entries, top to bottom: " Reset ", " Turn Lights On/Off", " Quit".
constexpr int kMenuEntryCount = 3;
constexpr int kResetEntry = 0, kLightsEntry = 1, kQuitEntry = 2;

// Waits until `program`, started on `dpy`'s server, has opened its window (found by its title)
// or has ended: its window, or 0 when it ended first or `limit` passed.
Window waitForProgramWindow(Display* dpy, Child& program, Clock::duration limit);

// The same, and then until the program has drawn into its window (a pixel that is not black).
// Answers an empty string, with the window in *w, or what went wrong.
std::string waitForDrawnWindow(Display* dpy, Child& program, Clock::duration limit, Window* w);

// Where a window stands on the screen and its size, in pixels; -1 and 0 for a window X does not
// know.
struct Geometry {
  int x = -1, y = -1, width = 0, height = 0;
  bool operator==(const Geometry& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

std::ostream& operator<<(std::ostream& out, const Geometry& g);

Geometry geometryOf(Display* dpy, Window w);

// The value of ASAN_OPTIONS for a program whose exit status a test looks at: the run's own
// options with LeakSanitizer's report at exit turned off, which would replace the status (the
// program's leaks are the leak run's business). Later options win, so this adds to whatever the
// run asks for.
std::string asanOptionsWithoutLeakCheck();

// A mapped override-redirect top-level window other than `except`, or 0: freeglut's pop-up menu
// is one.
Window findPopup(Display* dpy, Window except);

// The window's contents as the X server holds them, rows bottom first like testgl images.
testgl::Image screenshot(Display* dpy, Window w, int width, int height);

// Raises the window, gives it the input focus and puts the pointer at (wx, wy) inside it.
void focusAndPoint(Display* dpy, Window w, int wx, int wy);

// Whether the X server has the XTEST extension, which the tests' keys and buttons go through.
bool hasXTest(Display* dpy);

// The top-left corner, in screen pixels, of a test window of `size` x `size` at the bottom right of
// the screen, clear of the windows other test programs open at (100, 100).
void placeAwayFromOthers(Display* dpy, int size, int* x, int* y);

// The window's top-left corner on the screen.
void windowOrigin(Display* dpy, Window w, int* x, int* y);

// For a test that sends its own GLUT window real input through XTEST: the current GLUT window
// and its X connection. Answers an empty string, or what is missing (a current window, or the
// XTEST extension).
std::string currentInputWindow(Display** dpy, Window* w);

// Gives the test's own GLUT window the input focus and the pointer, in its middle, and lets
// freeglut take the events that brings.
void takeFocus(Display* dpy, Window w);

// Moves the current GLUT window (`w` to X) to where placeAwayFromOthers puts a test window of
// testgl::kWindowSize, and runs GLUT's loop until X has it there; a failure saying where it is if
// it is not there within `limit`.
testing::AssertionResult moveAwayFromOthers(Display* dpy, Window w,
                                            std::chrono::milliseconds limit);

// Presses and releases `key` while the modifier keys `mods` are held.
void pressKey(Display* dpy, KeySym key, const std::vector<KeySym>& mods = {});

// Chooses entry `index` of the `entries` of the right-button pop-up menu (all entries share the
// menu's height evenly) as a user does with clicks: a click at (wx, wy) of `w` opens the menu,
// the pointer moves onto the entry, the menu highlights it, a click chooses it and the menu
// closes. Answers an empty string, or what went wrong. `pump`, if given, runs before every look
// at the menu: a test that owns the window lets freeglut handle its events there, with `dpy`
// its own connection.
std::string chooseMenuEntry(Display* dpy, Window w, int wx, int wy, int index, int entries,
                            Clock::duration limit, const std::function<void()>& pump = {});

// True if any pixel of the image is not black.
bool lit(const testgl::Image& image);

// How far down the program's ground starts, in rows from the top, at the window's left and right
// edges, where neither the helicopter nor a tree stands: the first grass-green row of a few
// columns, averaged. The camera's height and field of view move it: a take-off's climb makes it
// sink by about 90 rows.
double horizonRow(const testgl::Image& image);

// Waits until a take-off's climb is over: the horizon of `frame()` has sunk more than 60 rows
// below `before` and then stood still for 1.5 s (during the climb it moves by about a row every
// step or two, so far more often). Stops early once `ended()` answers true. False if neither came
// within `limit`.
bool waitForTheClimbToEnd(const std::function<testgl::Image()>& frame, double before,
                          const std::function<bool()>& ended, Clock::duration limit);

}  // namespace xprog

#endif  // HOVERDRIFT_TESTS_SUPPORT_XPROGRAM_H
