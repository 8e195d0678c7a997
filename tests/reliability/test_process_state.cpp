// What the test programs' runners save of a process that hangs or crashes, so that a failure
// seen once in many runs names its cause: the state and backtraces of a program that outlives its
// limit (runprog::run) or that a test gives up on (xprog::Child), the core's backtraces of one
// that crashes, and a test program's own backtraces when it crashes itself or still runs near its
// time limit. The process is
// process_state_fixture, which hangs or crashes in functions named for it. And the processor time
// the tests read of a process or a thread (procstate::processorTicks).
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/ProcessState.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

namespace fs = std::filesystem;

// Long enough for the fixture to start and say it is ready on a busy machine, short enough for
// a test.
constexpr int kHangLimitSeconds = 5;
constexpr auto kReadyLimit = std::chrono::seconds(30);

// The files in the test output folder whose names start with `prefix` and end with `suffix`.
std::vector<std::string> saved(const std::string& prefix, const std::string& suffix) {
  std::vector<std::string> found;
  for (const fs::directory_entry& e : fs::directory_iterator(testgl::outputDir())) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      found.push_back(e.path().string());
    }
  }
  return found;
}

void removeSaved(const std::string& prefix) {
  for (const std::string& path : saved(prefix, "")) {
    fs::remove(path);
  }
}

std::string thisTest() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(t->test_suite_name()) + "." + t->name();
}

// The one file saved under `prefix` with `suffix`, or "" (with a failure) if there is not one.
std::string theSaved(const std::string& prefix, const std::string& suffix) {
  const std::vector<std::string> files = saved(prefix, suffix);
  EXPECT_EQ(files.size(), 1u) << "files " << prefix << "*" << suffix << " in "
                              << testgl::outputDir();
  return files.size() == 1 ? runprog::readFile(files[0]) : "";
}

// What every saved state of a hanging fixture holds: the process's status, each thread's
// wchan, and gdb's backtrace through the function it waits in.
void expectHangingState(const std::string& state) {
  EXPECT_TRUE(runprog::contains(state, "State:"));
  EXPECT_TRUE(runprog::contains(state, "wchan "));
  EXPECT_TRUE(runprog::contains(state, "waitInTheFixture"));
}

// This thread's processor time in seconds, as the kernel counts it.
double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A thread's ticks follow the processor time it uses, whatever else the machine runs: they grow
// by the time it spins (the kernel's own count of it, so a busy machine that lends it less of a
// processor changes nothing) and stand still while it sleeps. Read from another field of the
// stat line (the page faults just before, say), they would not.
TEST(ProcessState, ProcessorTicksFollowTheTimeAThreadSpinsAndStandStillWhileItSleeps) {
  const std::string stat = "/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/stat";
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  constexpr double kSpinSeconds = 0.5;
  const long before = procstate::processorTicks(stat);
  ASSERT_GE(before, 0);
  const double start = threadSeconds();
  volatile unsigned long spins = 0;
  while (threadSeconds() - start < kSpinSeconds) {
    spins = spins + 1;
  }
  const long spun = procstate::processorTicks(stat);
  EXPECT_NEAR(static_cast<double>(spun - before), kSpinSeconds * ticksPerSecond,
              0.1 * kSpinSeconds * ticksPerSecond);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LE(procstate::processorTicks(stat) - spun, 2);
  EXPECT_EQ(procstate::processorTicks("/proc/self/task/0/stat"), -1);
}

TEST(ProcessState, AProgramThatOutlivesItsLimitHasItsStateSaved) {
  removeSaved(thisTest());
  const runprog::Result r = runprog::run({FIXTURE, "hang"}, "", {}, {}, kHangLimitSeconds);
  EXPECT_EQ(r.status, -1) << "the hanging program was not ended";
  ASSERT_TRUE(runprog::contains(r.out, "ready")) << "the fixture did not start within the limit";
  expectHangingState(theSaved(thisTest() + "-", "-state.txt"));
}

// Run only by the case below, as programs of their own (they are disabled otherwise): one gives
// up on a hanging child as a test that waits in vain does, the other ends it on purpose as a test
// that has seen what it needed does.
void startHanging(xprog::Child& child, const std::string& out) {
  ASSERT_TRUE(child.start({FIXTURE, "hang"}, xprog::environmentWith({}), "", -1, "", out));
  ASSERT_TRUE(xprog::waitUntil([&] { return runprog::contains(runprog::readFile(out), "ready"); },
                               kReadyLimit));
}

TEST(ProcessStateInner, DISABLED_GivesUp) {
  xprog::Child child;
  startHanging(child, testgl::outputDir() + "/process_state_gives_up.txt");
  ADD_FAILURE() << "gave up on the child";
}

TEST(ProcessStateInner, DISABLED_EndsItOnPurpose) {
  xprog::Child child;
  startHanging(child, testgl::outputDir() + "/process_state_on_purpose.txt");
  child.kill();
}

