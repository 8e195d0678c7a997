// The built program as a user runs it: started in the build folder (which holds texture/) on an X
// server of its own, found by its window title, made to take off with a real `t` key press, watched
// through screenshots of its window until it flies, and ended with the right-button menu's
// " Quit", which must end it with status 0.
//
// The program gets a private Xvfb so that no other test's window can cover it or take the pointer:
// the menu is driven with the pointer, which needs the program's window on top.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/GlTestWindow.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kTitle = "Hoverdrift: By Brenvik and Qualtro";
constexpr int kWindowSize = 600;

// Every wait has its limit, so that a hang fails the test instead of blocking it. Software GL
// under the sanitizers is slow; these are generous.
constexpr auto kServerStartLimit = std::chrono::seconds(20);
constexpr auto kWindowLimit = std::chrono::seconds(60);
constexpr auto kFlightLimit = std::chrono::seconds(180);
constexpr auto kMenuLimit = std::chrono::seconds(20);
constexpr auto kExitLimit = std::chrono::seconds(30);
constexpr auto kPollPause = std::chrono::milliseconds(50);

bool waitFor(const std::function<bool()>& done, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollPause);
  }
  return true;
}

// A process this test started, ended by its id if the test leaves before it exits.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { kill(); }

  // Starts `argv[0]` in `dir` (or here, if empty) with `env`. Answers false if fork fails.
  // closeFd, if given, is closed in the child before exec; with a log path the child's output
  // goes to that file.
  bool start(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& dir, int closeFd = -1, const std::string& log = "") {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    for (const std::string& e : env) {
      envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
      return false;
    }
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec. Should the test die, the child dies
      // too, and leaves no process holding the test runner's output open.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) {
        _exit(125);
      }
      if (closeFd >= 0) {
        close(closeFd);
      }
      if (!log.empty()) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
          dup2(fd, 1);
          dup2(fd, 2);
          close(fd);
        }
      }
      if (!dir.empty() && chdir(dir.c_str()) != 0) {
        _exit(126);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    return true;
  }

  // True once the process has ended; its wait status is then in status().
  bool exited() {
    if (pid_ <= 0) {
      return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      pid_ = -1;
      return true;
    }
    return false;
  }

  int status() const { return status_; }
  pid_t pid() const { return pid_; }

  void kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      if (!waitFor([this] { return exited(); }, std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
      }
    }
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
};

// This process's environment with the variables `set` given these values.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; e++) {
    bool replaced = false;
    for (const auto& [name, value] : set) {
      replaced = replaced || std::strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
    }
    if (!replaced) {
      env.emplace_back(*e);
    }
  }
  for (const auto& [name, value] : set) {
    env.push_back(name + "=" + value);
  }
  return env;
}

// An Xvfb of the test's own; Xvfb picks a free display number and writes it to a pipe.
class PrivateX {
 public:
  ~PrivateX() {
    if (display_ != nullptr) {
      XCloseDisplay(display_);
    }
  }

  // Answers an empty string, or what went wrong.
  std::string start() {
    int fds[2];
    if (pipe(fds) != 0) {
      return "no pipe";
    }
    const std::vector<std::string> args = {HOVERDRIFT_XVFB, "-displayfd", std::to_string(fds[1]),
                                           "-screen",       "0",          "1280x1024x24",
                                           "-nolisten",     "tcp"};
    // Xvfb reports every display number it finds taken; keep that out of the test's output.
    const std::string log = testgl::outputDir() + "/app_end_to_end_xvfb.log";
    if (!server_.start(args, environmentWith({}), "", fds[0], log)) {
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

  Display* display() const { return display_; }
  const std::string& name() const { return name_; }

 private:
  Child server_;  // ended after the destructor has closed the connection
  std::string name_;
  Display* display_ = nullptr;
};

Window findWindowByTitle(Display* dpy, const char* title) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && found == 0; i++) {
      char* name = nullptr;
      if (XFetchName(dpy, children[i], &name) != 0 && name != nullptr) {
        if (std::strcmp(name, title) == 0) {
          found = children[i];
        }
        XFree(name);
      }
    }
    if (children != nullptr) {
      XFree(children);
    }
  }
  return found;
}

