// GoogleTest before Xlib (which the header includes): Xlib's macros None and Bool are names in
// GoogleTest's templates.
#include <gtest/gtest.h>

#include "support/XProgram.h"

#include "app/platform/xerrors.h"
#include "support/RunProgram.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/ProcessState.h"

extern char** environ;

namespace xprog {

namespace {

constexpr auto kServerStartLimit = std::chrono::seconds(20);

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a limit of 0. A
// condition that is slow itself can overrun the limit, as the time is looked at only between
// calls.
bool waitFor(const std::function<bool()>& done, Clock::duration limit, Clock::duration pause) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(pause);
  }
  return true;
}

testing::AssertionResult waitUntil(const std::function<testing::AssertionResult()>& done,
                                   Clock::duration limit, Clock::duration pause) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    testing::AssertionResult seen = done();
    if (seen) {
      return seen;
    }
    if (Clock::now() > deadline) {
      return testing::AssertionFailure()
             << "still, after "
             << std::chrono::duration_cast<std::chrono::milliseconds>(limit).count()
             << " ms: " << seen.message();
    }
    std::this_thread::sleep_for(pause);
  }
}

bool Child::start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& dir, int closeFd, const std::string& stderrPath,
                  const std::string& stdoutPath) {
  std::vector<char*> argv = runprog::execArray(args), envp = runprog::execArray(env);
  int errFd = -1;
  int outFd = -1;
  auto closeFiles = [&] {
    if (errFd >= 0) {
      close(errFd);
    }
    if (outFd >= 0) {
      close(outFd);
    }
  };
  if (!stderrPath.empty()) {
    errFd = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (!stdoutPath.empty()) {
    outFd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if ((!stderrPath.empty() && errFd < 0) || (!stdoutPath.empty() && outFd < 0)) {
    // Said here, as the test that asserts the answer has no more to say than "false".
    std::fprintf(stderr, "cannot open %s for the output of %s: %s\n",
                 (errFd < 0 && !stderrPath.empty() ? stderrPath : stdoutPath).c_str(),
                 args.empty() ? "" : args[0].c_str(), std::strerror(errno));
    closeFiles();
    return false;
  }
  program_ = args.empty() ? "" : args[0];
  dir_ = dir;
  pid_ = fork();
  if (pid_ < 0) {
    std::fprintf(stderr, "cannot fork to start %s: %s\n", program_.c_str(), std::strerror(errno));
    closeFiles();
    return false;
  }
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec. The child ends with the test, even
    // when the test is ended without a chance to clean up.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (saveState_) {
      procstate::allowTracing();
      procstate::allowCore();
    }
    if (closeFd >= 0) {
      close(closeFd);
    }
    if (errFd >= 0 && dup2(errFd, STDERR_FILENO) < 0) {
      _exit(125);
    }
    if (outFd >= 0 && dup2(outFd, STDOUT_FILENO) < 0) {
      _exit(125);
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  closeFiles();
  return true;
}

bool Child::exited() {
  // No child counts as exited, so loops that wait for the end finish at once, also when the child
  // was reaped before.
  if (pid_ <= 0) {
    return true;
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = status;
    const pid_t ended = pid_;
    // Once reaped, the process number may be given to another process; clearing it keeps kill()
    // from signalling a stranger. status_ is set first and stays readable afterwards.
    pid_ = -1;
    if (saveState_) {
      procstate::saveCrashed(ended, status, program_, dir_);
    }
    return true;
  }
  return false;
}

// -1 when there is no child to measure.
long Child::cpuTicks() const {
  if (pid_ <= 0) {
    return -1;
  }
  return procstate::processorTicks("/proc/" + std::to_string(pid_) + "/stat");
}

void Child::kill() {
  // The state is saved before any signal is sent, while the process still runs. exited() may reap
  // the child here and clear pid_, which is why pid_ is tested again below.
  if (pid_ > 0 && saveState_ && procstate::testHasFailed() && !exited()) {
    procstate::saveRunning(pid_, program_);
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // After five seconds of SIGTERM being ignored comes SIGKILL, which cannot be, so the blocking
    // waitpid that follows is expected to return.
    if (!waitFor([this] { return exited(); }, std::chrono::seconds(5))) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      pid_ = -1;
    }
  }
}

std::string describe(int status) {
  if (WIFEXITED(status)) {
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return "killed by signal " + std::to_string(WTERMSIG(status));
  }
  return "ended oddly";
}

// The test program's own environment with the entries of `set` put in place of those of the same
// name. Names are compared up to the '=', so "DISPLAY=:5" replaces "DISPLAY=:0" but leaves
// "DISPLAY_X=1" alone.
std::vector<std::string> environmentWith(const std::vector<std::string>& set) {
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; e++) {
    bool replaced = false;
    for (const std::string& s : set) {
      replaced = replaced || nameOf(*e) == nameOf(s);
    }
    if (!replaced) {
      env.emplace_back(*e);
    }
  }
  env.insert(env.end(), set.begin(), set.end());
  return env;
}

