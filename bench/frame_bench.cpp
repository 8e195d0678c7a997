// The frame benchmark: how long the real program takes to draw one frame of the real scene in its
// real GLUT window (600 x 600, or each size --size gives), with display lists (the program as it
// runs) and with the literal drawing that sends every call one by one, against a frame that only
// clears and swaps.
//
// Run it from the build folder, where ./texture/ is:
//   ./bench/frame_bench [--size WxH]... [--frames N] [--warmup N] [--cpus LIST]
//                       [--hand-overs auto|on|off|both] [--only VIEW literal|lists]
//                       [--status-line] [--shadow] [--no-breakdown] [--settle SECONDS]
//                       [--no-views] [--render-scale F|auto] [--no-literal] [--replay FILE]
// --size 1920x1080 draws into a window of that size, its viewport and projection set by the
// program's own reshape callback as the window takes the size; given more than once, every view
// is measured at each size in turn (the window resized between them, as the f key does) and a
// last table puts the sizes side by side. The X screen must hold the window where the program
// opens it, at (100, 100): under Xvfb give it a screen larger than the largest size, such as
// -screen 0 2200x1300x24.
// --no-breakdown leaves out the step-by-step frames (half the run).
// --settle SECONDS draws, at each size before the views, the program's own way alone (the start
// view, frame after frame, its trial and its comparisons through the run) for that long, and says
// the way it kept at the end of each second, its switches and the way it ends on; --no-views then
// leaves out the views.
// --render-scale F|auto draws every frame at that render scale, as the program's option does
// (CScaledFrame.h): the breakdown then times the copy into the texture and the stretch over the
// window apart, and with auto each view says the scale it chose. --no-literal leaves out the
// literal drawing (with --render-scale auto its slower frames would choose the scale too).
// --only draws just that view's full frames, for a profiler (perf record ./bench/frame_bench ...).
// --status-line draws every frame with the status line shown (i in the program), to weigh it;
// --shadow likewise with the helicopter's shadow (s).
// --replay FILE adds a timedemo beside the fixed views, at each size: the flight recorded in FILE
// (r in the program saves one; docs/flight.txt is a minute of one) replayed from its start, a
// frame for every sixtieth of a second of it, each drawn as soon as the one before is done, and
// the frames' times given as the views' are. The replay runs three times, not recorded, recorded
// as the program records it, and not recorded again, and the second and third are given with the
// flight's own time a frame (its steps and inputs): what the recording costs.
// --hand-overs forces the glFlush calls inside the frame (DrawCache::handOver) on or off; by
// default the program's own choice (CHandOverRule.h) holds; --hand-overs both draws the lists
// each way in turn, frame by frame, and gives the median ratio of the paired frames. The first
// lines say which way it drew and why. Mesa's llvmpipe draws with as many threads as LP_NUM_THREADS
// says (default: one per core), so compare LP_NUM_THREADS=2 ./bench/frame_bench with the default.
// --cpus 0,1 gives the figure of a two-core machine: the process and the rasteriser's threads are
// held to processors 0 and 1, and LP_NUM_THREADS, unless set, becomes the number of processors
// listed (the same as LP_NUM_THREADS=2 taskset -c 0,1 ./bench/frame_bench). Without a display, run
// it under xvfb-run -a -s "-screen 0 1280x1024x24" (with a larger screen for --size, as above).
//
// Every timed frame ends with glFinish before the clock is read, so a figure is the whole work of
// the frame, the rasteriser threads' included. The breakdown draws the frame's steps one by one
// with a glFinish after each, which takes away some overlap between the application thread and
// the rasteriser: its parts add up to a little more than the frame.
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/flight/animations.h"
#include "app/flight/camera.h"
#include "app/input/flightstart.h"
#include "app/input/recorder.h"
#include "app/input/replay.h"
#include "app/input/replayload.h"
#include "app/overlay/CStatusLine.h"
#include "app/platform/CRenderScale.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "app/shell/CScaledFrame.h"
#include "core/CDrawCache.h"
#include "core/CHandOverRule.h"
#include "scene/CShadow.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock and processor time together: the processor time of the whole process, Mesa's
// rasteriser threads included, is the work a frame costs, and on a busy machine it varies far less
// than the wall clock.
// The application thread's own share tells what the driver costs on this thread (vertex
// processing, triangle set-up, binning, and every immediate call) from what the rasteriser threads
// do.
struct Stamp {
  Clock::time_point wall;
  double cpu, app;  // ms
};

double cpuMilliseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

Stamp now() {
  return {Clock::now(), cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID),
          cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID)};
}

