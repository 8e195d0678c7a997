// The program's command line as the tests hand it over and read it back: an argv as main gets it,
// for CommandLine to parse in the test's own process, and the usage the program prints with a
// usage error and first with --help.
#ifndef HOVERDRIFT_TESTS_SUPPORT_PROGRAMCOMMANDLINE_H
#define HOVERDRIFT_TESTS_SUPPORT_PROGRAMCOMMANDLINE_H

#include <string>
#include <vector>

namespace apptest {

const char* const kUsage =
    "Usage: hoverdrift [--textures DIR] [--fullscreen] [--fps] [--demo] [--mute]\n"
    "                  [--dead-zone PERCENT] [--render-scale SCALE|auto] [GLUT options]\n"
    "       hoverdrift --replay FILE [--speed N] [--frames DIR [--frame-rate 30|60]]\n"
    "                  [other options but --demo]\n"
    "       hoverdrift --help | --version\n";

// argc and argv as the C runtime hands them to main: the program's name "hoverdrift", then
// `args`, then the null pointer after the last. CommandLine takes its own options out of them,
// in place, as it does out of main's; both stay valid as long as this lives.
class Argv {
 public:
  explicit Argv(const std::vector<std::string>& args) : strings_{"hoverdrift"} {
    strings_.insert(strings_.end(), args.begin(), args.end());
    for (std::string& s : strings_) {
      pointers_.push_back(&s[0]);
    }
    pointers_.push_back(nullptr);
    count_ = static_cast<int>(strings_.size());
  }
  // argv points into the strings this holds.
  Argv(const Argv&) = delete;
  Argv& operator=(const Argv&) = delete;

  int* argc() { return &count_; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
  int count_ = 0;
};

}  // namespace apptest

#endif  // HOVERDRIFT_TESTS_SUPPORT_PROGRAMCOMMANDLINE_H