// The connection is closed in the destructor's body, before the members are destroyed.
PrivateX::~PrivateX() {
  if (display_ != nullptr) {
    XCloseDisplay(display_);
  }
}

std::string PrivateX::start(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    return "no pipe";
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::vector<std::string> args = {HOVERDRIFT_XVFB, "-displayfd", std::to_string(fds[1]),
                                         "-screen",       "0",          screen,
                                         "-nolisten",     "tcp"};
  server_.setSaveState(false);
  if (!server_.start(args, environmentWith({}), "", fds[0])) {
    close(fds[0]);
    close(fds[1]);
    return "cannot start Xvfb";
  }
  close(fds[1]);
  std::string number;
  const auto deadline = Clock::now() + kServerStartLimit;
  while (number.empty() || number.back() != '\n') {
    pollfd p{fds[0], POLLIN, 0};
    if (Clock::now() > deadline || poll(&p, 1, 100) < 0) {
      close(fds[0]);
      return "Xvfb did not tell its display number in time";
    }
    if (p.revents & (POLLIN | POLLHUP)) {
      char c;
      if (read(fds[0], &c, 1) != 1) {
        close(fds[0]);
        return "Xvfb ended before it told its display number";
      }
      number.push_back(c);
    }
  }
  close(fds[0]);
  name_ = ":" + number.substr(0, number.size() - 1);
  display_ = XOpenDisplay(name_.c_str());
  return display_ != nullptr ? "" : "cannot open " + name_;
}

bool WindowManager::available() {
  return std::strlen(HOVERDRIFT_OPENBOX) > 0;
}

std::string WindowManager::start(const PrivateX& x, const std::string& folder) {
  if (!available()) {
    return "openbox was not found when the tests were configured";
  }
  mkdir(folder.c_str(), 0755);
  home_ = std::filesystem::absolute(folder).string();
  process_.setSaveState(false);
  if (!process_.start({HOVERDRIFT_OPENBOX, "--sm-disable"}, environment(x), home_, -1,
                      home_ + "/openbox.stderr.txt")) {
    return "cannot start openbox";
  }
  Display* dpy = x.display();
  const bool running = waitFor(
      [&] {
        // A manager ended before this one may have left its check window's id on the root.
        const XErrorsIgnored ignored(dpy);
        const Window check = windowManagerCheck(dpy);
        XWindowAttributes a;
        return (check != 0 && XGetWindowAttributes(dpy, check, &a) != 0) || process_.exited();
      },
      kServerStartLimit);
  if (!running || process_.exited()) {
    return "openbox did not name its check window: " + describe(process_.status());
  }
  return waitUntilManaging(x);
}

