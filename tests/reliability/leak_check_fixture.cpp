// LeakSanitizer's check beside a dynamic TLS block that starts 16 bytes past a page boundary, the
// place GCC 12.2's sanitizer runtime misreads when it intercepts __tls_get_addr (see
// cmake/sanitizer_defaults.cpp), with 77 bytes leaked on purpose, for test_sanitizer_defaults.
//
//   leak_check_fixture MODULE   loads MODULE (leak_check_tls_module), places its block, leaks,
//                               checks for leaks now and says where the block landed
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/LeakCheck.h"

namespace {

// The block is a heap chunk of glibc's asking, 24 bytes as the module's. With AddressSanitizer's
// 16-byte chunk header each such chunk takes 48 bytes, and a run of 24-byte allocations walks
// through them a chunk at a time.
constexpr std::size_t kBlockBytes = 24;
constexpr std::uintptr_t kChunkBytes = 48;
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kMisreadOffset = 16;
constexpr int kMostAllocations = 100000;
constexpr std::size_t kLeakBytes = 77;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: leak_check_fixture MODULE\n");
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "leak_check_fixture: %s\n", dlerror());
    return 2;
  }
  auto blockStart = reinterpret_cast<long* (*)()>(dlsym(module, "tlsBlockStart"));
  if (blockStart == nullptr) {
    std::fprintf(stderr, "leak_check_fixture: no tlsBlockStart in %s\n", argv[1]);
    return 2;
  }
  // Allocates until the chunk after the last two falls 16 bytes past a page, then lets glibc
  // allocate the block, which takes that chunk.
  std::vector<void*> kept;
  kept.reserve(kMostAllocations);
  std::uintptr_t previous = 0;
  for (int i = 0; i < kMostAllocations; i++) {
    void* p = std::malloc(kBlockBytes);
    kept.push_back(p);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
    if (previous != 0 && at - previous == kChunkBytes &&
        (at + kChunkBytes) % kPage == kMisreadOffset) {
      break;
    }
    if (previous != 0 && previous - at == kChunkBytes &&
        (at - kChunkBytes) % kPage == kMisreadOffset) {
      break;
    }
    previous = at;
  }
  const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(blockStart());
  std::fprintf(stderr, "leak_check_fixture: the TLS block starts %lu bytes past a page\n",
               static_cast<unsigned long>(block % kPage));
  void* leaked = std::malloc(kLeakBytes);
  static_cast<volatile char*>(leaked)[0] = 1;
  leaked = nullptr;
  testgl::checkLeaksNow();
  for (void* p : kept) {
    std::free(p);
  }
  return 0;
}
