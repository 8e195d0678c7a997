/*
 * Finds the density in two tries, first the X resources' text and then the screen's reported size,
 * and keeps the answer between calls. A held value goes ahead of the kept one, and the kept one
 * ahead of asking the server again.
 */
#include "app/platform/screendensity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool gKnown = false;
double gDotsPerInch = kDefaultDotsPerInch;
double gHeld = 0;

// The most of the RESOURCE_MANAGER property read, in 32-bit units: 1 MiB, far beyond any
// desktop's resources.
constexpr long kMostResourceWords = 1 << 18;

// Xft.dpi in the resources `text` (as xrdb writes them), or 0 when they give none that reads as
// a density.
double xftDpiIn(const std::string& text) {
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(text.c_str());
  if (db == nullptr) {
    return 0;
  }
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr) {
    // For a string the size counts the closing null, so "192" has size 4 and gives 3 characters; a
    // size of 0 must not wrap below zero.
    const std::string number(value.addr, value.size > 0 ? value.size - 1 : 0);
    char* end = nullptr;
    const double read = std::strtod(number.c_str(), &end);
    while (end != nullptr && (*end == ' ' || *end == '\t')) {
      ++end;
    }
    // The whole value must be a number: "96 " passes, "96dpi" stops at the d and gives 0.
    if (end != number.c_str() && end != nullptr && *end == '\0' && std::isfinite(read) &&
        read >= kLeastDotsPerInch && read <= kMostDotsPerInch) {
      dpi = read;
    }
  }
  // value.addr points into the database, so it must not be read after this.
  XrmDestroyDatabase(db);
  return dpi;
}

}  // namespace

double dotsPerInchOf(Display* dpy) {
  if (dpy == nullptr) {
    return kDefaultDotsPerInch;
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string resources;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XA_RESOURCE_MANAGER, 0, kMostResourceWords,
                         False, XA_STRING, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_STRING && format == 8) {
      resources.assign(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
  }
  const double xft = resources.empty() ? 0 : xftDpiIn(resources);
  if (xft > 0) {
    return xft;
  }
  const int screen = DefaultScreen(dpy);
  const int millimetres = DisplayWidthMM(dpy, screen);
  // 3840 pixels over 600 mm give 162.56; an unreported width gives 0, which falls below the least
  // and ends as the default.
  const double dpi = millimetres > 0 ? DisplayWidth(dpy, screen) * 25.4 / millimetres : 0;
  return dpi >= kLeastDotsPerInch && dpi <= kMostDotsPerInch ? dpi : kDefaultDotsPerInch;
}

double screenDotsPerInch() {
  if (gHeld > 0) {
    return gHeld;
  }
  if (!gKnown) {
    // Without a current context the display is null, and the default that gives is kept like any
    // other answer.
    gDotsPerInch = dotsPerInchOf(glXGetCurrentDisplay());
    gKnown = true;
  }
  return gDotsPerInch;
}

void screenDensityMayHaveChanged() {
  gKnown = false;
}

void holdScreenDotsPerInch(double dotsPerInch) {
  // Letting go leaves the kept density as it was.
  gHeld = dotsPerInch > 0 ? dotsPerInch : 0;
}