std::string WindowManager::waitUntilManaging(const PrivateX& x) {
  // openbox names its check window before it has finished starting, and a window mapped in
  // between is now and then never managed: its map request is taken from the server and dropped,
  // and the window stays unmapped for good (seen once in a few dozen starts). So a window of the
  // test's own is mapped until openbox takes it into a frame, asking again if it does not; then
  // openbox manages what the test maps next.
  Display* dpy = x.display();
  const Window root = DefaultRootWindow(dpy);
  const Window probe = XCreateSimpleWindow(dpy, root, 0, 0, 10, 10, 0, 0, 0);
  bool managed = false;
  for (int ask = 0; ask < 20 && !managed && !process_.exited(); ask++) {
    XMapWindow(dpy, probe);
    XSync(dpy, False);
    managed = waitFor(
        [&] {
          Window r = 0, parent = 0, *children = nullptr;
          unsigned int count = 0;
          if (XQueryTree(dpy, probe, &r, &parent, &children, &count) != 0 && children != nullptr) {
            XFree(children);
          }
          XWindowAttributes a;
          return parent != root && XGetWindowAttributes(dpy, probe, &a) != 0 &&
                 a.map_state == IsViewable;
        },
        std::chrono::seconds(1));
  }
  XDestroyWindow(dpy, probe);
  XSync(dpy, False);
  return managed ? "" : "openbox did not manage a window: " + describe(process_.status());
}

// Ends the manager at once with SIGKILL, giving it no chance to tidy up, and waits through
// exited() so that it is reaped.
void WindowManager::kill() {
  if (process_.pid() > 0) {
    ::kill(process_.pid(), SIGKILL);
    waitFor([this] { return process_.exited(); }, kServerStartLimit);
  }
}

std::vector<std::string> WindowManager::environment(const PrivateX& x) const {
  return environmentWith(
      {"DISPLAY=" + x.name(), "HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/.config"});
}

std::string WindowManager::restart(const PrivateX& x) {
  Display* dpy = x.display();
  // openbox starts again in the same process, on a new connection that may well get the same
  // ids: its check window is told from the old one by a mark the old one bears.
  const Atom mark = XInternAtom(dpy, "HOVERDRIFT_TEST_OLD_MANAGER", False);
  const unsigned char one = 1;
  {
    const XErrorsIgnored ignored(dpy);
    XChangeProperty(dpy, windowManagerCheck(dpy), mark, XA_CARDINAL, 8, PropModeReplace, &one, 1);
  }
  // The running openbox is asked through the X server; the asking process ends at once.
  Child ask;
  ask.setSaveState(false);
  if (!ask.start({HOVERDRIFT_OPENBOX, "--restart"}, environment(x), home_, -1,
                 home_ + "/openbox-restart.stderr.txt") ||
      !waitFor([&] { return ask.exited(); }, kServerStartLimit)) {
    return "openbox --restart did not end";
  }
  const bool again = waitFor(
      [&] {
        const XErrorsIgnored ignored(dpy);
        const Window check = windowManagerCheck(dpy);
        XWindowAttributes a;
        if (check == 0 || XGetWindowAttributes(dpy, check, &a) == 0) {
          return process_.exited();
        }
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy, check, mark, 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data != nullptr) {
          XFree(data);
        }
        return type == 0 || process_.exited();
      },
      kServerStartLimit);
  if (!again || process_.exited()) {
    return "openbox did not start again: " +
           (process_.exited() ? describe(process_.status()) : std::string("it runs on"));
  }
  return waitUntilManaging(x);
}

