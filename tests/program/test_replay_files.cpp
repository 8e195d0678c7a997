// The built program handed a --replay file it cannot fly again, or a --frames folder it cannot
// write into: one line on standard error that names the file, the line and what is wrong,
// nothing on standard output, status 2, and no window. The program runs without an X display, so
// that one that went on to open its window would end with freeglut's line and status 1 instead.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

runprog::Result runWithoutDisplay(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {HOVERDRIFT_PROGRAM};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return runprog::run(args, "", {}, {"DISPLAY", "WAYLAND_DISPLAY"}, 60);
}

std::string sourceDir() {
  const char* dir = std::getenv("HOVERDRIFT_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
}

// The recorded minute of the repository.
std::string recordedFlightPath() {
  return sourceDir() + "/docs/flight.txt";
}

struct FileCase {
  const char* name;
  std::string text;     // what the file holds
  std::string message;  // what it says after "hoverdrift: PATH"
};

TEST(ReplayFiles, AFileThatIsNoRecordingItFliesEndsItWithItsLineAndStatus2) {
  const std::string dir = runprog::freshFolder("replay_files");
  const std::string flight = runprog::readFile(recordedFlightPath());
  ASSERT_GT(flight.size(), 1000u);
  const std::size_t cut = flight.find('\n', flight.size() / 2) + 1;
  // The first event's line, the recording's fifteenth, given another in its place.
  const std::size_t first = flight.find("\nstart\n") + 7;
  const std::size_t second = flight.find('\n', first) + 1;
  auto withFirstEvent = [&](const std::string& line) {
    return flight.substr(0, first) + line + flight.substr(second);
  };
  const FileCase cases[] = {
      {"a picture", runprog::readFile(sourceDir() + "/docs/first-frame.png"),
       ":1: not a recorded flight: it does not begin with 'hoverdrift-flight'"},
      {"empty", "", ":1: not a recorded flight: the file is empty"},
      {"another version",
       "hoverdrift-flight 7 hoverdrift 9.0.0\n" + flight.substr(flight.find('\n') + 1),
       ":1: a recording in version 7 of the format; this program reads version 1"},
      {"cut short", flight.substr(0, cut),
       ":" + std::to_string(runprog::lines(flight.substr(0, cut)).size() + 1) +
           ": cut short: the recording ends before its 'end' line"},
      {"cut inside a line", flight.substr(0, cut - 5),
       ":" + std::to_string(runprog::lines(flight.substr(0, cut)).size()) +
           ": cut short: the file ends inside this line"},
      {"a bad line", withFirstEvent("16667 stepp 17\n"),
       ":15: 'stepp' is not an event of a recorded flight"},
      {"an input none of the controls is", withFirstEvent("0 key q\n"),
       ":15: 'key q' is no input of the program's controls"},
      {"an input that is no part of a flight", withFirstEvent("0 key p\n"),
       ":15: 'key p' is no part of a flight: a replay does not run it"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    for (char& ch : name) {
      ch = ch == ' ' ? '-' : ch;
    }
    const std::string path = dir + "/" + name + ".txt";
    runprog::writeFile(path, c.text);
    const runprog::Result r = runWithoutDisplay({"--replay", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hoverdrift: " + path + c.message + "\n");
  }
}

TEST(ReplayFiles, WhatIsNoRegularFileIsRefusedBeforeAByteOfItIsRead) {
  const std::string dir = runprog::freshFolder("replay_not_files");
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string zero = dir + "/zero";
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  // A file of more bytes than any recording, with nothing in them but a hole.
  const std::string large = dir + "/large.txt";
  {
    std::ofstream out(large);
    out << "hoverdrift-flight 1 hoverdrift 1.0.0\n";
  }
  ASSERT_EQ(truncate(large.c_str(), 13 << 20), 0);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {dir, ": not a regular file but a folder"},
      {fifo, ": not a regular file but a FIFO"},
      {zero, ": not a regular file but a character device"},
      {large, ": larger than 12582912 bytes"},
      {dir + "/missing.txt", ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const runprog::Result r = runWithoutDisplay({"--replay", c.path});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hoverdrift: " + c.path + c.message + "\n");
  }
}

TEST(ReplayFiles, AFramesFolderItCannotWriteIntoEndsItWithStatus2) {
  const std::string dir = runprog::freshFolder("replay_frames_folders");
  const std::string flight = recordedFlightPath();
  const std::string file = dir + "/a-file";
  runprog::writeFile(file, "not a folder");
  const std::string used = dir + "/used";
  ASSERT_EQ(mkdir(used.c_str(), 0755), 0);
  runprog::writeFile(used + "/frame-000001.png", "a frame of another video");
  const struct {
    std::string folder;
    std::string message;
  } cases[] = {
      {file, "'" + file + "' is not a folder"},
      {used,
       "'" + used + "' holds frames already (frame-000001.png): name an empty or a new folder"},
      {dir + "/no/such", "cannot make the folder '" + dir + "/no/such': No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const runprog::Result r = runWithoutDisplay({"--replay", flight, "--frames", c.folder});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hoverdrift: option '--frames': " + c.message + "\n");
  }
  EXPECT_EQ(runprog::readFile(used + "/frame-000001.png"), "a frame of another video");
}

}  // namespace
