// The frames the program draws, counted on the animations' clock as display() draws them: the
// frames a second of the last second, which the status line shows, and with --fps a report on
// standard output every five seconds of drawing.
#ifndef HOVERDRIFT_APP_OVERLAY_FRAMECOUNT_H
#define HOVERDRIFT_APP_OVERLAY_FRAMECOUNT_H

#include "app/overlay/CFrameRate.h"

// Length of the status line's window and of --fps's.
constexpr FrameRate::Milliseconds kStatusRateWindow = 1000;  // milliseconds
constexpr FrameRate::Milliseconds kReportRateWindow = 5000;  // milliseconds

// Counts the frame being drawn, at millisecondClock(); with the report on, prints its line when
// the frame closes five seconds of drawing. Nothing is printed while no frame is drawn.
void countFrame();

// How many frames have been counted since the program started.
long framesDrawn();

// Turns the report on (--fps).
void reportFrameRate();

// The frames a second over the last second of drawing.
const FrameRate& lastSecondFrameRate();

#endif  // HOVERDRIFT_APP_OVERLAY_FRAMECOUNT_H