namespace {

// The window with this title among `parent`'s children, or `depth` levels further down.
Window findTitleBelow(Display* dpy, Window parent, const char* title, int depth) {
  Window root, up, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(dpy, parent, &root, &up, &children, &count) == 0) {
    return 0;
  }
  // This whole level is searched before any child is entered, so a match higher up wins over a
  // deeper one in an earlier branch.
  for (unsigned int i = 0; i < count && found == 0; i++) {
    char* name = nullptr;
    if (XFetchName(dpy, children[i], &name) != 0 && name != nullptr) {
      if (std::strcmp(name, title) == 0) {
        found = children[i];
      }
      XFree(name);
    }
  }
  for (unsigned int i = 0; i < count && found == 0 && depth > 0; i++) {
    found = findTitleBelow(dpy, children[i], title, depth - 1);
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

}  // namespace

namespace {

int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

// Xlib reports errors late and has one handler for the whole process. Syncing first delivers
// errors of earlier requests to the handler they belong to, before it is replaced.
XErrorsIgnored::XErrorsIgnored(Display* dpy) : dpy_(dpy) {
  XSync(dpy_, False);
  previous_ = XSetErrorHandler(ignoreXError);
}

XErrorsIgnored::~XErrorsIgnored() {
  // Errors of requests made in this scope must arrive while they are still ignored; without the
  // sync they could reach the restored handler.
  XSync(dpy_, False);
  XSetErrorHandler(previous_);
}

Window findWindowByTitle(Display* dpy, const char* title) {
  // A window manager puts each top-level window inside a frame of its own, a level or two down.
  constexpr int kFrameDepth = 2;
  // A window listed on the way down may be gone before it is looked at (a program that has just
  // ended, a frame the manager takes down): such a window has no title.
  const XErrorsIgnored ignored(dpy);
  return findTitleBelow(dpy, DefaultRootWindow(dpy), title, kFrameDepth);
}

// Returns 0 when the time runs out or the program ends without a window; the caller can tell the
// two apart by program.exited().
Window waitForProgramWindow(Display* dpy, Child& program, Clock::duration limit) {
  Window w = 0;
  waitFor(
      [&] {
        w = findWindowByTitle(dpy, kProgramTitle);
        return w != 0 || program.exited();
      },
      limit);
  return w;
}

std::string waitForDrawnWindow(Display* dpy, Child& program, Clock::duration limit, Window* w) {
  *w = waitForProgramWindow(dpy, program, limit);
  if (*w == 0) {
    return "no window; the program " +
           (program.exited() ? describe(program.status()) : std::string("runs on"));
  }
  const bool drawn = waitFor(
      [&] {
        // The size is read afresh on each try, since the window may be resized while it is
        // starting.
        const Geometry g = geometryOf(dpy, *w);
        return lit(screenshot(dpy, *w, g.width, g.height));
      },
      limit);
  return drawn ? "" : "the window stayed black";
}

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << "x" << g.height << " at (" << g.x << ", " << g.y << ")";
}

Geometry geometryOf(Display* dpy, Window w) {
  Geometry g;
  XWindowAttributes a;
  if (XGetWindowAttributes(dpy, w, &a) == 0) {
    return g;
  }
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a manager's frame, so the
  // origin is translated to the root window.
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &g.x, &g.y, &child);
  g.width = a.width;
  g.height = a.height;
  return g;
}

// The setting is joined to the end of what is there: "a=1" becomes "a=1:detect_leaks=0", and an
// unset or empty variable gives "detect_leaks=0" alone.
std::string asanOptionsWithoutLeakCheck() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0";
}

Window findPopup(Display* dpy, Window except) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  // A window listed here may be gone before it is looked at, on a server other programs use too:
  // XGetWindowAttributes then fails with BadWindow, which Xlib's default handler would end the
  // test with. Such a window is no menu.
  const XErrorsIgnored ignored(dpy);
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; i++) {
      XWindowAttributes a;
      // Menus set override_redirect to keep the window manager from framing them. The loop does
      // not stop at a match: XQueryTree lists windows from bottom to top, so the topmost popup is
      // the one returned.
      if (children[i] != except && XGetWindowAttributes(dpy, children[i], &a) != 0 &&
          a.override_redirect && a.map_state == IsViewable) {
        found = children[i];
      }
    }
    if (children != nullptr) {
      XFree(children);
    }
  }
  return found;
}

testgl::Image screenshot(Display* dpy, Window w, int width, int height) {
  testgl::Image image;
  // A window that is not (or no longer) mapped has no contents: XGetImage fails with BadMatch,
  // and Xlib's default handler would end the test there. The window can be unmapped between the
  // look and the read, so the error is caught as well.
  XImage* x = nullptr;
  {
    const XErrorsIgnored ignored(dpy);
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, w, &a) == 0 || a.map_state != IsViewable) {
      // The empty image has no pixels, so lit() calls it black and the waiting goes on.
      return image;
    }
    x = XGetImage(dpy, w, 0, 0, width, height, AllPlanes, ZPixmap);
  }
  if (x == nullptr) {
    return image;
  }
  image.width = width;
  image.height = height;
  image.rgb.resize(static_cast<std::size_t>(3) * width * height);
  // Moves a colour's bits down to 0 and scales them to 0..255. For the mask 0xF800 the shift is 11
  // and the mask becomes 31, so a field of 31 gives 255 and one of 16 gives 131.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      shift++;
    }
    return static_cast<unsigned char>(((pixel >> shift) & mask) * 255 / (mask != 0 ? mask : 1));
  };
  for (int y = 0; y < height; y++) {
    for (int xx = 0; xx < width; xx++) {
      const unsigned long p = XGetPixel(x, xx, y);
      // X counts rows from the top, the image from the bottom as GL does: row y = 0 goes to the
      // last row.
      unsigned char* out = &image.rgb[3 * ((height - 1 - y) * width + xx)];
      out[0] = channel(p, x->red_mask);
      out[1] = channel(p, x->green_mask);
      out[2] = channel(p, x->blue_mask);
    }
  }
  XDestroyImage(x);
  return image;
}

