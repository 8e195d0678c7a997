// HandOverRule and DrawCache::handOver: which renderers, LP_NUM_THREADS values and processor
// counts get the frame's hand-overs, and that the frame really flushes as chosen. The flushes are
// counted by a glFlush of this test program's own that passes each call on to the driver: the
// program's libraries are linked into it, so their calls reach it first.
//
// What llvmpipe does with LP_NUM_THREADS and the processors is read when its screen is made, at
// the first context, so those cases run this test program again as a child process with the
// variable set or held to chosen processors (taskset), and its one disabled test, which only such
// a child runs, reports what it drew.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/project_main.h"
#include "core/CDrawCache.h"
#include "core/CHandOverRule.h"
#include "core/CHandOverTrial.h"
#include "support/RunProgram.h"
#include "support/SceneViews.h"

namespace {

int gFlushes = 0;

}  // namespace

extern "C" void glFlush() {
  using Flush = void (*)();
  static const Flush real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "glFlush"));
  gFlushes++;
  real();
}

namespace {

const char kLlvmpipe[] = "llvmpipe (LLVM 15.0.6, 256 bits)";

// ---- The rule -----------------------------------------------------------------------------------

struct RuleCase {
  const char* renderer;
  const char* lpNumThreads;  // null: unset
  int processors;
  int threads;  // what llvmpipe would rasterise on
  bool pays;
};

// clang-format off
const RuleCase kRuleCases[] = {
    // llvmpipe by its default: one thread per processor, none on a single one, and so never a
    // processor left for this thread beside its threads.
    {kLlvmpipe,                                    nullptr, 1,  0,  false},
    {kLlvmpipe,                                    nullptr, 2,  2,  false},
    {kLlvmpipe,                                    nullptr, 3,  3,  false},
    {kLlvmpipe,                                    nullptr, 4,  4,  false},
    {kLlvmpipe,                                    nullptr, 15, 15, false},
    // LP_NUM_THREADS sets the threads; one or two pay with a processor more than that.
    {kLlvmpipe,                                    "0",     2,  0,  false},
    {kLlvmpipe,                                    "1",     15, 1,  true},
    {kLlvmpipe,                                    "1",     2,  1,  true},
    {kLlvmpipe,                                    "1",     1,  1,  false},
    {kLlvmpipe,                                    "2",     15, 2,  true},
    {kLlvmpipe,                                    "2",     3,  2,  true},
    {kLlvmpipe,                                    "2",     2,  2,  false},
    {kLlvmpipe,                                    "2",     1,  2,  false},
    {kLlvmpipe,                                    "3",     2,  3,  false},
    {kLlvmpipe,                                    "3",     15, 3,  false},
    {kLlvmpipe,                                    "16",    2,  16, false},
    // As llvmpipe reads the variable: the number it starts with, in any base, else the default;
    // at most 32, and a negative count is taken as more than that.
    {kLlvmpipe,                                    "",      2,  2,  false},
    {kLlvmpipe,                                    "two",   15, 15, false},
    {kLlvmpipe,                                    "2x",    4,  2,  true},
    {kLlvmpipe,                                    " 1",    4,  1,  true},
    {kLlvmpipe,                                    "0x2",   4,  2,  true},
    {kLlvmpipe,                                    "-1",    15, 32, false},
    {kLlvmpipe,                                    "100",   2,  32, false},
    {kLlvmpipe,                                    nullptr, 64, 32, false},
    {kLlvmpipe,                                    "99999999999999999999", 15, 32, false},
    // Other renderers never, whatever the threads.
    {"softpipe",                                   "1",     15, 1,  false},
    {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",   "1",     15, 1,  false},
    {"AMD Radeon RX 580 Series (radeonsi, polaris10)", nullptr, 2, 2, false},
    {"",                                           nullptr, 2,  2,  false},
    {nullptr,                                      nullptr, 2,  2,  false},
};
// clang-format on

TEST(HandOverRule, PaysOnlyForLlvmpipeOnOneOrTwoThreadsWithAProcessorToSpare) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(std::string(c.renderer != nullptr ? c.renderer : "(no renderer)") +
                 ", LP_NUM_THREADS=" + (c.lpNumThreads != nullptr ? c.lpNumThreads : "(unset)") +
                 ", " + std::to_string(c.processors) + " processors");
    EXPECT_EQ(HandOverRule::rasteriserThreads(c.lpNumThreads, c.processors), c.threads);
    EXPECT_EQ(HandOverRule::pays(c.renderer, c.lpNumThreads, c.processors), c.pays);
    const std::string reason = HandOverRule::reason(c.renderer, c.lpNumThreads, c.processors);
    EXPECT_EQ(reason.rfind(c.pays ? "on: " : "off: ", 0), 0u) << reason;
  }
}

