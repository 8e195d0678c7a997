#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace procstate {

namespace {

// gdb takes a few seconds to read the symbols of a GL program's hundred libraries; one that has
// not finished by then is itself stuck.
constexpr int kGdbLimitSeconds = 60;
constexpr long kGdbPollNanoseconds = 50 * 1000 * 1000;

// The signals whose default action ends a process with a core.
const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};

std::string outputDir() {
  const char* env = std::getenv("HOVERDRIFT_TEST_OUTPUT");
  const std::string dir = (env != nullptr && *env != '\0') ? env : "test-output";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

// The running test's name, fit for a file name, or `fallback` outside a test.
std::string label(const std::string& fallback) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : fallback;
  for (char& c : name) {
    if (c == '/' || c == ' ') {
      c = '_';
    }
  }
  return name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// gdb's path from PATH, or "" when there is none.
std::string findGdb() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/gdb";
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return "";
}

// gdb's options that hold for every use here: no user settings, no questions, no downloads of
// debugging information over the network.
std::vector<std::string> gdbCommand(const std::string& gdb) {
  return {gdb, "-batch", "-nx", "-iex", "set debuginfod enabled off", "-ex", "set pagination off"};
}

// Waits for `child` for up to kGdbLimitSeconds, then kills it. Async-signal-safe.
void waitOrKill(pid_t child) {
  const timespec pause = {0, kGdbPollNanoseconds};
  const long polls = kGdbLimitSeconds * (1000000000L / kGdbPollNanoseconds);
  for (long i = 0; i < polls; i++) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != 0) {
      return;
    }
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Runs gdb with `args`, its output appended to `fd`, for at most kGdbLimitSeconds.
void runGdb(const std::vector<std::string>& args, int fd) {
  std::vector<char*> argv;
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (child > 0) {
    waitOrKill(child);
  }
}

// Async-signal-safe.
void append(int fd, const char* text, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, text + done, size - done);
    if (n <= 0) {
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void append(int fd, const char* text) {
  append(fd, text, std::strlen(text));
}

void append(int fd, const std::string& text) {
  append(fd, text.data(), text.size());
}

// Each thread's name, state, wchan and system call, from /proc.
std::string threads(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid) + "/task";
  std::string text;
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) {
    return "(no " + base + ")\n";
  }
  std::vector<std::string> ids;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') {
      ids.emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  for (const std::string& id : ids) {
    const std::string task = base + "/" + id;
    const std::string stat = firstLine(task + "/stat");
    // The state follows the name, which is in parentheses and may hold spaces.
    const std::size_t close = stat.rfind(')');
    const std::string state =
        close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2, 1) : "?";
    text += "thread " + id + " (" + firstLine(task + "/comm") + "): state " + state + ", wchan " +
            firstLine(task + "/wchan") + ", syscall " + firstLine(task + "/syscall") + "\n";
  }
  return text;
}

// Writes `header`, then gdb's answer to `gdbArgs`, into a new file `path`; prints the file on
// standard output and answers its path.
std::string save(const std::string& path, const std::string& header,
                 const std::vector<std::string>& gdbArgs) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::printf("cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return "";
  }
  append(fd, header);
  const std::string gdb = findGdb();
  if (gdb.empty()) {
    append(fd, "(no gdb on PATH: no backtraces)\n");
  } else {
    std::vector<std::string> args = gdbCommand(gdb);
    args.insert(args.end(), gdbArgs.begin(), gdbArgs.end());
    append(fd, "\n$ gdb ... " + gdbArgs.back() + "\n");
    runGdb(args, fd);
  }
  close(fd);
  std::printf("=== saved in %s:\n%s=== end of %s\n", path.c_str(), readFile(path).c_str(),
              path.c_str());
  std::fflush(stdout);
  return path;
}

