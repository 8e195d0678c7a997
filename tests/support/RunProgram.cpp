/*
 * Starts a program with fork and execve, gathers its two output streams through pipes until both
 * close or the time limit passes, then reaps it. The environment and the argument arrays are built
 * before the fork, so that the child need not allocate them. The other functions serve the tests
 * that judge such a run: they make folders, read and write files, and compare text. The path
 * predicates draw their messages from listing(), which turns an unreadable folder into text as
 * well.
 */
#include "support/RunProgram.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/ProcessState.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace runprog {

namespace {

using Clock = std::chrono::steady_clock;
// How long the pipes are read after the program was killed at its limit.
constexpr auto kAfterKill = std::chrono::seconds(5);
constexpr auto kWaitPause = std::chrono::milliseconds(10);

// Copies this process's environment without the names in `set` and `unset`, then appends `set`.
// With A=1 inherited and A=2 in `set`, the inherited entry is dropped, so the child gets A=2 once
// and not two entries for one name.
std::vector<std::string> environment(const std::vector<std::string>& set,
                                     const std::vector<std::string>& unset) {
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::string asan;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; e++) {
    const std::string name = nameOf(*e);
    // Dropped in every case, because the entry is rebuilt at the end from the value saved below:
    // an inherited "verbosity=1" becomes "verbosity=1:detect_leaks=0".
    bool dropped = name == "ASAN_OPTIONS";
    for (const std::string& s : set) {
      dropped = dropped || name == nameOf(s);
    }
    for (const std::string& u : unset) {
      dropped = dropped || name == u;
    }
    if (name == "ASAN_OPTIONS") {
      asan = std::string(*e).substr(name.size() + 1);
    }
    if (!dropped) {
      env.emplace_back(*e);
    }
  }
  env.insert(env.end(), set.begin(), set.end());
  // Later options win, so this adds to whatever the run asks for.
  env.push_back("ASAN_OPTIONS=" + (asan.empty() ? "" : asan + ":") + "detect_leaks=0");
  return env;
}

}  // namespace

Result run(const std::vector<std::string>& args, const std::string& dir,
           const std::vector<std::string>& set, const std::vector<std::string>& unset,
           int limitSeconds) {
  Result result;
  const std::vector<std::string> env = environment(set, unset);
  // These hold pointers into `args` and `env`, which both live until run() returns. Building them
  // allocates, which must not happen between fork and exec.
  std::vector<char*> argv = execArray(args), envp = execArray(env);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) {
    return result;
  }
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec; the alarm outlives the exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The pipes' write ends become the program's standard output and error, which survive the
    // exec. The original descriptors are then closed, so that a pipe reaches its end once the
    // program closes its own stream.
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    procstate::allowTracing();
    procstate::allowCore();
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      // The exit statuses tell the two failures apart as a shell would: 126 when the folder cannot
      // be entered, 127 when execve returns, which it does only on failure. They reach the caller
      // as result.status.
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent must give up its copies of the write ends, or read() would never report the end of
  // a pipe and every run would last until its limit.
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }
  // Both pipes are read as they fill, so that a program that writes much to one of them never
  // waits on the other. A program still running at the limit has its state saved, then is
  // killed; what it started and left running may still hold the pipes open, so reading ends a
  // little later whatever they do.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open = 2;
  auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
  bool killed = false;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // This branch can be taken twice. The first time it saves the state, which needs the process
    // still alive, then kills it and sets a new deadline five seconds on; the second time it gives
    // up on the pipes.
    if (left <= 0) {
      if (killed) {
        break;
      }
      procstate::saveRunning(pid, args[0]);
      kill(pid, SIGKILL);
      killed = true;
      deadline = Clock::now() + kAfterKill;
      continue;
    }
    // A timeout returns 0 with no events set, so the loop below does nothing and the next pass
    // finds the deadline reached.
    if (poll(fds, 2, static_cast<int>(left)) < 0) {
      break;
    }
    for (int i = 0; i < 2; i++) {
      // When the last writer has closed, poll may report POLLHUP without POLLIN; read() then
      // returns 0 and the pipe is closed here.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          into[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
          close(fds[i].fd);
          // poll ignores entries with a negative descriptor, and the clean-up after the loop skips
          // them too.
          fds[i].fd = -1;
          open--;
        }
      }
    }
  }
  for (pollfd& f : fds) {
    if (f.fd >= 0) {
      close(f.fd);
    }
  }
  if (!killed) {
    // The pipes closed, but the program may still run (it closed them itself).
    int wstatus = 0;
    // With WNOHANG, waitpid returns 0 as long as the child runs, so the original deadline can
    // still be enforced here.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        procstate::saveRunning(pid, args[0]);
        kill(pid, SIGKILL);
        killed = true;
        break;
      }
      std::this_thread::sleep_for(kWaitPause);
    }
    if (!killed) {
      procstate::saveCrashed(pid, wstatus, args[0], dir);
      // A program ended by a signal has no exit status, so the result keeps its -1.
      if (WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
      }
      return result;
    }
  }
  // Reaps the killed child so that it does not remain a zombie. Its status is not wanted: the
  // result keeps -1, along with the output gathered so far.
  waitpid(pid, nullptr, 0);
  return result;
}

