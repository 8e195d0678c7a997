// How dense the screen's pixels are, in dots per inch, for the overlays' text scale: the X
// resource Xft.dpi where the X resources give it (desktops set it for a screen of many pixels an
// inch, and xrdb loads it), else the screen's pixels over the millimetres the X server reports.
#ifndef HOVERDRIFT_APP_PLATFORM_SCREENDENSITY_H
#define HOVERDRIFT_APP_PLATFORM_SCREENDENSITY_H

#include <X11/Xlib.h>

// The density of `dpy`'s default screen: Xft.dpi from the RESOURCE_MANAGER property of its root
// window (what xrdb sets; read anew each time, so that a change while the program runs counts), a
// number from kLeastDotsPerInch to kMostDotsPerInch; else its width in pixels over its width in
// millimetres; else kDefaultDotsPerInch.
double dotsPerInchOf(Display* dpy);

constexpr double kDefaultDotsPerInch = 96.0;
constexpr double kLeastDotsPerInch = 10.0;
constexpr double kMostDotsPerInch = 2000.0;

// The density for the current GL context's display, read once and kept until
// screenDensityMayHaveChanged(); kDefaultDotsPerInch without a display.
double screenDotsPerInch();
// The window has changed its size (it may have gone to another screen): read it again next time.
void screenDensityMayHaveChanged();

// Holds screenDotsPerInch() at `dotsPerInch`, whatever the X server says, for the tests of the
// overlays' text scale; 0 lets go.
void holdScreenDotsPerInch(double dotsPerInch);

#endif  // HOVERDRIFT_APP_PLATFORM_SCREENDENSITY_H
