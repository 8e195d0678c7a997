// Running a program to its end as a shell does, with its standard output and standard error
// collected: for the command line, the start-up messages and the install and package tools.
// Needs no X display (a test hands the program one through `set` when it needs one).
#ifndef HOVERDRIFT_TESTS_SUPPORT_RUNPROGRAM_H
#define HOVERDRIFT_TESTS_SUPPORT_RUNPROGRAM_H

#include <string>
#include <vector>

// GoogleTest's, declared only: a file that includes Xlib before GoogleTest cannot include the
// latter after it, and the tests that use these predicates include GoogleTest themselves.
namespace testing {
class AssertionResult;
}  // namespace testing

namespace runprog {

struct Result {
  int status = -1;  // exit status, or -1 if it did not end by itself with one
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs args[0] (a path) with `args` in `dir` (here, if empty), with this process's environment
// less the variables named in `unset` and with each NAME=value of `set` put in, and waits for it.
// A program still running after `limitSeconds` has its state saved into the test output
// (ProcessState) and is killed; one that dumps core has its core's backtraces saved.
// LeakSanitizer's report at exit is turned off in the child: it would replace the exit status
// these tests are about, and the program's leaks are the leak run's business.
Result run(const std::vector<std::string>& args, const std::string& dir = "",
           const std::vector<std::string>& set = {}, const std::vector<std::string>& unset = {},
           int limitSeconds = 120);

// A new empty folder of this name in the test output folder (what was there before is removed),
// with an absolute path: the tests' files stay there to look at when a test fails.
std::string freshFolder(const std::string& name);

// The whole file, or an empty string.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// The lines of `text`, without their newlines.
std::vector<std::string> lines(const std::string& text);

// The first line in which two texts differ, as "line 12: 'this' against 'that'" (a missing line
// as "(none)"), or an empty string when they are the same.
std::string firstDifferentLine(const std::string& a, const std::string& b);

// Whether `part` is in `text`: the line it is found on, or the whole text it is not in.
testing::AssertionResult contains(const std::string& text, const std::string& part);

// Whether there is anything at `path` (std::filesystem::exists), and what: or what its folder
// holds instead.
testing::AssertionResult exists(const std::string& path);
// Whether `path` is a regular file: its size, or what is there instead and what its folder holds.
testing::AssertionResult isFile(const std::string& path);

// Whether the folder `path` is empty (std::filesystem::is_empty): the names it holds if not.
testing::AssertionResult isEmptyFolder(const std::string& path);

// The build folder the tests run in (HOVERDRIFT_BINARY_DIR), or "." when it is not set.
std::string buildDir();

// The strings as execve takes its argv and envp: pointers into `strings`, which must outlive
// them, and a null pointer last.
std::vector<char*> execArray(const std::vector<std::string>& strings);

}  // namespace runprog

#endif  // HOVERDRIFT_TESTS_SUPPORT_RUNPROGRAM_H