// Mapped override-redirect windows other than `except`: freeglut's pop-up menu is one.
Window findPopup(Display* dpy, Window except) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; i++) {
      XWindowAttributes a;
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

// Xlib's default handler ends the process on any error; a window that goes away or is not mapped
// yet must only fail the request at hand.
int gXErrors = 0;
int countXError(Display*, XErrorEvent*) {
  gXErrors++;
  return 0;
}

bool viewable(Display* dpy, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(dpy, w, &a) != 0 && a.map_state == IsViewable;
}

// The window's picture, or an empty image while it cannot be read.
testgl::Image screenshot(Display* dpy, Window w, int width, int height) {
  testgl::Image image;
  if (!viewable(dpy, w)) {
    return image;
  }
  XImage* x = XGetImage(dpy, w, 0, 0, width, height, AllPlanes, ZPixmap);
  if (x == nullptr) {
    return image;
  }
  image.width = width;
  image.height = height;
  image.rgb.resize(static_cast<std::size_t>(3) * width * height);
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
      // testgl images keep rows bottom first, as GL reads them back.
      unsigned char* out = &image.rgb[3 * ((height - 1 - y) * width + xx)];
      out[0] = channel(p, x->red_mask);
      out[1] = channel(p, x->green_mask);
      out[2] = channel(p, x->blue_mask);
    }
  }
  XDestroyImage(x);
  return image;
}

bool lit(const testgl::Image& image) {
  if (image.rgb.empty()) {
    return false;
  }
  for (unsigned char c : image.rgb) {
    if (c > 0) {
      return true;
    }
  }
  return false;
}

bool grassy(const unsigned char* p) {
  return p[1] > p[0] + 20 && p[1] > p[2] + 20;
}

// How far down the ground starts, in rows from the top, at the window's left and right edges,
// where neither the helicopter nor a tree stands: the first grass-green row of a few columns,
// averaged.
double horizonRow(const testgl::Image& image) {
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

void focusAndPoint(Display* dpy, Window w, int wx, int wy) {
  XRaiseWindow(dpy, w);
  XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
  int rx, ry;
  Window child;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), wx, wy, &rx, &ry, &child);
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
  XSync(dpy, False);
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

