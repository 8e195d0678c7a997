// Frames a second on a fake clock: which frames close a window and with what figure, at steady
// and uneven frame rates, across pauses in the drawing, and the line --fps prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/overlay/CFrameRate.h"
#include "app/overlay/framecount.h"

namespace {

using Ms = FrameRate::Milliseconds;

// A stretch of drawing: frames every `every` milliseconds from `from` up to `until` (exclusive).
struct Drawing {
  Ms from, until, every;
};

// What a FrameRate reports over the frames of the stretches.
struct Closed {
  Ms at;
  int frames;
  Ms span;
  bool operator==(const Closed& o) const {
    return at == o.at && frames == o.frames && span == o.span;
  }
};

std::ostream& operator<<(std::ostream& out, const Closed& c) {
  return out << c.frames << " frames in " << c.span << " ms at " << c.at;
}

std::vector<Closed> closedWindows(Ms window, const std::vector<Drawing>& stretches) {
  FrameRate rate(window);
  std::vector<Closed> closed;
  for (const Drawing& d : stretches) {
    for (Ms t = d.from; t < d.until; t += d.every) {
      if (rate.frameDrawn(t)) {
        EXPECT_TRUE(rate.known());
        closed.push_back({t, rate.frames(), rate.span()});
      }
    }
  }
  return closed;
}

struct RateCase {
  const char* name;
  Ms window;
  std::vector<Drawing> stretches;
  std::vector<Closed> expected;
};

TEST(FrameRate, ClosesAWindowAtTheFirstFrameItsLengthAfterTheOneThatOpenedIt) {
  const RateCase cases[] = {
      // The --fps report at 50 frames a second: a line every five seconds of drawing.
      {"report, steady",
       kReportRateWindow,
       {{0, 15001, 20}},
       {{5000, 250, 5000}, {10000, 250, 5000}, {15000, 250, 5000}}},
      // A frame time that does not divide the window: the window closes at the first frame past
      // it, and the next one opens there.
      {"report, uneven",
       kReportRateWindow,
       {{0, 10500, 30}},
       {{5010, 167, 5010}, {10020, 167, 5010}}},
      // Drawing stops for a minute (the program waits for input): nothing is reported for the
      // pause, and the five seconds start again with the first frame after it.
      {"report, a pause",
       kReportRateWindow,
       {{0, 7000, 20}, {67000, 73000, 20}},
       {{5000, 250, 5000}, {72000, 250, 5000}}},
      // Frames just within the gap count as drawing; a second and more between them does not.
      {"report, frames 1 s apart", kReportRateWindow, {{0, 6001, 1000}}, {{5000, 5, 5000}}},
      {"report, frames 1.001 s apart", kReportRateWindow, {{0, 20000, 1001}}, {}},
      // The status line's second.
      {"second, 60 a second",
       kStatusRateWindow,
       {{0, 3001, 1000 / 60}},
       {{1008, 63, 1008}, {2016, 63, 1008}}},
      {"second, 4 a second",
       kStatusRateWindow,
       {{0, 2001, 250}},
       {{1000, 4, 1000}, {2000, 4, 1000}}},
      {"less than a window", kReportRateWindow, {{0, 4999, 10}}, {}},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(closedWindows(c.window, c.stretches), c.expected);
  }
}

TEST(FrameRate, IsUnknownUntilAWindowClosesAndForgottenAfterAPause) {
  FrameRate rate(kStatusRateWindow);
  EXPECT_FALSE(rate.known());
  for (Ms t = 0; t <= 1000; t += 10) {
    rate.frameDrawn(t);
  }
  ASSERT_TRUE(rate.known());
  EXPECT_DOUBLE_EQ(rate.perSecond(), 100.0);
  // Frames go on at half the rate: the figure follows once the next window closes.
  for (Ms t = 1020; t <= 2000; t += 20) {
    rate.frameDrawn(t);
  }
  EXPECT_DOUBLE_EQ(rate.perSecond(), 50.0);
  // A key pressed after a pause draws one frame: there is no rate to show.
  rate.frameDrawn(9000);
  EXPECT_FALSE(rate.known());
}

TEST(FrameRate, ReportsAsGlDemosDo) {
  FrameRate rate(kReportRateWindow);
  for (Ms t = 0; t <= 5000; t += 20) {
    rate.frameDrawn(t);
  }
  EXPECT_EQ(rate.report(), "250 frames in 5.0 seconds = 50.000 FPS");
  for (Ms t = 5030; t <= 10100; t += 30) {
    rate.frameDrawn(t);
  }
  EXPECT_EQ(rate.report(), "167 frames in 5.0 seconds = 33.333 FPS");
}

}  // namespace
