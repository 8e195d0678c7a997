// LeakSanitizer's check, made on request while Mesa's driver is still loaded: at exit the driver
// has been unloaded, and what it keeps for the life of the process shows as leaks of an unknown
// module that no suppression can name. Once made, no check is made again at exit.
#ifndef HOVERDRIFT_TESTS_SUPPORT_LEAKCHECK_H
#define HOVERDRIFT_TESTS_SUPPORT_LEAKCHECK_H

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

// Checks for leaks now in a sanitizer build; does nothing in any other.
inline void checkLeaksNow() {
#ifdef HOVERDRIFT_LEAK_CHECK
  __lsan_do_leak_check();
#endif
}

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_LEAKCHECK_H
