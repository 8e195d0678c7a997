// main() for test programs that need a real GL context: opens the test window, then runs the tests.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define HOVERDRIFT_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOVERDRIFT_LEAK_CHECK 1
#endif
#endif
#ifdef HOVERDRIFT_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace testgl {
void createWindow(int* argc, char** argv);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testgl::createWindow(&argc, argv);
  const int result = RUN_ALL_TESTS();
#ifdef HOVERDRIFT_LEAK_CHECK
  // Check for leaks now, while Mesa's driver is still loaded: at exit it has been unloaded and its
  // process-lifetime caches show up as leaks of an unknown module that no suppression can name.
  __lsan_do_leak_check();
#endif
  return result;
}