TEST(HandOverRule, SoftwareRenderersByName) {
  const struct {
    const char* renderer;
    bool software;
  } kCases[] = {{kLlvmpipe, true},
                {"softpipe", true},
                {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", true},
                {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                {nullptr, false}};
  for (const auto& c : kCases) {
    EXPECT_EQ(HandOverRule::softwareRenderer(c.renderer), c.software)
        << (c.renderer != nullptr ? c.renderer : "(none)");
  }
}

// ---- The frame's flushes ------------------------------------------------------------------------

// The glFlush calls of one drawObject, from the program's start view.
int flushesInAFrame(bool literal, DrawCache::HandOvers way) {
  DrawCache& cache = DrawCache::shared();
  cache.literal = literal;
  cache.handOvers = way;
  beginFrame();
  gFlushes = 0;
  myWorld.drawObject(textures);
  const int flushes = gFlushes;
  glFinish();
  cache.literal = false;
  cache.handOvers = DrawCache::HandOvers::kAuto;
  return flushes;
}

class HandOvers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    init();  // the program's GL settings and its seven textures, from ./texture/
    testgl::setUpScene(testgl::sceneView(testgl::kFixedViews[0]));
    // A first frame compiles the lists and learns the sky's last texture coordinate.
    beginFrame();
    myWorld.drawObject(textures);
    glFinish();
  }
};

// After the clear, between the helicopter's three parts, after the helicopter and after the
// ground: at least five. None with hand-overs off, and none in the literal drawing either way.
TEST_F(HandOvers, TheFrameFlushesOnlyWhenHandingOver) {
  const int on = flushesInAFrame(false, DrawCache::HandOvers::kOn);
  EXPECT_GE(on, 5);
  EXPECT_EQ(flushesInAFrame(false, DrawCache::HandOvers::kOff), 0);
  EXPECT_EQ(flushesInAFrame(true, DrawCache::HandOvers::kOn), 0);
  EXPECT_EQ(flushesInAFrame(true, DrawCache::HandOvers::kOff), 0);
  const bool pays = HandOverRule::paysHere();
  EXPECT_EQ(flushesInAFrame(false, DrawCache::HandOvers::kAuto), pays ? on : 0);
  EXPECT_EQ(DrawCache::shared().handingOver(), pays);
}

// Run only as the child of ByLlvmpipesOwnThreadCount: prints the renderer and how many flushes a
// frame made by the program's choice.
TEST_F(HandOvers, DISABLED_ChildReport) {
  const int flushes = flushesInAFrame(false, DrawCache::HandOvers::kAuto);
  std::printf("renderer=%s\nflushes=%d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              flushes);
}

struct ChildCase {
  const char* name;
  const char* lpNumThreads;  // null: unset
  int pinnedProcessors;      // 0: not pinned
  bool handsOver;
};

const ChildCase kChildCases[] = {
    {"one thread", "1", 0, true},
    {"two threads", "2", 0, true},
    {"no threads", "0", 0, false},
    {"four threads", "4", 0, false},
    {"two processors, one thread", "1", 2, true},
    {"three processors, two threads", "2", 3, true},
    {"two processors, default threads", nullptr, 2, false},
    {"two processors, two threads", "2", 2, false},
    {"one processor, default threads", nullptr, 1, false},
    {"four processors, default threads", nullptr, 4, false},
    {"two processors, eight threads", "8", 2, false},
};

// The first `count` processors this process may run on, as taskset's list, or "" if fewer.
std::string processorList(int count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) {
    return "";
  }
  std::string list;
  int found = 0;
  for (int c = 0; c < CPU_SETSIZE && found < count; c++) {
    if (CPU_ISSET(c, &set)) {
      list += (found++ > 0 ? "," : "") + std::to_string(c);
    }
  }
  return found == count ? list : "";
}

