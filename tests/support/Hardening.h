// What Debian's hardening-check says of a program, held to what a hardened build gives: for the
// built program (test_install) and the packaged one (test_package).
#ifndef HOVERDRIFT_TESTS_SUPPORT_HARDENING_H
#define HOVERDRIFT_TESTS_SUPPORT_HARDENING_H

#include <string>
#include <vector>

namespace hardening {

struct Tools {
  const char* hardeningCheck;  // hardening-check
  const char* cxx;             // the compiler, which names the C library's start file
  const char* readelf;
  const char* objdump;
};

// One line for each check that the program fails, empty when it passes them all. `fortified`
// says whether the program was built with _FORTIFY_SOURCE (not at -O0).
std::vector<std::string> faults(const Tools& tools, const std::string& program, bool fortified);

}  // namespace hardening

#endif  // HOVERDRIFT_TESTS_SUPPORT_HARDENING_H
