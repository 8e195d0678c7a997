// What a process was doing when a test gave up on it or it crashed, saved into the test output
// folder (HOVERDRIFT_TEST_OUTPUT) before it is ended: a hang or a crash that comes once in many
// runs then names its cause the first time it is seen.
//
// For a running process: its /proc status, and for each thread its name, its state, the kernel
// function it sleeps in (wchan) and the system call it is in, then gdb's backtrace of every thread
// (gdb -batch -p PID -ex 'thread apply all bt'). For a process that dumped core: gdb's backtraces
// from the core, which is removed then. For the test program itself: a handler of fatal signals
// that has gdb take its own backtraces before it dies.
#ifndef HOVERDRIFT_TESTS_SUPPORT_PROCESSSTATE_H
#define HOVERDRIFT_TESTS_SUPPORT_PROCESSSTATE_H

#include <sys/types.h>

#include <string>

namespace procstate {

// True if the running test has failed so far (GoogleTest's view); false outside a test.
bool testHasFailed();

// Lets any process of the same user trace this one, as gdb does when it attaches to take
// backtraces: with Yama's ptrace_scope at 1 only a process's ancestors may, and gdb, started by
// the test, is none of the program's. Async-signal-safe: called between fork and exec.
void allowTracing();

// Lets this process dump core when a fatal signal ends it, whatever the shell's limit, so that
// saveCrashed() finds the core. Async-signal-safe: called between fork and exec.
void allowCore();

// Saves the state of the running process `pid` (`what` names it: its program) into
// <output>/<label>-<pid>-state.txt, prints it on standard output, and answers the file's path.
// The label is the running test's name when there is one. Takes a few seconds (gdb), at most
// about a minute.
std::string saveRunning(pid_t pid, const std::string& what);

// After `pid`, running `program` in the folder `dir` (the test's own if empty), ended with the
// wait status `status`: if a signal ended it and it dumped core there, saves gdb's backtraces of
// the core beside its state as saveRunning() does, removes the core, and answers the file's path;
// otherwise answers an empty string.
std::string saveCrashed(pid_t pid, int status, const std::string& program, const std::string& dir);

// The processor time (user and system, in clock ticks) from a /proc stat file: /proc/PID/stat for
// a process's threads together, /proc/PID/task/TID/stat for one thread. -1 when the file cannot
// be read (the process has gone).
long processorTicks(const std::string& statFile);

// Installs, for each fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE) that has no handler
// yet (a sanitizer's own comes first), a handler that has gdb save this process's backtraces into
// <output>/<name>-<pid>-crash.txt and then lets the signal end the process as it would have.
void saveOwnCrashes(const std::string& name);

// Arms an alarm `seconds` from now: if this process still runs then, gdb saves its backtraces
// into <output>/<name>-<pid>-hang.txt, which is also copied to standard error, and the process
// runs on (its limit, CTest's, ends it). For a test program that hangs in itself, where no
// runner of a child is there to save them. Takes SIGALRM, which no test program uses otherwise.
void saveOwnHang(const std::string& name, unsigned seconds);

}  // namespace procstate

#endif  // HOVERDRIFT_TESTS_SUPPORT_PROCESSSTATE_H