struct Sample {
  double wall, cpu, app;  // ms
};

Sample since(const Stamp& start) {
  const Stamp end = now();
  return {std::chrono::duration<double, std::milli>(end.wall - start.wall).count(),
          end.cpu - start.cpu, end.app - start.app};
}

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figures {
  double median = 0, min = 0, max = 0;  // wall clock
  double cpu = 0;                       // median processor time, all threads
  double app = 0;                       // median processor time of the application thread
};

Figures figuresOf(const std::vector<Sample>& samples) {
  std::vector<double> wall, cpu, app;
  for (const Sample& s : samples) {
    wall.push_back(s.wall);
    cpu.push_back(s.cpu);
    app.push_back(s.app);
  }
  Figures f;
  f.min = *std::min_element(wall.begin(), wall.end());
  f.max = *std::max_element(wall.begin(), wall.end());
  f.median = medianOf(wall);
  f.cpu = medianOf(cpu);
  f.app = medianOf(app);
  return f;
}

int gFrames = 300;
int gWarmup = 30;

// The drawings compared.
// With --hand-overs both, the lists take turns with hand-overs on (kLists), off (kListsOff) and
// the program's own way (kListsAuto, its trial in the first frames); otherwise only kLists is
// drawn, the way --hand-overs says.
enum Drawing { kEmpty, kLiteral, kLists, kListsOff, kListsAuto, kDrawingCount };
const char* kDrawingNames[kDrawingCount] = {"empty", "literal", "lists", "lists off", "lists auto"};
bool gBothWays = false;
bool gLiteral = true;

// The drawings one frame of each takes turns with.
int drawingsMeasured() {
  return gBothWays ? kDrawingCount : kListsOff;
}

// The cheapest frame: clear and swap only.
void emptyFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  glutSwapBuffers();
}

// The empty frame's two parts, each timed to its glFinish: the clear (the rasteriser fills every
// tile with the clear values) and the swap (the back buffer handed to the X server).
enum EmptyPart { kClear, kSwap, kEmptyPartCount };
const char* const kEmptyPartNames[kEmptyPartCount] = {"clear", "swap"};

void steppedEmptyFrame(std::vector<Sample>* samples) {
  Stamp start = now();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  glFinish();
  samples[kClear].push_back(since(start));
  start = now();
  glutSwapBuffers();
  glFinish();
  samples[kSwap].push_back(since(start));
}

// One frame of the drawing, ending in glFinish: the program's own display() for the scene.
void drawFrame(Drawing drawing) {
  if (drawing == kEmpty) {
    emptyFrame();
  } else {
    DrawCache& cache = DrawCache::shared();
    cache.literal = drawing == kLiteral;
    if (gBothWays) {
      cache.handOvers = drawing == kListsOff    ? DrawCache::HandOvers::kOff
                        : drawing == kListsAuto ? DrawCache::HandOvers::kAuto
                                                : DrawCache::HandOvers::kOn;
    }
    display();
  }
  glFinish();
}

// The frame's steps, each timed on its own in the order drawObject draws them (the lists may
// draw the sky after the ground).
enum Step { kSetUp, kSky, kHelicopter, kGround, kTrees, kCopy, kStretch, kFinish, kStepCount };
const char* const kStepNames[kStepCount] = {"clear+camera", "sky",  "helicopter", "ground",
                                            "trees",        "copy", "stretch",    "light+swap"};

Step stepOf(World::Step step) {
  switch (step) {
    case World::Step::kSky:
      return kSky;
    case World::Step::kHelicopter:
      return kHelicopter;
    case World::Step::kGround:
      return kGround;
    case World::Step::kTrees:
      return kTrees;
    case World::Step::kLight:
      break;
  }
  return kFinish;  // the light is timed with the swap
}

void steppedFrame(Drawing drawing, std::vector<Sample>* samples) {
  DrawCache& cache = DrawCache::shared();
  cache.literal = drawing == kLiteral;
  if (gBothWays) {
    cache.handOvers = DrawCache::HandOvers::kOn;
  }
  Stamp start = now();
  auto endStep = [&](Step step) {
    glFinish();
    samples[step].push_back(since(start));
    start = now();
  };
  beginFrame();
  endStep(kSetUp);
  myWorld.drawObject(textures, [&](World::Step step) {
    // The light's time runs on into the swap's.
    if (step != World::Step::kLight) {
      endStep(stepOf(step));
    }
  });
  // Below render scale 1: the scene into the texture, and the texture over the window.
  ScaledFrame& scaled = ScaledFrame::shared();
  const bool stretched = scaled.scaled();
  scaled.copy();
  if (stretched) {
    endStep(kCopy);
  }
  scaled.cover();
  if (stretched) {
    endStep(kStretch);
  }
  glFlush();
  glutSwapBuffers();
  endStep(kFinish);
}