TEST(ProcessState, AChildIsSavedWhenTheTestGaveUpOnItAndOnlyThen) {
  struct Case {
    const char* inner;
    int status;  // of the inner test program
    bool saved;
  };
  for (const Case& c : {Case{"GivesUp", 1, true}, Case{"EndsItOnPurpose", 0, false}}) {
    SCOPED_TRACE(c.inner);
    const std::string prefix = std::string("ProcessStateInner.DISABLED_") + c.inner + "-";
    removeSaved(prefix);
    const runprog::Result r = runprog::run(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
         std::string("--gtest_filter=ProcessStateInner.DISABLED_") + c.inner});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.saved) {
      expectHangingState(theSaved(prefix, "-state.txt"));
    } else {
      EXPECT_EQ(saved(prefix, ""), std::vector<std::string>())
          << "a child ended on purpose had its state saved";
    }
  }
}

TEST(ProcessState, ACrashLeavesItsBacktraces) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer turns core dumps off";
#endif
  removeSaved(thisTest());
  const std::string dir = runprog::freshFolder("process_state_crash");
  const runprog::Result r = runprog::run({FIXTURE, "crash"}, dir);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer turns core dumps off; it reports the abort with its stack itself.
  EXPECT_TRUE(runprog::contains(r.err, "crashInTheFixture"));
  EXPECT_TRUE(runprog::contains(r.err, "ABRT"));
#else
  EXPECT_EQ(r.status, -1) << "the fixture did not crash";
  const std::string crash = theSaved(thisTest() + "-", "-crash.txt");
  EXPECT_TRUE(runprog::contains(crash, "crashInTheFixture"));
  EXPECT_TRUE(runprog::contains(crash, "signal 6"));
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    ADD_FAILURE() << "left behind: " << e.path();
  }
#endif
}

// CTest ends a test at its limit without a word; a test program still running near it saves its
// own backtraces, and runs on.
TEST(ProcessState, ATestProgramStillRunningNearItsLimitLeavesItsBacktraces) {
  removeSaved("process_state_fixture-");
  // The backtraces a quarter of the limit before it: at 3 s.
  const std::string err = testgl::outputDir() + "/process_state_own_hang.txt";
  xprog::Child fixture;
  ASSERT_TRUE(fixture.start({FIXTURE, "hang"}, xprog::environmentWith({"HOVERDRIFT_TEST_LIMIT=4"}),
                            "", -1, err));
  // gdb takes up to a minute on a busy machine.
  EXPECT_TRUE(xprog::waitUntil(
      [&] { return runprog::contains(runprog::readFile(err), "the backtraces are saved in"); },
      std::chrono::seconds(90)));
  EXPECT_FALSE(fixture.exited()) << "the fixture " << xprog::describe(fixture.status())
                                 << " instead of running on";
  const std::string hang = theSaved("process_state_fixture-", "-hang.txt");
  EXPECT_TRUE(runprog::contains(hang, "waitInTheFixture"));
  EXPECT_TRUE(runprog::contains(hang, "near its time limit"));
  EXPECT_TRUE(runprog::contains(runprog::readFile(err), "waitInTheFixture")) << "not in its output";
  fixture.kill();
}

// In a program built with the sanitizers an abort (a failed check of glibc's or a library's) is
// the runtime's to report: with the defaults every sanitizer build links in, it prints the stack
// as it does for a crash. Held in every build, not only the sanitizer round's.
TEST(ProcessState, AnAbortInASanitizedProgramPrintsItsStack) {
#if !defined(FIXTURE_SANITIZED)
  GTEST_SKIP() << "ThreadSanitizer's build has no program with AddressSanitizer";
#else
  const std::string dir = runprog::freshFolder("process_state_sanitized_abort");
  const runprog::Result r = runprog::run({FIXTURE_SANITIZED, "crash"}, dir);
  EXPECT_NE(r.status, 0) << "the fixture did not abort";
  EXPECT_TRUE(runprog::contains(r.err, "AddressSanitizer: ABRT"));
  EXPECT_TRUE(runprog::contains(r.err, "crashInTheFixture"));
#endif
}

TEST(ProcessState, ATestProgramsOwnCrashLeavesItsBacktraces) {
  removeSaved("process_state_fixture-");
  const std::string dir = runprog::freshFolder("process_state_own_crash");
  const runprog::Result r = runprog::run({FIXTURE, "selfcrash"}, dir);
  EXPECT_EQ(r.status, -1) << "the fixture did not end by its signal: " << r.err;
  EXPECT_TRUE(runprog::contains(r.err, "the backtraces are saved in"));
  const std::string crash = theSaved("process_state_fixture-", "-crash.txt");
  EXPECT_TRUE(runprog::contains(crash, "trapInTheFixture"));
}

}  // namespace
