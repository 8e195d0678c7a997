#include "app/overlay/framecount.h"

#include <cstdio>

#include "app/platform/clock.h"

namespace {
FrameRate gLastSecond(kStatusRateWindow);
FrameRate gReport(kReportRateWindow);
bool gReporting = false;
long gFramesDrawn = 0;
}  // namespace

void countFrame() {
  gFramesDrawn++;
  const FrameRate::Milliseconds now = millisecondClock();
  gLastSecond.frameDrawn(now);
  if (gReporting && gReport.frameDrawn(now)) {
    // A line at a time, at once: the reader may be a pipe.
    std::printf("%s\n", gReport.report().c_str());
    std::fflush(stdout);
  }
}

long framesDrawn() {
  return gFramesDrawn;
}

void reportFrameRate() {
  gReporting = true;
}

const FrameRate& lastSecondFrameRate() {
  return gLastSecond;
}