// What one view measured. The drawings take turns frame by frame, so that a change in the
// machine's load falls on all of them alike.
struct Result {
  Figures frame[kDrawingCount];
  double offToOn = 0;  // --hand-overs both: median of each frame off / the frame on beside it
  Figures step[kDrawingCount][kStepCount];  // literal and lists only
  Figures empty[kEmptyPartCount];
};

bool gBreakdown = true;

Result measure() {
  Result result;
  std::vector<Sample> frames[kDrawingCount];
  for (int i = 0; i < gWarmup + gFrames; i++) {
    for (int d = 0; d < drawingsMeasured(); d++) {
      if (d == kLiteral && !gLiteral) {
        continue;
      }
      const Stamp start = now();
      drawFrame(static_cast<Drawing>(d));
      if (i >= gWarmup) {
        frames[d].push_back(since(start));
      }
    }
  }
  for (int d = 0; d < drawingsMeasured(); d++) {
    if (!frames[d].empty()) {
      result.frame[d] = figuresOf(frames[d]);
    }
  }
  if (gBothWays) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < frames[kLists].size(); i++) {
      ratios.push_back(frames[kListsOff][i].wall / frames[kLists][i].wall);
    }
    result.offToOn = medianOf(ratios);
  }
  if (!gBreakdown) {
    return result;
  }

  std::vector<Sample> steps[kDrawingCount][kStepCount];
  std::vector<Sample> empty[kEmptyPartCount];
  for (int i = 0; i < gWarmup + gFrames; i++) {
    if (i == gWarmup) {
      for (std::vector<Sample>& s : empty) {
        s.clear();
      }
    }
    steppedEmptyFrame(empty);
    for (int d = gLiteral ? kLiteral : kLists; d <= kLists; d++) {
      if (i == gWarmup) {
        for (std::vector<Sample>& s : steps[d]) {
          s.clear();
        }
      }
      steppedFrame(static_cast<Drawing>(d), steps[d]);
    }
  }
  for (int d = gLiteral ? kLiteral : kLists; d <= kLists; d++) {
    for (int s = 0; s < kStepCount; s++) {
      if (!steps[d][s].empty()) {
        result.step[d][s] = figuresOf(steps[d][s]);
      }
    }
  }
  for (int p = 0; p < kEmptyPartCount; p++) {
    result.empty[p] = figuresOf(empty[p]);
  }
  return result;
}

// --settle: the program's own way alone, frame after frame, for `seconds`: the way kept at the end
// of each second ('+' with the hand-overs, '-' without), the frames drawn each way, and the way it
// ends on.
void settle(double seconds) {
  DrawCache& cache = DrawCache::shared();
  cache.literal = false;
  const DrawCache::HandOvers forced = cache.handOvers;
  cache.handOvers = DrawCache::HandOvers::kAuto;
  std::string bySecond;
  long framesOn = 0, framesOff = 0;
  std::vector<double> times;
  const Clock::time_point start = Clock::now();
  while (true) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (elapsed >= seconds) {
      break;
    }
    const bool way = cache.handingOver();
    const Stamp begin = now();
    display();
    glFinish();
    times.push_back(since(begin).wall);
    (way ? framesOn : framesOff)++;
    const double after = std::chrono::duration<double>(Clock::now() - start).count();
    const HandOverTrial* trial = cache.handOverTrial();
    while (static_cast<double>(bySecond.size()) + 1 <= after) {
      const bool kept = trial != nullptr ? trial->wayKept() : cache.handingOver();
      bySecond += kept ? '+' : '-';
    }
  }
  const HandOverTrial* trial = cache.handOverTrial();
  const bool endsOn = trial != nullptr ? trial->wayKept() : cache.handingOver();
  std::printf(
      "  the program's way over %.0f s: %ld frames, median %.2f ms; %ld with the hand-overs, "
      "%ld without\n",
      seconds, framesOn + framesOff, times.empty() ? 0.0 : medianOf(times), framesOn, framesOff);
  std::printf("  the way kept at each second's end: %s\n", bySecond.c_str());
  std::printf("  ends on: %s, %d switch%s, %d pairs compared through the run\n",
              endsOn ? "on" : "off", trial != nullptr ? trial->switches() : 0,
              trial != nullptr && trial->switches() == 1 ? "" : "es",
              trial != nullptr ? trial->pairsCompared() : 0);
  std::printf("  (%s)\n", cache.handOverChoice().c_str());
  const RenderScale& scale = RenderScale::shared();
  if (scale.automatic() || scale.scale() < 1) {
    std::printf("  render scale at the end: %s%s, %d changes\n",
                RenderScale::text(scale.scale()).c_str(), scale.automatic() ? " (auto)" : "",
                scale.changes());
  }
  cache.handOvers = forced;
}

