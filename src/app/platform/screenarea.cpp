#include "app/platform/screenarea.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace {

// The property's 32-bit items, at most `most`; how many were read.
unsigned long readCardinals(Display* dpy, Window window, const char* name, long* items,
                            unsigned long most) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long read = 0;
  if (XGetWindowProperty(dpy, window, XInternAtom(dpy, name, False), 0, static_cast<long>(most),
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32) {
      // Xlib hands 32-bit items over as longs.
      const long* values = reinterpret_cast<const long*>(data);
      for (; read < count && read < most; read++) {
        items[read] = values[read];
      }
    }
    XFree(data);
  }
  return read;
}

}  // namespace

const char* glutDisplayName(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i++) {
    if (std::strcmp(argv[i], "-display") == 0) {
      return argv[i + 1];
    }
  }
  return nullptr;
}

ScreenArea readScreenArea(int argc, char** argv) {
  ScreenArea area;
  Display* dpy = XOpenDisplay(glutDisplayName(argc, argv));
  if (dpy == nullptr) {
    return area;
  }
  const int screen = DefaultScreen(dpy);
  area.screenWidth = DisplayWidth(dpy, screen);
  area.screenHeight = DisplayHeight(dpy, screen);
  area.areaWidth = area.screenWidth;
  area.areaHeight = area.screenHeight;
  const Window root = RootWindow(dpy, screen);
  // Four items a desktop: x, y, width, height. Only a manager that runs sets them; one that has
  // gone may leave them behind, and they still say where its panels were.
  constexpr unsigned long kMostDesktops = 64;
  long current = 0;
  if (readCardinals(dpy, root, "_NET_CURRENT_DESKTOP", &current, 1) != 1 || current < 0 ||
      static_cast<unsigned long>(current) >= kMostDesktops) {
    current = 0;
  }
  long areas[4 * kMostDesktops];
  const unsigned long count = readCardinals(dpy, root, "_NET_WORKAREA", areas, 4 * kMostDesktops);
  const unsigned long at = 4 * static_cast<unsigned long>(current);
  if (at + 4 <= count) {
    const long x = areas[at], y = areas[at + 1], w = areas[at + 2], h = areas[at + 3];
    // Only an area inside the screen is taken: anything else is no place for a window.
    if (x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= area.screenWidth &&
        y + h <= area.screenHeight) {
      area.x = static_cast<int>(x);
      area.y = static_cast<int>(y);
      area.areaWidth = static_cast<int>(w);
      area.areaHeight = static_cast<int>(h);
    }
  }
  XCloseDisplay(dpy);
  return area;
}