// The program `name` as found on the PATH, or "".
std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) {
      to = dirs.size();
    }
    const std::string candidate = dirs.substr(from, to - from) + "/" + name;
    if (to > from && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    from = to + 1;
  }
  return "";
}

std::string selfPath() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "";
}

TEST_F(HandOvers, ByLlvmpipesOwnThreadCount) {
  const std::string self = selfPath();
  ASSERT_FALSE(self.empty());
  const std::string taskset = onPath("taskset");
  const int on = flushesInAFrame(false, DrawCache::HandOvers::kOn);
  for (const ChildCase& c : kChildCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    if (c.pinnedProcessors > 0) {
      const std::string list = processorList(c.pinnedProcessors);
      if (list.empty() || taskset.empty()) {
        std::printf("%s: left out, %s\n", c.name,
                    list.empty() ? "too few processors here" : "no taskset on the PATH");
        continue;
      }
      args = {taskset, "-c", list};
    }
    args.insert(args.end(), {self, "--gtest_also_run_disabled_tests",
                             "--gtest_filter=HandOvers.DISABLED_ChildReport"});
    std::vector<std::string> set;
    std::vector<std::string> unset;
    if (c.lpNumThreads != nullptr) {
      set.push_back(std::string("LP_NUM_THREADS=") + c.lpNumThreads);
    } else {
      unset.push_back("LP_NUM_THREADS");
    }
    const runprog::Result child = runprog::run(args, "", set, unset);
    ASSERT_EQ(child.status, 0) << child.out << child.err;
    int flushes = -1;
    bool llvmpipe = false;
    for (const std::string& line : runprog::lines(child.out)) {
      if (line.rfind("flushes=", 0) == 0) {
        flushes = std::atoi(line.c_str() + std::strlen("flushes="));
      }
      if (line.rfind("renderer=", 0) == 0) {
        llvmpipe = line.find("llvmpipe") != std::string::npos;
      }
    }
    ASSERT_TRUE(llvmpipe) << "the child did not draw with llvmpipe:\n" << child.out;
    EXPECT_EQ(flushes, c.handsOver ? on : 0) << child.out;
  }
}

// ---- The program's trial ------------------------------------------------------------------------

struct TrialCase {
  const char* renderer;
  const char* lpNumThreads;  // null: unset
  int processors;
  bool tried;     // the first frames try both ways
  bool compared;  // the ways are compared through the run
};

// clang-format off
const TrialCase kTrialCases[] = {
    // llvmpipe on one to four threads of its own.
    {kLlvmpipe,                                    "1",     1,  true,  true},
    {kLlvmpipe,                                    "1",     15, true,  true},
    {kLlvmpipe,                                    "2",     2,  true,  true},
    {kLlvmpipe,                                    nullptr, 2,  true,  true},
    {kLlvmpipe,                                    nullptr, 3,  true,  true},
    {kLlvmpipe,                                    "4",     4,  true,  true},
    {kLlvmpipe,                                    nullptr, 4,  true,  true},
    {kLlvmpipe,                                    "4",     2,  true,  true},
    // On so many threads that the hand-overs mostly cost: compared through the run only.
    {kLlvmpipe,                                    "5",     15, false, true},
    {kLlvmpipe,                                    nullptr, 5,  false, true},
    {kLlvmpipe,                                    nullptr, 15, false, true},
    {kLlvmpipe,                                    "-1",    4,  false, true},
    // Drawing in the calling thread: nothing to compare.
    {kLlvmpipe,                                    nullptr, 1,  false, false},
    {kLlvmpipe,                                    "0",     4,  false, false},
    // Other renderers never.
    {"softpipe",                                   "2",     4,  false, false},
    {"AMD Radeon RX 580 Series (radeonsi, polaris10)", nullptr, 4, false, false},
    {nullptr,                                      "2",     4,  false, false},
};
// clang-format on

