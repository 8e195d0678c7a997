// Load beside a test: child processes that each keep a processor busy, as a compiler run does
// while the user flies. Each is bounded in time by an alarm of its own, in case the test is ended
// without a chance to stop them, and is ended by its process id when the loops go.
#ifndef HOVERDRIFT_TESTS_SUPPORT_BUSYLOOPS_H
#define HOVERDRIFT_TESTS_SUPPORT_BUSYLOOPS_H

#include <sys/types.h>

#include <vector>

namespace load {

class BusyLoops {
 public:
  // Starts `count` loops, each ending by itself after `limitSeconds` at the latest.
  BusyLoops(int count, unsigned int limitSeconds);
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;
  // Ends every loop still running, by its id, and waits for it.
  ~BusyLoops();

  // How many loops started.
  int count() const { return static_cast<int>(pids_.size()); }

  // Twice the processors this process may run on: the load the sound must ride out.
  static int twicePerProcessor();

 private:
  std::vector<pid_t> pids_;
};

}  // namespace load

#endif  // HOVERDRIFT_TESTS_SUPPORT_BUSYLOOPS_H