struct View {
  const char* name;
  void (*setUp)();
};

// The first frame of the program: nothing to do.
void startView() {}

// Lighting on, as the menu's lights entry switches it.
void litView() {
  myWorld.toggleLight();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

// As a take-off leaves it: the rotors turned, the helicopter climbed 81 steps of 0.05 with the
// eye carried along, the camera on the helicopter, the view widened 0.2 degrees per step.
void flyingView() {
  myWorld.toggleLight();
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  constexpr int kClimbSteps = 81;
  myWorld.animate(37);
  for (int i = 0; i < kClimbSteps; i++) {
    myWorld.translate(0, kLiftStep, 0);
    yeye += kLiftStep;
    vangle += kClimbWideningPerStep;
  }
  const auto& m = myWorld.myHelicopter->MC.mat;
  xref = static_cast<GLfloat>(m[0][3]);
  yref = static_cast<GLfloat>(m[1][3]);
  zref = static_cast<GLfloat>(m[2][3]);
}

// In the order the views are set up: each changes the scene from the one before.
const View kViews[] = {{"start", startView}, {"lit", litView}, {"flying", flyingView}};
constexpr int kViewCount = sizeof(kViews) / sizeof(kViews[0]);

// --- The timedemo: a recorded flight -------------------------------------------------------------

// The frames of a replay: sixty for every second of the flight, as the steps come.
constexpr int kReplayFramesPerSecond = 60;

struct ReplayResult {
  Figures frame;      // display() to its glFinish
  Figures flight;     // the replay's events up to the frame: the steps, the inputs, their recording
  double flightMean;  // ms, wall-clock: the events bunch, a few frames hold most of the inputs
  long frames = 0;
};

// Replays `log` from its start and draws all its frames, recorded or not.
ReplayResult replayFrames(const FlightLog& log, bool recorded) {
  startReplayForFrames(log, 1.0);
  if (!recorded) {
    stopRecording();
  }
  std::vector<Sample> frames, flight;
  const long count = static_cast<long>(replayLength() * kReplayFramesPerSecond / 1000000) + 2;
  for (long f = 0; f < count; f++) {
    Stamp start = now();
    advanceReplayTo(f * 1000000 / kReplayFramesPerSecond);
    flight.push_back(since(start));
    start = now();
    drawFrame(kLists);
    frames.push_back(since(start));
  }
  ReplayResult r;
  r.frame = figuresOf(frames);
  r.flight = figuresOf(flight);
  double total = 0;
  for (const Sample& sample : flight) {
    total += sample.wall;
  }
  r.flightMean = total / static_cast<double>(flight.size());
  r.frames = count;
  return r;
}

// The program's start again: a fresh world with the lighting off, the camera as it started.
void backToStart(const CameraPlace& start) {
  myWorld.resetWorld();
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  setCameraPlace(start);
}

struct Size {
  int width, height;
};

// The most pixels a side may have: far beyond any screen, and the window's buffers stay within
// what llvmpipe allocates.
constexpr int kLargestSide = 8192;

// Reads "WxH", such as 1920x1080, into `size`; false if `text` is not one.
bool parseSize(const char* text, Size* size) {
  int* sides[2] = {&size->width, &size->height};
  const char* p = text;
  for (int k = 0; k < 2; k++) {
    if (*p < '0' || *p > '9') {
      return false;
    }
    long n = 0;
    while (*p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      if (n > kLargestSide) {
        return false;
      }
    }
    if (n < 1 || *p != (k == 0 ? 'x' : '\0')) {
      return false;
    }
    *sides[k] = static_cast<int>(n);
    ++p;
  }
  return true;
}

// The size the program's reshape callback was last given, -1 before the first.
Size gReshaped = {-1, -1};

void reshapeAsTheProgram(int width, int height) {
  reshape(width, height);
  gReshaped = {width, height};
}

// Resizes the window to `size`, as the f key does, and waits until the program's reshape has
// taken it; false if the X server has not given it within two seconds.
bool resizeWindow(const Size& size) {
  if (gReshaped.width != size.width || gReshaped.height != size.height) {
    glutReshapeWindow(size.width, size.height);
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
  while (gReshaped.width != size.width || gReshaped.height != size.height) {
    if (Clock::now() > deadline) {
      return false;
    }
    glutMainLoopEvent();
    usleep(1000);
  }
  return true;
}

// Reads a processor list such as "0,1" or "0-3,8" into `set`; false if `text` is not one.
bool parseCpuList(const char* text, cpu_set_t* set) {
  CPU_ZERO(set);
  const char* p = text;
  auto number = [&p](long* n) {
    if (*p < '0' || *p > '9') {
      return false;
    }
    *n = 0;
    while (*p >= '0' && *p <= '9') {
      *n = *n * 10 + (*p++ - '0');
      if (*n >= CPU_SETSIZE) {
        return false;
      }
    }
    return true;
  };
  while (true) {
    long first = 0, last = 0;
    if (!number(&first)) {
      return false;
    }
    last = first;
    if (*p == '-') {
      ++p;
      if (!number(&last) || last < first) {
        return false;
      }
    }
    for (long c = first; c <= last; c++) {
      CPU_SET(c, set);
    }
    if (*p == '\0') {
      return true;
    }
    if (*p++ != ',') {
      return false;
    }
  }
}

// --render-scale's value: a scale from RenderScale::kLeast to 1, or auto; false for anything else.
bool renderScale(const char* text) {
  if (std::strcmp(text, "auto") == 0) {
    RenderScale::shared().setAuto();
    return true;
  }
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(scale >= RenderScale::kLeast && scale <= 1)) {
    return false;
  }
  RenderScale::shared().setFixed(scale);
  return true;
}

// The way named by `text` into `way`; false if it names none.
bool handOverWay(const char* text, DrawCache::HandOvers* way) {
  const struct {
    const char* name;
    DrawCache::HandOvers way;
  } kWays[] = {{"auto", DrawCache::HandOvers::kAuto},
               {"on", DrawCache::HandOvers::kOn},
               {"off", DrawCache::HandOvers::kOff}};
  for (const auto& w : kWays) {
    if (std::strcmp(text, w.name) == 0) {
      *way = w.way;
      return true;
    }
  }
  return false;
}

void printRow(const char* view, const char* drawing, const Figures& f) {
  std::printf("  %-8s %-9s %9.2f %9.2f %9.2f %9.2f %9.2f\n", view, drawing, f.median, f.min, f.max,
              f.cpu, f.app);
}

void printLiteralRatios(const Result* results);
void printBreakdown(const Result* results);

// The ratios of the literal drawing to the lists, and the breakdown of each step, of one size.
void printDetails(const Result* results) {
  if (!gLiteral) {
    std::printf("\n  (no literal drawing)");
  } else {
    printLiteralRatios(results);
  }
  if (gBothWays) {
    std::printf("\n  hand-overs off / on, median of paired frames:");
    for (int v = 0; v < kViewCount; v++) {
      std::printf(" %8.3fx", results[v].offToOn);
    }
  }
  std::printf("\n  (views in the order");
  for (const View& view : kViews) {
    std::printf(" %s", view.name);
  }
  std::printf(")\n");
  if (!gBreakdown) {
    return;
  }
  printBreakdown(results);
}

void printLiteralRatios(const Result* results) {
  std::printf("\n  literal / lists, median wall-clock:");
  for (int v = 0; v < kViewCount; v++) {
    const Result& r = results[v];
    std::printf(" %8.2fx", r.frame[kLiteral].median / r.frame[kLists].median);
  }
  std::printf("\n  the same less an empty frame:      ");
  for (int v = 0; v < kViewCount; v++) {
    const Result& r = results[v];
    const double empty = r.frame[kEmpty].median;
    std::printf(" %8.2fx", (r.frame[kLiteral].median - empty) / (r.frame[kLists].median - empty));
  }
  std::printf("\n  literal / lists, processor:        ");
  for (int v = 0; v < kViewCount; v++) {
    const Result& r = results[v];
    std::printf(" %8.2fx", r.frame[kLiteral].cpu / r.frame[kLists].cpu);
  }
  std::printf("\n  literal / lists, application thread:");
  for (int v = 0; v < kViewCount; v++) {
    const Result& r = results[v];
    std::printf("%8.2fx ", r.frame[kLiteral].app / r.frame[kLists].app);
  }
}

void printBreakdown(const Result* results) {
  const char* const kClocks[3] = {"wall-clock", "processor (all threads)",
                                  "application-thread processor"};
  for (int clock = 0; clock < 3; clock++) {
    std::printf("\n  breakdown, median %s ms of each step with glFinish after it:\n",
                kClocks[clock]);
    std::printf("  %-8s %-8s", "view", "drawing");
    for (const char* name : kStepNames) {
      std::printf(" %12s", name);
    }
    std::printf(" %9s\n", "sum");
    for (int v = 0; v < kViewCount; v++) {
      for (int d = gLiteral ? kLiteral : kLists; d <= kLists; d++) {
        std::printf("  %-8s %-8s", kViews[v].name, kDrawingNames[d]);
        double sum = 0;
        for (const Figures& f : results[v].step[d]) {
          const double ms = clock == 0 ? f.median : clock == 1 ? f.cpu : f.app;
          std::printf(" %12.2f", ms);
          sum += ms;
        }
        std::printf(" %9.2f\n", sum);
      }
    }
  }
  std::printf("\n  the empty frame's parts, median wall-clock (processor) ms:");
  for (int p = 0; p < kEmptyPartCount; p++) {
    // Every view draws the same empty frame: the first view's figures stand for all.
    const Figures& f = results[0].empty[p];
    std::printf(" %s %.2f (%.2f)", kEmptyPartNames[p], f.median, f.cpu);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const char* onlyView = nullptr;
  const char* cpus = nullptr;
  bool onlyLiteral = false;
  bool statusLine = false;
  bool shadow = false;
  double settleSeconds = 0;
  bool views = true;
  const char* replay = nullptr;
  std::vector<Size> sizes;
  DrawCache::HandOvers handOvers = DrawCache::HandOvers::kAuto;
  for (int i = 1; i < argc; i++) {
    Size size{};
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      gFrames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc) {
      gWarmup = std::max(0, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--cpus") == 0 && i + 1 < argc) {
      cpus = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
               parseSize(argv[i + 1], &size)) {
      sizes.push_back(size);
      ++i;
    } else if (std::strcmp(argv[i], "--hand-overs") == 0 && i + 1 < argc &&
               std::strcmp(argv[i + 1], "both") == 0) {
      gBothWays = true;
      kDrawingNames[kLists] = "lists on";
      ++i;
    } else if (std::strcmp(argv[i], "--hand-overs") == 0 && i + 1 < argc &&
               handOverWay(argv[i + 1], &handOvers)) {
      ++i;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 2 < argc) {
      onlyView = argv[++i];
      onlyLiteral = std::strcmp(argv[++i], "literal") == 0;
    } else if (std::strcmp(argv[i], "--status-line") == 0) {
      statusLine = true;
    } else if (std::strcmp(argv[i], "--shadow") == 0) {
      shadow = true;
    } else if (std::strcmp(argv[i], "--no-breakdown") == 0) {
      gBreakdown = false;
    } else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
      settleSeconds = std::max(0.0, std::atof(argv[++i]));
    } else if (std::strcmp(argv[i], "--no-views") == 0) {
      views = false;
    } else if (std::strcmp(argv[i], "--no-literal") == 0) {
      gLiteral = false;
    } else if (std::strcmp(argv[i], "--render-scale") == 0 && i + 1 < argc &&
               renderScale(argv[i + 1])) {
      ++i;
    } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
      replay = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: %s [--size WxH]... [--frames N] [--warmup N] [--cpus LIST]\n"
                   "       [--hand-overs auto|on|off|both] [--only VIEW literal|lists] "
                   "[--status-line] [--shadow] [--no-breakdown]\n"
                   "       [--settle SECONDS] [--no-views] [--render-scale F|auto] [--no-literal]\n"
                   "       [--replay FILE]\n"
                   "--size wants a width and a height from 1 to %d pixels, such as 1920x1080\n",
                   argv[0], kLargestSide);
      return 2;
    }
  }
  if (sizes.empty()) {
    sizes.push_back({winWidth, winHeight});
  }
  if (access("./texture/grass.bmp", R_OK) != 0) {
    std::fprintf(stderr, "frame_bench: no ./texture/ here; run it from the build folder.\n");
    return 1;
  }
  // The recording is read as the program reads it, before any window.
  FlightLog recording;
  if (replay != nullptr) {
    std::string message, warning;
    if (!loadReplay(replay, recording, message, warning)) {
      std::fprintf(stderr, "frame_bench: %s\n", message.c_str());
      return 2;
    }
    if (!warning.empty()) {
      std::fprintf(stderr, "frame_bench: %s\n", warning.c_str());
    }
  }

  // Before the GL context exists: llvmpipe starts its threads with it, and they inherit the
  // affinity and read LP_NUM_THREADS then.
  if (cpus != nullptr) {
    cpu_set_t set;
    if (!parseCpuList(cpus, &set)) {
      std::fprintf(
          stderr, "frame_bench: --cpus wants processor numbers such as 0,1 or 0-3, not %s\n", cpus);
      return 2;
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0) {
      std::fprintf(stderr, "frame_bench: cannot hold the process to processors %s: %s\n", cpus,
                   std::strerror(errno));
      return 1;
    }
    if (std::getenv("LP_NUM_THREADS") == nullptr) {
      setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set)).c_str(), 1);
    }
  }
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);

  // The window as main() opens it, at the first size, with the program's reshape callback.
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(kWindowX, kWindowY);
  glutInitWindowSize(sizes.front().width, sizes.front().height);
  glutCreateWindow(kWindowTitle);
  glutDisplayFunc([] {});  // frames are drawn by the benchmark itself
  glutReshapeFunc(reshapeAsTheProgram);
  for (int i = 0; i < 20; i++) {
    glutMainLoopEvent();  // let the window map and take its size
  }
  if (!resizeWindow(sizes.front())) {
    std::fprintf(stderr, "frame_bench: the window did not take the size %dx%d\n",
                 sizes.front().width, sizes.front().height);
    return 1;
  }
  glClearColor(0, 0, 0, 1);
  init();
  if (statusLine) {
    StatusLine::toggle();
  }
  if (shadow) {
    Shadow::toggle();
  }
  // The camera as the program starts, to begin the views again at the next size.
  const CameraPlace start = cameraPlace();

  const int screenWidth = glutGet(GLUT_SCREEN_WIDTH), screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("Hoverdrift frame benchmark: %s; X screen %dx%d\n",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), screenWidth, screenHeight);
  std::printf(
      "LP_NUM_THREADS=%s; %d processors (%s); %d frames per figure after %d warm-up "
      "frames; ms per frame\n",
      threads != nullptr ? threads : "(default)", CPU_COUNT(&allowed),
      cpus != nullptr ? cpus : "not pinned by --cpus", gFrames, gWarmup);
  for (const Size& size : sizes) {
    if (kWindowX + size.width > screenWidth || kWindowY + size.height > screenHeight) {
      std::printf(
          "note: a %dx%d window at (%d, %d) reaches beyond the screen, which shows only a part of "
          "it: give the X server a larger screen\n",
          size.width, size.height, kWindowX, kWindowY);
    }
  }

  DrawCache& cache = DrawCache::shared();
  cache.handOvers = handOvers;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string rule = HandOverRule::reason(renderer, threads, CPU_COUNT(&allowed));
  if (gBothWays) {
    std::printf("hand-overs: on and off in turn, and the program's way (its rule: %s)\n",
                rule.c_str());
  } else if (handOvers == DrawCache::HandOvers::kAuto) {
    std::printf("hand-overs: as the program draws (%s)\n", cache.handOverChoice().c_str());
  } else {
    std::printf("hand-overs: forced %s (the program's rule here: %s)\n",
                handOvers == DrawCache::HandOvers::kOn ? "on" : "off", rule.c_str());
  }

  if (onlyView != nullptr) {
    std::printf("window %dx%d\n", sizes.front().width, sizes.front().height);
    for (const View& view : kViews) {
      view.setUp();
      if (std::strcmp(view.name, onlyView) == 0) {
        const Drawing drawing = onlyLiteral ? kLiteral : kLists;
        std::vector<Sample> samples;
        for (int i = 0; i < gWarmup + gFrames; i++) {
          const Stamp begin = now();
          drawFrame(drawing);
          if (i >= gWarmup) {
            samples.push_back(since(begin));
          }
        }
        printRow(view.name, kDrawingNames[drawing], figuresOf(samples));
        return 0;
      }
    }
    std::fprintf(stderr, "frame_bench: no view %s\n", onlyView);
    return 2;
  }

  // The first frame with lists compiles them.
  const Stamp begin = now();
  drawFrame(kLists);
  const double firstFrame = since(begin).wall;
  std::printf("first frame with lists (compiles them): %.1f ms, %d quadric and fan lists\n",
              firstFrame, cache.listCount());

  // The timedemo of --replay, at the size the window has: after the views, or alone.
  auto timedemo = [&] {
    if (replay == nullptr) {
      return;
    }
    // Whatever the views left of the scene, the replay puts back its own start.
    // Not recorded first, which also warms what the replay's frames first need; then recorded
    // as the program records, and not recorded again, to compare with.
    replayFrames(recording, false);
    const ReplayResult recorded = replayFrames(recording, true);
    const ReplayResult bare = replayFrames(recording, false);
    std::printf(
        "\n  timedemo: %s, %ld frames of %d a second (%.1f s of flight), each drawn at once\n",
        replay, recorded.frames, kReplayFramesPerSecond, replayLength() / 1e6);
    std::printf("  %-8s %-9s %9s %9s %9s %9s %9s\n", "replay", "drawing", "median", "min", "max",
                "cpu", "app cpu");
    printRow("recorded", "lists", recorded.frame);
    printRow("not rec.", "lists", bare.frame);
    std::printf(
        "  the flight's own work a frame (its steps and inputs), median and mean:\n"
        "    recorded %.4f ms, %.4f ms; not recorded %.4f ms, %.4f ms\n",
        recorded.flight.median, recorded.flightMean, bare.flight.median, bare.flightMean);
    // The flight as it started, and the benchmark's own overlays as it had them.
    restoreFlightStart(recording.start);
    if (statusLine != StatusLine::shown()) {
      StatusLine::toggle();
    }
    if (shadow != Shadow::shown()) {
      Shadow::toggle();
    }
  };

  std::vector<std::vector<Result>> bySize;
  for (const Size& size : sizes) {
    if (!resizeWindow(size)) {
      std::fprintf(stderr, "frame_bench: the window did not take the size %dx%d\n", size.width,
                   size.height);
      return 1;
    }
    backToStart(start);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::printf("\nwindow %dx%d: viewport %dx%d, aspect %.4f\n", size.width, size.height,
                viewport[2], viewport[3], windowAspect);
    if (settleSeconds > 0) {
      settle(settleSeconds);
      backToStart(start);
    }
    if (!views) {
      timedemo();
      continue;
    }
    std::vector<Result> results(kViewCount);
    std::printf("  %-8s %-9s %9s %9s %9s %9s %9s\n", "view", "drawing", "median", "min", "max",
                "cpu", "app cpu");
    for (int v = 0; v < kViewCount; v++) {
      kViews[v].setUp();
      results[v] = measure();
      for (int d = 0; d < drawingsMeasured(); d++) {
        if (d != kLiteral || gLiteral) {
          printRow(kViews[v].name, kDrawingNames[d], results[v].frame[d]);
        }
      }
      const RenderScale& scale = RenderScale::shared();
      if (scale.automatic() || scale.scale() < 1) {
        std::printf("  %-8s render scale %s%s (%d changes so far)\n", kViews[v].name,
                    RenderScale::text(scale.scale()).c_str(), scale.automatic() ? ", auto" : "",
                    scale.changes());
      }
    }
    cache.literal = false;
    printDetails(results.data());
    timedemo();
    if (gBothWays || handOvers == DrawCache::HandOvers::kAuto) {
      std::printf("\n  the program's way (lists%s): %s\n", gBothWays ? " auto" : "",
                  cache.handOverChoice().c_str());
      const HandOverTrial* trial = cache.handOverTrial();
      if (trial != nullptr) {
        std::printf("  it ends the size on: %s, %d switch%s, %d pairs compared through the run\n",
                    trial->wayKept() ? "on" : "off", trial->switches(),
                    trial->switches() == 1 ? "" : "es", trial->pairsCompared());
      }
    }
    bySize.push_back(results);
  }

  if (sizes.size() > 1 && views) {
    std::printf("\nmedian wall-clock ms per frame by size (%s; the empty frame):\n",
                gBothWays ? (gLiteral ? "lists on, lists off, lists auto, then literal"
                                      : "lists on, lists off, lists auto")
                          : (gLiteral ? "lists, then literal" : "lists"));
    std::printf("  %-11s", "size");
    for (int ways = (gBothWays ? 3 : 1) + (gLiteral ? 1 : 0); ways > 0; ways--) {
      for (const View& view : kViews) {
        std::printf(" %9s", view.name);
      }
    }
    std::printf(" %9s\n", "empty");
    for (std::size_t k = 0; k < sizes.size(); k++) {
      char name[32];
      std::snprintf(name, sizeof name, "%dx%d", sizes[k].width, sizes[k].height);
      std::printf("  %-11s", name);
      for (const Result& r : bySize[k]) {
        std::printf(" %9.2f", r.frame[kLists].median);
      }
      for (int d = kListsOff; d <= kListsAuto && gBothWays; d++) {
        for (const Result& r : bySize[k]) {
          std::printf(" %9.2f", r.frame[d].median);
        }
      }
      for (const Result& r : bySize[k]) {
        if (gLiteral) {
          std::printf(" %9.2f", r.frame[kLiteral].median);
        }
      }
      std::printf(" %9.2f\n", bySize[k].front().frame[kEmpty].median);
    }
  }
  return 0;
}
