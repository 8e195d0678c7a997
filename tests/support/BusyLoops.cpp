/*
 * Loads the processors with forked children that spin until the object's destructor kills and
 * reaps them.
 */
#include "support/BusyLoops.h"

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace load {

BusyLoops::BusyLoops(int count, unsigned int limitSeconds) {
  for (int i = 0; i < count; i++) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Only async-signal-safe calls after the fork: the test may run threads of its own.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Zero sets no alarm, so the child would spin until killed.
      alarm(limitSeconds);
      for (volatile unsigned long spin = 0;; spin = spin + 1) {
      }
    }
    // A failed fork is skipped, so fewer than count loops may run.
    if (pid > 0) {
      pids_.push_back(pid);
    }
  }
}

BusyLoops::~BusyLoops() {
  for (pid_t pid : pids_) {
    kill(pid, SIGKILL);
  }
  for (pid_t pid : pids_) {
    waitpid(pid, nullptr, 0);
  }
}

int BusyLoops::twicePerProcessor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Counts only processors this process may run on: pinned to 3, it returns 6.
  const int processors = sched_getaffinity(0, sizeof set, &set) == 0
                             ? CPU_COUNT(&set)
                             : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  return 2 * (processors > 0 ? processors : 1);
}

}  // namespace load