// Where the kernel put the core of `pid` (running `program`), relative paths from `dir`, or ""
// when it sent the core to a program (a pattern starting with '|') or named it otherwise.
std::string corePath(pid_t pid, const std::string& program, const std::string& dir) {
  const std::string pattern = firstLine("/proc/sys/kernel/core_pattern");
  if (pattern.empty() || pattern[0] == '|') {
    return "";
  }
  std::string name;
  bool hasPid = false;
  for (std::size_t i = 0; i < pattern.size(); i++) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      name += pattern[i];
      continue;
    }
    const char field = pattern[++i];
    if (field == 'p' || field == 'P') {
      name += std::to_string(pid);
      hasPid = true;
    } else if (field == 'e') {
      // The kernel's name of the process: the file's name, cut to 15 characters.
      name += std::filesystem::path(program).filename().string().substr(0, 15);
    } else if (field == '%') {
      name += '%';
    } else {
      return "";
    }
  }
  if (!hasPid && firstLine("/proc/sys/kernel/core_uses_pid") == "1") {
    name += "." + std::to_string(pid);
  }
  if (name[0] != '/') {
    name = (dir.empty() ? std::filesystem::current_path().string() : dir) + "/" + name;
  }
  return name;
}

// For the fatal-signal handler, everything made before the signal comes.
std::string gCrashPath;
std::vector<std::string> gCrashArgs;
std::vector<char*> gCrashArgv;

// Allocates nothing and takes no lock: the signal may have come from inside malloc, holding its
// lock, on a heap it found corrupted. vfork, unlike fork, runs no handlers that take the heap's
// locks.
void onFatalSignal(int signal) {
  const int fd = open(gCrashPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    append(fd, "A fatal signal; gdb's backtraces of this test program:\n");
    const pid_t child = vfork();
    if (child == 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      execv(gCrashArgv[0], gCrashArgv.data());
      _exit(127);
    }
    if (child > 0) {
      waitOrKill(child);
    }
    close(fd);
    append(STDERR_FILENO, "\nA fatal signal: the backtraces are saved in ");
    append(STDERR_FILENO, gCrashPath.c_str());
    append(STDERR_FILENO, "\n");
  }
  // The handler was installed to run once: the signal, raised again, now ends the process.
  raise(signal);
}

// For the alarm's handler, everything made before the alarm comes. Made on first use: the alarm
// is armed from a test program's static initialiser (TestLimit.cpp), which may run before this
// file's own.
struct OwnHang {
  std::string path;
  std::string header;
  std::vector<std::string> args;
  std::vector<char*> argv;
};
OwnHang& ownHang() {
  static OwnHang hang;
  return hang;
}

// As onFatalSignal, allocating nothing: the alarm may come while a thread holds malloc's lock.
void onHang(int /*signal*/) {
  const OwnHang& hang = ownHang();
  const int fd = open(hang.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return;
  }
  append(fd, hang.header);
  const pid_t child = vfork();
  if (child == 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    execv(hang.argv[0], hang.argv.data());
    _exit(127);
  }
  if (child > 0) {
    waitOrKill(child);
  }
  // The backtraces in the test's output too, which CTest shows of a test it ended.
  append(STDERR_FILENO, "\n");
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    append(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  append(STDERR_FILENO, "\nStill running near its time limit: the backtraces are saved in ");
  append(STDERR_FILENO, hang.path.c_str());
  append(STDERR_FILENO, "\n");
}

// gdb's command line for this process's threads and their backtraces, as execv takes it.
std::vector<std::string> ownBacktraces(const std::string& gdb) {
  std::vector<std::string> args = gdbCommand(gdb);
  for (const char* a : {"-ex", "info threads", "-ex", "thread apply all bt", "-p"}) {
    args.emplace_back(a);
  }
  args.push_back(std::to_string(getpid()));
  return args;
}

}  // namespace

bool testHasFailed() {
  return ::testing::Test::HasFailure();
}

void allowTracing() {
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
}