TEST(AppEndToEnd, TakeOffWithTheKeyThenQuitFromTheMenu) {
  XSetErrorHandler(countXError);
  PrivateX x;
  const std::string problem = x.start();
  ASSERT_EQ(problem, "");
  Display* dpy = x.display();
  int event, error, major, minor;
  ASSERT_TRUE(XTestQueryExtension(dpy, &event, &error, &major, &minor));

  const char* buildDir = std::getenv("HOVERDRIFT_BINARY_DIR");
  ASSERT_NE(buildDir, nullptr) << "HOVERDRIFT_BINARY_DIR is not set";
  // Under AddressSanitizer a leak report would turn Quit's status 0 into the sanitizer's own;
  // the program's leaks are the leak run's business (test_leak_run), its exit status is this
  // test's. Later options win, so this adds to whatever the run asks for.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0";
  const std::vector<std::string> env =
      environmentWith({{"DISPLAY", x.name()}, {"ASAN_OPTIONS", asanOptions}});
  Child program;
  ASSERT_TRUE(program.start({HOVERDRIFT_PROGRAM}, env, buildDir));

  Window w = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        w = findWindowByTitle(dpy, kTitle);
        return w != 0 || program.exited();
      },
      kWindowLimit))
      << "no window titled \"" << kTitle << "\"";
  ASSERT_NE(w, 0u) << "the program " << describe(program.status()) << " before opening its window";

  // The window the program asks for: 600 x 600 at (100, 100). This X server has no window
  // manager, so it stands exactly where it was asked to.
  XWindowAttributes attributes;
  ASSERT_NE(XGetWindowAttributes(dpy, w, &attributes), 0);
  EXPECT_EQ(attributes.width, kWindowSize);
  EXPECT_EQ(attributes.height, kWindowSize);
  int rootX = -1, rootY = -1;
  Window child = 0;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &rootX, &rootY, &child);
  EXPECT_EQ(rootX, 100);
  EXPECT_EQ(rootY, 100);

  // The first frame: drawn once on exposure, then nothing changes until input.
  testgl::Image first;
  ASSERT_TRUE(waitFor(
      [&] {
        first = screenshot(dpy, w, kWindowSize, kWindowSize);
        return lit(first);
      },
      kWindowLimit))
      << "the window stayed black";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  first = screenshot(dpy, w, kWindowSize, kWindowSize);
  std::printf("first frame: %s\n", testgl::savePng(first, "app_end_to_end_first").c_str());
  const double horizon0 = horizonRow(first);
  ASSERT_LT(horizon0, kWindowSize / 3) << "no ground near the top of the first frame";

  // `t`, as the keyboard sends it.
  focusAndPoint(dpy, w, kWindowSize / 2, kWindowSize / 2);
  const KeyCode t = XKeysymToKeycode(dpy, XK_t);
  XTestFakeKeyEvent(dpy, t, True, CurrentTime);
  XTestFakeKeyEvent(dpy, t, False, CurrentTime);
  XSync(dpy, False);

  // The climb takes the camera up with the helicopter and widens the view: the ground's far edge
  // sinks in the picture. The first frame puts it near row 40; flying it stands near row 130.
  // Flying is reached when it has sunk far and stayed put for a second.
  constexpr auto kSettled = std::chrono::seconds(1);
  testgl::Image flying;
  double previous = horizon0;
  Clock::time_point since = Clock::now();
  const bool flew = waitFor(
      [&] {
        flying = screenshot(dpy, w, kWindowSize, kWindowSize);
        if (flying.rgb.empty()) {
          return program.exited();
        }
        const double h = horizonRow(flying);
        if (h != previous) {
          previous = h;
          since = Clock::now();
        }
        return (h > horizon0 + 60 && Clock::now() - since >= kSettled) || program.exited();
      },
      kFlightLimit);
  std::printf("flying frame: %s\n", testgl::savePng(flying, "app_end_to_end_flying").c_str());
  ASSERT_FALSE(program.exited()) << "the program " << describe(program.status());
  ASSERT_TRUE(flew) << "the horizon went from row " << horizon0 << " only to " << previous;

  // Flying, the rotors go on turning: the picture keeps changing while the ground stands still.
  bool changing = false;
  for (int i = 0; i < 10 && !changing; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(70));
    const testgl::Image later = screenshot(dpy, w, kWindowSize, kWindowSize);
    if (!later.rgb.empty()) {
      changing = later.rgb != flying.rgb;
      EXPECT_EQ(horizonRow(later), previous) << "the ground moved while flying";
    }
  }
  EXPECT_TRUE(changing) << "the rotors stood still while flying";

  // The right button opens the menu at the pointer; its three entries share its height.
  focusAndPoint(dpy, w, kWindowSize / 4, kWindowSize / 4);
  XTestFakeButtonEvent(dpy, 3, True, CurrentTime);
  XSync(dpy, False);
  Window menu = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        menu = findPopup(dpy, w);
        return menu != 0;
      },
      kMenuLimit))
      << "no menu appeared";
  XWindowAttributes a;
  ASSERT_NE(XGetWindowAttributes(dpy, menu, &a), 0);
  const int quitX = a.x + a.width / 2, quitY = a.y + a.height * 5 / 6;

  // The user's gesture: hold the button, move onto " Quit", the third entry, and let go.
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), quitX, quitY, CurrentTime);
  XSync(dpy, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  XTestFakeButtonEvent(dpy, 3, False, CurrentTime);
  XSync(dpy, False);

  // freeglut 3.4 reads that release in the program window's coordinates against the menu's
  // screen position, so it misses the entry unless the window stands at the screen's origin (the
  // program's stands at (100, 100)), and the menu stays open. Then a click on the entry, which
  // the menu window itself receives, chooses it, as it would for a user.
  if (!waitFor([&] { return program.exited(); }, std::chrono::seconds(3))) {
    ASSERT_NE(findPopup(dpy, w), 0u) << "the menu closed, yet the program goes on";
    const testgl::Image before = screenshot(dpy, menu, a.width, a.height);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), quitX + 1, quitY, CurrentTime);
    XSync(dpy, False);
    testgl::Image highlighted;
    EXPECT_TRUE(waitFor(
        [&] {
          highlighted = screenshot(dpy, menu, a.width, a.height);
          return highlighted.rgb != before.rgb;
        },
        kMenuLimit))
        << "the menu did not highlight the entry under the pointer";
    std::printf("menu: %s\n", testgl::savePng(highlighted, "app_end_to_end_menu").c_str());
    XTestFakeButtonEvent(dpy, 3, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 3, False, CurrentTime);
    XSync(dpy, False);
  }

  ASSERT_TRUE(waitFor([&] { return program.exited(); }, kExitLimit))
      << "the program did not end after Quit";
  EXPECT_TRUE(WIFEXITED(program.status()) && WEXITSTATUS(program.status()) == 0)
      << "the program " << describe(program.status());
}

}  // namespace