TEST(HandOverRule, TriedOnlyWithLlvmpipeOnOneToFourThreads) {
  for (const TrialCase& c : kTrialCases) {
    const std::string name =
        std::string(c.renderer != nullptr ? c.renderer : "(no renderer)") +
        ", LP_NUM_THREADS=" + (c.lpNumThreads != nullptr ? c.lpNumThreads : "(unset)") + ", " +
        std::to_string(c.processors) + " processors";
    EXPECT_EQ(HandOverRule::worthTrying(c.renderer, c.lpNumThreads, c.processors), c.tried) << name;
    EXPECT_EQ(HandOverRule::worthComparing(c.renderer, c.lpNumThreads, c.processors), c.compared)
        << name;
  }
}

// LP_NUM_THREADS as the program's choice reads it, set for one test and put back after it. The
// choice is made again under it: llvmpipe keeps the threads it started with, which only the
// frames' times see, and the trial runs whatever this machine's processors.
class TrialThreads {
 public:
  explicit TrialThreads(const char* threads) {
    const char* old = std::getenv("LP_NUM_THREADS");
    had_ = old != nullptr;
    old_ = had_ ? old : "";
    setenv("LP_NUM_THREADS", threads, 1);
    DrawCache::shared().chooseHandOversAgain();
  }
  ~TrialThreads() {
    if (had_) {
      setenv("LP_NUM_THREADS", old_.c_str(), 1);
    } else {
      unsetenv("LP_NUM_THREADS");
    }
    DrawCache::shared().chooseHandOversAgain();
  }
  TrialThreads(const TrialThreads&) = delete;
  TrialThreads& operator=(const TrialThreads&) = delete;

 private:
  bool had_;
  std::string old_;
};

bool trialRunsHere() {
  return HandOverRule::worthTrying(reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                   std::getenv("LP_NUM_THREADS"),
                                   HandOverRule::processorsAllowed());
}

// Where the hand-overs can gain anything (llvmpipe on a few threads of its own), the first frames
// with the program's choice try both ways, in blocks, and then one way is kept: each frame
// flushes as handingOver() said before it, the way changes only between frames, and the trial
// ends after HandOverTrial::kFrames frames. Elsewhere the rule's way holds from the first frame.
TEST_F(HandOvers, TheFirstFramesTryBothWaysThenOneIsKept) {
  DrawCache& cache = DrawCache::shared();
  const int on = flushesInAFrame(false, DrawCache::HandOvers::kOn);
  for (const char* threads : {"2", "12"}) {
    SCOPED_TRACE(std::string("LP_NUM_THREADS=") + threads);
    const TrialThreads set(threads);
    const bool trial = trialRunsHere();
    EXPECT_EQ(trial, std::string(threads) == "2");
    std::vector<bool> ways;
    for (int frame = 0; frame < HandOverTrial::kFrames + 4; frame++) {
      const bool way = cache.handingOver();
      ways.push_back(way);
      EXPECT_EQ(flushesInAFrame(false, DrawCache::HandOvers::kAuto), way ? on : 0)
          << "frame " << frame;
    }
    const bool rule = HandOverRule::paysHere();
    for (int frame = 0; frame < HandOverTrial::kUncountedFrames; frame++) {
      EXPECT_EQ(ways[frame], rule) << "frame " << frame;
    }
    const auto trialEnd = ways.begin() + HandOverTrial::kFrames;
    EXPECT_EQ(std::count(ways.begin(), trialEnd, !rule) > 0, trial)
        << "the other way is tried only where a trial runs";
    EXPECT_EQ(std::count(trialEnd, ways.end(), ways.back()), ways.end() - trialEnd)
        << "one way is kept after the trial";
    const std::string choice = cache.handOverChoice();
    EXPECT_EQ(choice.find("trying"), std::string::npos) << choice;
    std::printf("the program's way here with LP_NUM_THREADS=%s: %s\n", threads, choice.c_str());
  }
}