// Coordinates are the window's own; XTEST moves the pointer on the screen, so they are translated
// first. The final sync makes sure the server has processed the requests before the caller goes
// on.
void focusAndPoint(Display* dpy, Window w, int wx, int wy) {
  XRaiseWindow(dpy, w);
  XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
  int rx, ry;
  Window child;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), wx, wy, &rx, &ry, &child);
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
  XSync(dpy, False);
}

bool hasXTest(Display* dpy) {
  int event, error, major, minor;
  return XTestQueryExtension(dpy, &event, &error, &major, &minor);
}

// The bottom right corner, less a margin: on a screen 1280 wide, a window of 500 goes to x = 770.
// A screen too small for that gives 0.
void placeAwayFromOthers(Display* dpy, int size, int* x, int* y) {
  constexpr int kFromTheEdge = 10;  // screen pixels
  *x = std::max(0, DisplayWidth(dpy, DefaultScreen(dpy)) - size - kFromTheEdge);
  *y = std::max(0, DisplayHeight(dpy, DefaultScreen(dpy)) - size - kFromTheEdge);
}

void windowOrigin(Display* dpy, Window w, int* x, int* y) {
  Window child;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, x, y, &child);
}

// Needs a current GLX context in this process; without one there is no display to return.
std::string currentInputWindow(Display** dpy, Window* w) {
  *dpy = glXGetCurrentDisplay();
  *w = glXGetCurrentDrawable();
  if (*dpy == nullptr) {
    return "no current GL window";
  }
  return hasXTest(*dpy) ? "" : "the X server has no XTEST extension";
}

void takeFocus(Display* dpy, Window w) {
  focusAndPoint(dpy, w, testgl::kWindowSize / 2, testgl::kWindowSize / 2);
  // Lets freeglut handle events that have already arrived from the focus and pointer change.
  glutMainLoopEvent();
}

testing::AssertionResult moveAwayFromOthers(Display* dpy, Window w,
                                            std::chrono::milliseconds limit) {
  int wantX, wantY;
  placeAwayFromOthers(dpy, testgl::kWindowSize, &wantX, &wantY);
  glutPositionWindow(wantX, wantY);
  int x = -1, y = -1;
  const bool there = testgl::pumpUntil(
      [&] {
        windowOrigin(dpy, w, &x, &y);
        return x == wantX && y == wantY;
      },
      limit);
  if (there) {
    return testing::AssertionSuccess() << "the window's corner is at (" << x << ", " << y << ")";
  }
  return testing::AssertionFailure() << "the window's corner is at (" << x << ", " << y
                                     << "), not at (" << wantX << ", " << wantY << ")";
}

// Modifiers go down in order, surround the key's press and release, and come up in reverse. Only
// key codes are sent, so a capital letter needs Shift among `mods`.
void pressKey(Display* dpy, KeySym key, const std::vector<KeySym>& mods) {
  for (KeySym m : mods) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, m), True, CurrentTime);
  }
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), True, CurrentTime);
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), False, CurrentTime);
  for (auto m = mods.rbegin(); m != mods.rend(); ++m) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, *m), False, CurrentTime);
  }
  XSync(dpy, False);
}

