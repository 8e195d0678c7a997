#include "support/Hardening.h"

#include <algorithm>

#include "support/RunProgram.h"

namespace hardening {

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) {
    s.pop_back();
  }
  return s;
}

// The end-branch instructions in objdump's disassembly.
std::size_t endBranches(const std::string& code) {
  std::size_t count = 0;
  for (std::size_t at = code.find("endbr64"); at != std::string::npos;
       at = code.find("endbr64", at + 1)) {
    count++;
  }
  return count;
}

// One line of hardening-check's report and the answers that pass; none listed: any answer.
struct Check {
  const char* name;
  std::vector<std::string> passing;
};

}  // namespace

std::vector<std::string> faults(const Tools& tools, const std::string& program, bool fortified) {
  // The linker marks a program as protected against stray indirect jumps and returns only when
  // every object in it is, the C library's start files too: Debian 12's glibc builds them
  // without the mark, so there the program's own code must show -fcf-protection instead.
  const std::string startFile = trimmed(runprog::run({tools.cxx, "-print-file-name=Scrt1.o"}).out);
  const bool startFileMarked =
      runprog::run({tools.readelf, "-n", startFile}).out.find("x86 feature: IBT, SHSTK") !=
      std::string::npos;
  // hardening-check recognises stack-clash probes only in a frame larger than a page, which this
  // program does not have, and says "unknown" then; a "no" would be a fault.
  const Check checks[] = {
      {"Position Independent Executable", {"yes"}},
      {"Stack protected", {"yes"}},
      {"Fortify Source functions",
       fortified ? std::vector<std::string>{"yes (some protected functions found)"}
                 : std::vector<std::string>{}},
      {"Read-only relocations", {"yes"}},
      {"Immediate binding", {"yes"}},
      {"Stack clash protection",
       {"yes", "unknown, no -fstack-clash-protection instructions found"}},
      {"Control flow integrity", {startFileMarked ? "yes" : "no, not found!"}},
  };
  const std::vector<std::string> report =
      runprog::lines(runprog::run({tools.hardeningCheck, program}).out);
  std::vector<std::string> found;
  for (const Check& c : checks) {
    const std::string head = std::string(" ") + c.name + ": ";
    std::string answer = "(no such line)";
    for (const std::string& line : report) {
      if (line.rfind(head, 0) == 0) {
        answer = line.substr(head.size());
      }
    }
    const bool any = c.passing.empty() && answer != "(no such line)";
    if (!any && std::find(c.passing.begin(), c.passing.end(), answer) == c.passing.end()) {
      found.push_back(std::string(c.name) + ": " + answer);
    }
  }
  if (!startFileMarked) {
    // -fcf-protection puts an end-branch instruction at every function's entry: the program has
    // more of them than the start files linked into every program bring along.
    std::size_t startFilesCount = 0;
    for (const char* file : {"Scrt1.o", "crti.o", "crtbeginS.o", "crtendS.o", "crtn.o"}) {
      const std::string path =
          trimmed(runprog::run({tools.cxx, std::string("-print-file-name=") + file}).out);
      startFilesCount += endBranches(runprog::run({tools.objdump, "-d", path}).out);
    }
    const std::size_t count = endBranches(runprog::run({tools.objdump, "-d", program}).out);
    if (count <= startFilesCount) {
      found.push_back("Control flow integrity: " + std::to_string(count) +
                      " endbr64, no more than the start files' " + std::to_string(startFilesCount));
    }
  }
  return found;
}

}  // namespace hardening
