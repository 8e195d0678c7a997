/*
 * Runs a program with fork and execve, gathers its two output streams through pipes until both
 * reach their end, then waits for it to take its exit status. The environment and the argument
 * arrays are built before the fork, because the child must not allocate memory between fork and
 * exec. The other functions are small helpers for files, folders and text.
 */
#include "support/RunProgram.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace runprog {

namespace {

std::vector<std::string> environment(const std::vector<std::string>& set,
                                     const std::vector<std::string>& unset) {
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::string asan;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; e++) {
    const std::string name = nameOf(*e);
    // The inherited ASAN_OPTIONS is held back and joined with the leak setting at the end:
    // "verbosity=1" becomes "verbosity=1:detect_leaks=0".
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
  // These arrays point into args and env, so both must stay unchanged until the child has called
  // execve.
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
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    // The folder changes before the exec, so a relative args[0] is looked up from dir.
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    alarm(static_cast<unsigned>(limitSeconds));
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // A pipe reports its end only when every write end is closed; if the parent kept its own copies
  // open, the loop below would never finish.
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }
  // Both pipes are read as they fill, so that a program that writes much to one of them never
  // waits on the other.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      break;
    }
    for (int i = 0; i < 2; i++) {
      // A stream closed with nothing left to read may raise POLLHUP alone; the read then returns 0
      // and the pipe is closed here.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          into[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
          close(fds[i].fd);
          // poll() ignores negative descriptors, so a finished stream no longer wakes the loop
          // while the other is still open.
          fds[i].fd = -1;
          open--;
        }
      }
    }
  }
  int wstatus = 0;
  // A program ended by a signal, the alarm's included, keeps status -1. A failed exec shows as 127
  // and a failed chdir as 126.
  if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  }
  return result;
}

std::string freshFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const char* env = std::getenv("HOVERDRIFT_TEST_OUTPUT");
  const fs::path base = (env != nullptr && *env != '\0') ? env : "test-output";
  const fs::path dir = fs::absolute(base / name);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  // Without an error code this call throws, so a folder that cannot be made does not go unnoticed.
  fs::create_directories(dir);
  return dir.lexically_normal().string();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  // "a\n\nb\n" gives "a", "" and "b": empty lines are kept, but a final newline adds no further
  // line.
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
    // execve takes pointers to non-const characters but does not write through them, so casting
    // const away changes nothing in the strings.
    array.push_back(const_cast<char*>(s.c_str()));
  }
  array.push_back(nullptr);
  return array;
}

}  // namespace runprog
