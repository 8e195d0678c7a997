// A library to preload into the built program while pace_figures watches it: it counts the
// program's frames, each glutSwapBuffers, in a shared file the benchmark reads. The program is
// run as it is built, or as an older build of it, without a change.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<long>* gFrames = nullptr;

// The file named by HOVERDRIFT_SWAP_COUNTER holds the count, zero at start.
__attribute__((constructor)) void openCounter() {
  const char* path = std::getenv("HOVERDRIFT_SWAP_COUNTER");
  if (path == nullptr) {
    return;
  }
  const int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  void* shared = mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (shared != MAP_FAILED) {
    gFrames = static_cast<std::atomic<long>*>(shared);
  }
}

}  // namespace

extern "C" void glutSwapBuffers() {
  using Swap = void (*)();
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
  if (gFrames != nullptr) {
    gFrames->fetch_add(1, std::memory_order_relaxed);
  }
  real();
}
