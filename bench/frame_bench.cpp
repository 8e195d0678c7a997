// The frame benchmark: how long the real program takes to draw one frame of the real scene in its
// real 600 x 600 GLUT window, with display lists (the program as it runs) and with the literal
// drawing that sends every call one by one, against a frame that only clears and swaps.
//
// Run it from the build folder, where ./texture/ is:
//   ./bench/frame_bench [--frames N] [--warmup N] [--cpus LIST] [--hand-overs auto|on|off]
//                       [--only VIEW literal|lists] [--status-line] [--shadow]
// --only draws just that view's full frames, for a profiler (perf record ./bench/frame_bench ...).
// --status-line draws every frame with the status line shown (i in the program), to weigh it;
// --shadow likewise with the helicopter's shadow (s).
// --hand-overs forces the glFlush calls inside the frame (DrawCache::handOver) on or off; by
// default the program's own choice (CHandOverRule.h) holds. The first lines say which way it drew
// and why. Mesa's llvmpipe draws with as many threads as LP_NUM_THREADS says (default: one per
// core), so compare LP_NUM_THREADS=2 ./bench/frame_bench with the default. --cpus 0,1 gives the
// figure of a two-core machine: the process and the rasteriser's threads are held to processors 0
// and 1, and LP_NUM_THREADS, unless set, becomes the number of processors listed (the same as
// LP_NUM_THREADS=2 taskset -c 0,1 ./bench/frame_bench). Without a display, run it under
// xvfb-run -a -s "-screen 0 1280x1024x24".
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
#include "app/overlay/CStatusLine.h"
#include "app/project_main.h"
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
enum Drawing { kEmpty, kLiteral, kLists, kDrawingCount };
const char* const kDrawingNames[kDrawingCount] = {"empty", "literal", "lists"};

// The cheapest frame: clear and swap only.
void emptyFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  glutSwapBuffers();
}

// One frame of the drawing, ending in glFinish: the program's own display() for the scene.
void drawFrame(Drawing drawing) {
  if (drawing == kEmpty) {
    emptyFrame();
  } else {
    DrawCache::shared().literal = drawing == kLiteral;
    display();
  }
  glFinish();
}

// The frame's steps, each timed on its own in the order drawObject draws them (the lists may
// draw the sky after the ground).
enum Step { kSetUp, kSky, kHelicopter, kGround, kTrees, kFinish, kStepCount };
const char* const kStepNames[kStepCount] = {"clear+camera", "sky",   "helicopter",
                                            "ground",       "trees", "light+swap"};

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
  DrawCache::shared().literal = drawing == kLiteral;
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
  glFlush();
  glutSwapBuffers();
  endStep(kFinish);
}

// What one view measured. The drawings take turns frame by frame, so that a change in the
// machine's load falls on all of them alike.
struct Result {
  Figures frame[kDrawingCount];
  Figures step[kDrawingCount][kStepCount];  // literal and lists only
};

Result measure() {
  Result result;
  std::vector<Sample> frames[kDrawingCount];
  for (int i = 0; i < gWarmup + gFrames; i++) {
    for (int d = 0; d < kDrawingCount; d++) {
      const Stamp start = now();
      drawFrame(static_cast<Drawing>(d));
      if (i >= gWarmup) {
        frames[d].push_back(since(start));
      }
    }
  }
  for (int d = 0; d < kDrawingCount; d++) {
    result.frame[d] = figuresOf(frames[d]);
  }

  std::vector<Sample> steps[kDrawingCount][kStepCount];
  for (int i = 0; i < gWarmup + gFrames; i++) {
    for (int d = kLiteral; d <= kLists; d++) {
      if (i == gWarmup) {
        for (std::vector<Sample>& s : steps[d]) {
          s.clear();
        }
      }
      steppedFrame(static_cast<Drawing>(d), steps[d]);
    }
  }
  for (int d = kLiteral; d <= kLists; d++) {
    for (int s = 0; s < kStepCount; s++) {
      result.step[d][s] = figuresOf(steps[d][s]);
    }
  }
  return result;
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
  std::printf("  %-8s %-8s %9.2f %9.2f %9.2f %9.2f %9.2f\n", view, drawing, f.median, f.min, f.max,
              f.cpu, f.app);
}

}  // namespace