void allowCore() {
  rlimit core;
  if (getrlimit(RLIMIT_CORE, &core) == 0) {
    core.rlim_cur = core.rlim_max;
    setrlimit(RLIMIT_CORE, &core);
  }
}

std::string saveRunning(pid_t pid, const std::string& what) {
  const std::string id = std::to_string(pid);
  const std::string path = outputDir() + "/" + label("process") + "-" + id + "-state.txt";
  std::string header =
      "Process " + id + " (" + what + ") still running when the test gave up on it.\n";
  header += readFile("/proc/" + id + "/status");
  header += threads(pid);
  return save(path, header, {"-ex", "info threads", "-ex", "thread apply all bt", "-p", id});
}

std::string saveCrashed(pid_t pid, int status, const std::string& program, const std::string& dir) {
  if (!WIFSIGNALED(status) || !WCOREDUMP(status)) {
    return "";
  }
  const std::string core = corePath(pid, program, dir);
  if (core.empty() || access(core.c_str(), R_OK) != 0) {
    std::printf(
        "process %d (%s) dumped core, but not where this test can read it (core_pattern "
        "%s)\n",
        static_cast<int>(pid), program.c_str(), firstLine("/proc/sys/kernel/core_pattern").c_str());
    return "";
  }
  const std::string id = std::to_string(pid);
  const std::string path = outputDir() + "/" + label("process") + "-" + id + "-crash.txt";
  const std::string header = "Process " + id + " (" + program + ") ended by signal " +
                             std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                             ") and dumped core.\n";
  const std::string saved = save(path, header, {"-ex", "thread apply all bt", program, core});
  std::remove(core.c_str());
  return saved;
}

void saveOwnCrashes(const std::string& name) {
  const std::string gdb = findGdb();
  if (gdb.empty()) {
    return;
  }
  const std::string pid = std::to_string(getpid());
  gCrashPath = std::filesystem::absolute(outputDir() + "/" + name + "-" + pid + "-crash.txt");
  gCrashArgs = ownBacktraces(gdb);
  gCrashArgv.clear();
  for (std::string& a : gCrashArgs) {
    gCrashArgv.push_back(a.data());
  }
  gCrashArgv.push_back(nullptr);
  allowTracing();
  for (int signal : kFatalSignals) {
    struct sigaction old = {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void saveOwnHang(const std::string& name, unsigned seconds) {
  const std::string gdb = findGdb();
  if (gdb.empty()) {
    return;
  }
  OwnHang& hang = ownHang();
  const std::string pid = std::to_string(getpid());
  hang.path = std::filesystem::absolute(outputDir() + "/" + name + "-" + pid + "-hang.txt");
  hang.header = "Process " + pid + " (" + name + ") still running " + std::to_string(seconds) +
                " s after it started, near its time limit; gdb's backtraces of it:\n";
  hang.args = ownBacktraces(gdb);
  hang.argv.clear();
  for (std::string& a : hang.args) {
    hang.argv.push_back(a.data());
  }
  hang.argv.push_back(nullptr);
  allowTracing();
  struct sigaction action = {};
  action.sa_handler = onHang;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  alarm(seconds);
}

long processorTicks(const std::string& statFile) {
  std::ifstream in(statFile);
  std::string line;
  if (!std::getline(in, line)) {
    return -1;
  }
  // The command name, field 2, is in parentheses and may hold spaces: count from its end.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) {
    return -1;
  }
  std::istringstream fields(line.substr(close + 2));
  // Fields from 3 on: state, ppid, pgrp, session, tty_nr, tpgid, flags, minflt, cminflt, majflt,
  // cmajflt, utime, stime.
  std::string skip;
  for (int i = 3; i <= 13; i++) {
    fields >> skip;
  }
  long utime = 0, stime = 0;
  if (!(fields >> utime >> stime)) {
    return -1;
  }
  return utime + stime;
}

}  // namespace procstate