std::string chooseMenuEntry(Display* dpy, Window w, int wx, int wy, int index, int entries,
                            Clock::duration limit, const std::function<void()>& pump) {
  // When the menu belongs to this process, nothing would draw or answer it during the wait unless
  // `pump` ran its event loop; for a separate program `pump` can be empty.
  auto waitPumping = [&](const std::function<bool()>& done) {
    return waitFor(
        [&] {
          if (pump) {
            pump();
          }
          return done();
        },
        limit);
  };
  // A click opens the menu with its corner under the pointer; the release lands on the menu's
  // border, which is no entry, so the menu stays open. (A release over an entry after a held
  // press would not do: freeglut 3.4 reads the release, which goes to the program's window, in
  // that window's coordinates against the menu's screen position, and misses the entry unless
  // the window stands at the screen's origin.)
  focusAndPoint(dpy, w, wx, wy);
  XTestFakeButtonEvent(dpy, 3, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 3, False, CurrentTime);
  XSync(dpy, False);
  Window menu = 0;
  if (!waitPumping([&] {
        menu = findPopup(dpy, w);
        return menu != 0;
      })) {
    return "no menu appeared";
  }
  XWindowAttributes a;
  if (XGetWindowAttributes(dpy, menu, &a) == 0) {
    return "the menu window went away";
  }
  // Onto the middle of the entry; freeglut highlights it, and a click there, which the menu
  // window itself receives, chooses it.
  const testgl::Image before = screenshot(dpy, menu, a.width, a.height);
  // The middle of entry `index`, counted from 0, taking all entries as equally high: in a menu 80
  // pixels high with 4 entries, entry 1 is hit at 80 * 3 / 8 = 30, halfway between 20 and 40.
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), a.x + a.width / 2,
                       a.y + a.height * (2 * index + 1) / (2 * entries), CurrentTime);
  XSync(dpy, False);
  // The highlight is seen as any change from the picture taken before the pointer moved; clicking
  // sooner could come before freeglut has noted the entry.
  if (!waitPumping([&] { return screenshot(dpy, menu, a.width, a.height).rgb != before.rgb; })) {
    return "the menu did not highlight the entry under the pointer";
  }
  XTestFakeButtonEvent(dpy, 3, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 3, False, CurrentTime);
  XSync(dpy, False);
  if (!waitPumping([&] { return findPopup(dpy, w) == 0; })) {
    return "the menu stayed open after the click on the entry";
  }
  return "";
}

bool lit(const testgl::Image& image) {
  for (unsigned char c : image.rgb) {
    if (c > 0) {
      return true;
    }
  }
  return false;
}

// The mean row, counted from the top, where grass first appears in four columns near the sides. A
// column without grass counts as the full height. The image must be at least 13 pixels wide for
// the columns to lie inside it.
double horizonRow(const testgl::Image& image) {
  auto grassy = [](const unsigned char* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; };
  const int columns[] = {4, 12, image.width - 12, image.width - 4};
  double sum = 0;
  for (int x : columns) {
    int row = image.height;
    for (int fromTop = 0; fromTop < image.height; fromTop++) {
      if (grassy(image.at(x, image.height - 1 - fromTop))) {
        row = fromTop;
        break;
      }
    }
    sum += row;
  }
  return sum / 4;
}

// The climb is over when the horizon has sunk more than 60 rows below `before` and then stood
// still for over 1.5 seconds. Stillness alone would also fit a climb that has not begun. True is
// returned for `ended` too, so the caller must check which it was.
bool waitForTheClimbToEnd(const std::function<testgl::Image()>& frame, double before,
                          const std::function<bool()>& ended, Clock::duration limit) {
  constexpr double kClimbRows = 60;
  constexpr auto kSettled = std::chrono::milliseconds(1500);
  double last = before;
  auto lastChange = Clock::now();
  return waitFor(
      [&] {
        const double h = horizonRow(frame());
        // Exact comparison works here: the value is a sum of whole rows divided by 4, which a
        // double holds without rounding.
        if (h != last) {
          last = h;
          lastChange = Clock::now();
        }
        return ended() || (h > before + kClimbRows && Clock::now() - lastChange > kSettled);
      },
      limit);
}

}  // namespace xprog