std::string freshFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const char* env = std::getenv("HOVERDRIFT_TEST_OUTPUT");
  // A variable set to an empty value counts as not set.
  const fs::path base = (env != nullptr && *env != '\0') ? env : "test-output";
  const fs::path dir = fs::absolute(base / name);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  // Unlike the removal above, a failure here throws, so no caller goes on with a folder that could
  // not be made.
  fs::create_directories(dir);
  return dir.lexically_normal().string();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves the stream failed, so the first iterator already equals
  // the end and the string is empty.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

namespace {

// What a folder holds, its names in order, or why it cannot be read.
std::string listing(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<std::string> names;
  // The overloads taking `error` do not throw; a failure ends the loop and is reported below
  // instead of a partial list.
  for (fs::directory_iterator i(folder, error), end; !error && i != end; i.increment(error)) {
    names.push_back(i->path().filename().string());
  }
  if (error) {
    return folder.string() + " cannot be read: " + error.message();
  }
  std::sort(names.begin(), names.end());
  std::string text = folder.string() + " holds";
  for (const std::string& name : names) {
    text += " " + name;
  }
  return names.empty() ? folder.string() + " is empty" : text;
}

// What is at `path`: a file and its size, a folder, something else, or nothing.
std::string whatIsAt(const std::string& path, const std::filesystem::file_status& status) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_regular_file(status)) {
    return "a file of " + std::to_string(fs::file_size(path, error)) + " bytes";
  }
  return !fs::exists(status)        ? "nothing"
         : fs::is_directory(status) ? "a folder"
                                    : "something other than a file or a folder";
}

// Describes the path on success too, since GoogleTest shows that message when an EXPECT_FALSE
// fails.
testing::AssertionResult answer(bool yes, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string what = whatIsAt(path, fs::status(path, error));
  if (yes) {
    return testing::AssertionSuccess() << "at " << path << " is " << what;
  }
  return testing::AssertionFailure()
         << "at " << path << " is " << what << "; " << listing(fs::path(path).parent_path());
}

// The part searched for as a message quotes it: its newlines and tabs as \n and \t.
std::string quoted(const std::string& part) {
  std::string out = "\"";
  for (char c : part) {
    out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
  }
  return out + "\"";
}

}  // namespace

testing::AssertionResult contains(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) {
    return testing::AssertionFailure()
           << quoted(part) << " is not in the " << text.size() << " bytes of text:\n"
           << text;
  }
  // The line (or lines) the part is found on.
  const std::size_t before = text.rfind('\n', at);
  const std::size_t start = before == std::string::npos ? 0 : before + 1;
  const std::size_t last = at + (part.empty() ? 0 : part.size() - 1);
  const std::size_t end = std::min(text.find('\n', last), text.size());
  // When the part is a lone newline, `start` is one past `end`; the check keeps the unsigned
  // length from wrapping round.
  return testing::AssertionSuccess() << quoted(part) << " is in the text, on line "
                                     << 1 + std::count(text.begin(), text.begin() + start, '\n')
                                     << ": " << text.substr(start, end > start ? end - start : 0);
}

testing::AssertionResult exists(const std::string& path) {
  return answer(std::filesystem::exists(path), path);
}

testing::AssertionResult isFile(const std::string& path) {
  return answer(std::filesystem::is_regular_file(path), path);
}

testing::AssertionResult isEmptyFolder(const std::string& path) {
  std::error_code error;
  // On an error is_empty answers false, and listing() then says why the folder cannot be read.
  if (std::filesystem::is_empty(path, error) && !error) {
    return testing::AssertionSuccess() << path << " is empty";
  }
  return testing::AssertionFailure() << listing(path);
}

std::string firstDifferentLine(const std::string& a, const std::string& b) {
  const std::vector<std::string> one = lines(a);
  const std::vector<std::string> two = lines(b);
  for (std::size_t i = 0; i < one.size() || i < two.size(); i++) {
    const std::string x = i < one.size() ? "'" + one[i] + "'" : "(none)";
    const std::string y = i < two.size() ? "'" + two[i] + "'" : "(none)";
    if (x != y) {
      return "line " + std::to_string(i + 1) + ": " + x + " against " + y;
    }
  }
  return "";
}

// Empty lines are kept, but a final newline starts no further line: "a\n\nb\n" gives "a", "" and
// "b", and an empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

std::string buildDir() {
  const char* dir = std::getenv("HOVERDRIFT_BINARY_DIR");
  return dir != nullptr ? dir : ".";
}

std::vector<char*> execArray(const std::vector<std::string>& strings) {
  std::vector<char*> array;
  for (const std::string& s : strings) {
    // execve's parameter type wants char* although it does not write to the strings, hence the
    // cast.
    array.push_back(const_cast<char*>(s.c_str()));
  }
  array.push_back(nullptr);
  return array;
}

}  // namespace runprog