// Through the run, the way kept and the other are compared every few seconds: a block of
// HandOverTrial::kFramesPerBlock frames or more drawn the other way, each flushing as handingOver()
// said, and then the way kept again. With many threads there is no first trial, so the first frames
// are all the rule's way, and the first comparison is the first other way drawn.
TEST_F(HandOvers, ThroughTheRunABlockIsDrawnTheOtherWayNowAndThen) {
  DrawCache& cache = DrawCache::shared();
  const int on = flushesInAFrame(false, DrawCache::HandOvers::kOn);
  const TrialThreads set("12");
  ASSERT_FALSE(trialRunsHere());
  const bool rule = HandOverRule::paysHere();
  std::vector<bool> ways;
  // Frames until the comparison's block is over: it comes after kSecondsBetweenComparisons of
  // frames, which the bound leaves room for many times over.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline &&
         (std::count(ways.begin(), ways.end(), !rule) == 0 || ways.back() != rule)) {
    const bool way = cache.handingOver();
    ways.push_back(way);
    ASSERT_EQ(flushesInAFrame(false, DrawCache::HandOvers::kAuto), way ? on : 0)
        << "frame " << ways.size();
  }
  const auto first = std::find(ways.begin(), ways.end(), !rule);
  ASSERT_NE(first, ways.end()) << "no comparison in 30 s of frames";
  EXPECT_GE(first - ways.begin(),
            HandOverTrial::kFramesBetweenComparisons + HandOverTrial::kFramesPerBlock);
  // A block of at least kFramesPerBlock frames, more where they are short.
  const long other = std::count(ways.begin(), ways.end(), !rule);
  EXPECT_GE(other, HandOverTrial::kFramesPerBlock);
  EXPECT_LE(other, HandOverTrial::kMostFramesPerBlock);
  EXPECT_EQ(std::count(first, first + other, !rule), other)
      << "the other way's frames come in one block";
  std::printf("the first comparison after %ld frames: %s\n",
              static_cast<long>(first - ways.begin()), cache.handOverChoice().c_str());
}

// Frames drawn literally or with a forced way are not the trial's, and a frame at another viewport
// size starts it again: it then takes its whole count of frames from there.
TEST_F(HandOvers, TheTrialCountsOnlyItsOwnFramesAtOneSize) {
  const TrialThreads set("2");
  ASSERT_TRUE(trialRunsHere()) << DrawCache::shared().handOverChoice();
  DrawCache& cache = DrawCache::shared();
  auto deciding = [&cache] { return cache.handOverChoice().find("trying") != std::string::npos; };
  auto drawUntilDecided = [&] {
    int frames = 0;
    while (deciding() && frames < 10 * HandOverTrial::kFrames) {
      flushesInAFrame(false, DrawCache::HandOvers::kAuto);
      frames++;
      for (int other = 0; other < 2; other++) {
        flushesInAFrame(true, DrawCache::HandOvers::kAuto);
        flushesInAFrame(false, other == 0 ? DrawCache::HandOvers::kOn : DrawCache::HandOvers::kOff);
      }
    }
    return frames;
  };
  for (int frame = 0; frame < HandOverTrial::kFrames / 2; frame++) {
    flushesInAFrame(false, DrawCache::HandOvers::kAuto);
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glViewport(0, 0, viewport[2] / 2, viewport[3]);
  EXPECT_EQ(drawUntilDecided(), HandOverTrial::kFrames);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // Once decided, another size changes nothing.
  const std::string choice = cache.handOverChoice();
  flushesInAFrame(false, DrawCache::HandOvers::kAuto);
  EXPECT_EQ(cache.handOverChoice(), choice);
}

}  // namespace