int main(int argc, char** argv) {
  const char* onlyView = nullptr;
  const char* cpus = nullptr;
  bool onlyLiteral = false;
  bool statusLine = false;
  bool shadow = false;
  DrawCache::HandOvers handOvers = DrawCache::HandOvers::kAuto;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      gFrames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc) {
      gWarmup = std::max(0, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--cpus") == 0 && i + 1 < argc) {
      cpus = argv[++i];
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
    } else {
      std::fprintf(stderr,
                   "usage: %s [--frames N] [--warmup N] [--cpus LIST] [--hand-overs auto|on|off]\n"
                   "       [--only VIEW literal|lists] [--status-line] [--shadow]\n",
                   argv[0]);
      return 2;
    }
  }
  if (access("./texture/grass.bmp", R_OK) != 0) {
    std::fprintf(stderr, "frame_bench: no ./texture/ here; run it from the build folder.\n");
    return 1;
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

  // The window as main() opens it.
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(winWidth, winHeight);
  glutCreateWindow(kWindowTitle);
  glutDisplayFunc([] {});  // frames are drawn by the benchmark itself
  for (int i = 0; i < 20; i++) {
    glutMainLoopEvent();  // let the window map and take its size
  }
  glClearColor(0, 0, 0, 1);
  init();
  if (statusLine) {
    StatusLine::toggle();
  }
  if (shadow) {
    Shadow::toggle();
  }

  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("Hoverdrift frame benchmark: %dx%d window, %s\n", winWidth, winHeight,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf(
      "LP_NUM_THREADS=%s; %d processors (%s); %d frames per figure after %d warm-up "
      "frames; ms per frame\n",
      threads != nullptr ? threads : "(default)", CPU_COUNT(&allowed),
      cpus != nullptr ? cpus : "not pinned by --cpus", gFrames, gWarmup);

  DrawCache& cache = DrawCache::shared();
  cache.handOvers = handOvers;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string chosen = HandOverRule::reason(renderer, threads, CPU_COUNT(&allowed));
  const bool drawnWithHandOvers = cache.handingOver();
  std::printf(
      "hand-overs: %s, %s (the program's choice here: %s)\n", drawnWithHandOvers ? "on" : "off",
      handOvers == DrawCache::HandOvers::kAuto ? "as the program draws" : "forced", chosen.c_str());

  if (onlyView != nullptr) {
    for (const View& view : kViews) {
      view.setUp();
      if (std::strcmp(view.name, onlyView) == 0) {
        const Drawing drawing = onlyLiteral ? kLiteral : kLists;
        std::vector<Sample> samples;
        for (int i = 0; i < gWarmup + gFrames; i++) {
          const Stamp start = now();
          drawFrame(drawing);
          if (i >= gWarmup) {
            samples.push_back(since(start));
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
  const Stamp start = now();
  drawFrame(kLists);
  const double firstFrame = since(start).wall;

  Result results[kViewCount];
  std::printf("\n  %-8s %-8s %9s %9s %9s %9s %9s\n", "view", "drawing", "median", "min", "max",
              "cpu", "app cpu");
  for (int v = 0; v < kViewCount; v++) {
    kViews[v].setUp();
    results[v] = measure();
    for (int d = 0; d < kDrawingCount; d++) {
      printRow(kViews[v].name, kDrawingNames[d], results[v].frame[d]);
    }
  }
  cache.literal = false;

  std::printf("\n  literal / lists, median wall-clock:");
  for (const Result& r : results) {
    std::printf(" %8.2fx", r.frame[kLiteral].median / r.frame[kLists].median);
  }
  std::printf("\n  the same less an empty frame:      ");
  for (const Result& r : results) {
    const double empty = r.frame[kEmpty].median;
    std::printf(" %8.2fx", (r.frame[kLiteral].median - empty) / (r.frame[kLists].median - empty));
  }
  std::printf("\n  literal / lists, processor:        ");
  for (const Result& r : results) {
    std::printf(" %8.2fx", r.frame[kLiteral].cpu / r.frame[kLists].cpu);
  }
  std::printf("\n  literal / lists, application thread:");
  for (const Result& r : results) {
    std::printf("%8.2fx ", r.frame[kLiteral].app / r.frame[kLists].app);
  }
  std::printf("\n  (views in the order");
  for (const View& view : kViews) {
    std::printf(" %s", view.name);
  }
  std::printf(")\n  first frame with lists (compiles them): %.1f ms, %d quadric and fan lists\n",
              firstFrame, cache.listCount());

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
      for (int d = kLiteral; d <= kLists; d++) {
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
  return 0;
}
