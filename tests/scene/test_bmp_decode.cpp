// The BMP decoder: every format on small fixtures, every kind of broken file, the loader's
// messages, files that are no regular files (a device, a FIFO, a socket, a folder) and files
// longer than their bitmap, a file the user may not read, and the BMP Suite conformance images
// when they are at hand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "scene/auxdib.h"
#include "support/BmpCases.h"
#include "support/BmpWriter.h"

namespace {

using bmpfix::Bytes;
using bmpfix::DecodeCase;
using bmpfix::Outcome;
using bmpfix::toBytes;

// An image from the decoder, released however the test leaves.
struct Decoded {
  // Owned by this object and freed in the destructor, also when an ASSERT leaves the test early. A
  // failed decode leaves it null, which dibFree accepts.
  AUX_RGBImageRec* image = nullptr;
  const char* message = nullptr;
  explicit Decoded(const Bytes& file) { image = dibDecode(file.data(), file.size(), &message); }
  ~Decoded() { dibFree(image); }
  // A copy would hold the same image pointer, and the two destructors would free it twice.
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;
};

const char* messageFor(Outcome outcome) {
  switch (outcome) {
    case Outcome::UnknownFormat:
      return kDibUnknownFormat;
    case Outcome::ConversionError:
      return kDibConversionError;
    case Outcome::OutOfMemory:
      return kDibOutOfMemory;
    case Outcome::Decode:
      break;
  }
  return nullptr;
}

// Whether a failed decode's message is one of the decoder's own, saying which it had.
testing::AssertionResult isDecoderMessage(const char* message) {
  if (message == nullptr) {
    return testing::AssertionFailure() << "no message";
  }
  if (std::strcmp(message, kDibUnknownFormat) == 0 ||
      std::strcmp(message, kDibConversionError) == 0 ||
      std::strcmp(message, kDibOutOfMemory) == 0) {
    return testing::AssertionSuccess() << "the decoder's message \"" << message << "\"";
  }
  return testing::AssertionFailure()
         << "the message \"" << message << "\", not one of the decoder's";
}

// The first pixel where two RGB pictures of the same width differ, as text; empty if none.
std::string firstDifference(const unsigned char* got, const Bytes& want, int width, int tolerance) {
  // The decoded picture comes without a length, so it must hold at least want.size() bytes. Where
  // the size is in doubt, compare the dimensions before calling this.
  for (std::size_t i = 0; i < want.size(); i++) {
    if (std::abs(static_cast<int>(got[i]) - static_cast<int>(want[i])) > tolerance) {
      // With a width of 4, byte 17 is in pixel 5, which is (1, 1), and is its channel 2, blue.
      const std::size_t pixel = i / 3;
      std::ostringstream s;
      s << "pixel (" << pixel % width << ", " << pixel / width << " from the bottom) channel "
        << i % 3 << ": got " << int(got[i]) << ", want " << int(want[i]);
      return s.str();
    }
  }
  return "";
}

std::string outputDir() {
  const char* env = std::getenv("HOVERDRIFT_TEST_OUTPUT");
  const std::string dir = (env != nullptr && *env != '\0') ? env : "test-output";
  // The result is not looked at, since the folder usually exists already. Only the last level is
  // made, so its parent must exist.
  mkdir(dir.c_str(), 0755);
  return dir;
}

bool readFile(const std::string& path, Bytes* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  // Replaces whatever the vector held. When the file does not open, the vector is left as it was.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  // Opening for output empties an existing file, so what an earlier run left under the same name
  // does not linger behind shorter contents.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// ---------------------------------------------------------------------------------------------

TEST(BmpDecode, FixtureTableDecodesOrFailsAsExpected) {
  const std::vector<DecodeCase> cases = bmpfix::decodeCases();
  // Keeps the test from passing on a table that has lost its cases.
  ASSERT_GT(cases.size(), 100u);
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(c.file);
    // A case that goes wrong goes on to the next, so one run names every failing case.
    if (c.outcome != Outcome::Decode) {
      // A failure has two halves: no image, and a message that says why. The message is tested for
      // null before its text is compared.
      EXPECT_EQ(d.image, nullptr);
      EXPECT_NE(d.message, nullptr);
      if (d.message != nullptr) {
        EXPECT_STREQ(d.message, messageFor(c.outcome));
      }
      continue;
    }
    EXPECT_NE(d.image, nullptr) << (d.message != nullptr ? d.message : "(no message)");
    if (d.image == nullptr) {
      continue;
    }
    EXPECT_EQ(d.image->sizeX, c.width);
    EXPECT_EQ(d.image->sizeY, c.height);
    // Checks the table rather than the decoder: a case must give one colour for each pixel, or the
    // comparison below would cover too little or read too far.
    ASSERT_EQ(c.rgb.size(), static_cast<std::size_t>(c.width) * c.height);
    // The expectations above do not stop the case, so the size is tested again before
    // firstDifference reads the image by the expected length.
    if (d.image->sizeX == c.width && d.image->sizeY == c.height) {
      EXPECT_EQ(firstDifference(d.image->data, toBytes(c.rgb), c.width, 0), "");
    }
  }
}

TEST(BmpDecode, RunLengthPictureAtThePixelBoundDecodes) {
  // 8192 x 8192 is the largest run-length picture (the fixture table has it one pixel larger
  // failing). Deltas reach the top row's last two pixels, a run of three paints them and is
  // clipped at the buffer's very end, and the end-of-bitmap leaves everything else unset.
  const int side = 8192;
  bmpfix::Bytes stream;
  // The 32 deltas move the position to (8160, 8160), as 32 x 255 = 8160. The next one adds (30,
  // 31) and gives (8190, 8191), where two pixels of the top row are left for the run of three.
  for (int i = 0; i < 32; i++) {
    stream.insert(stream.end(), {0x00, 0x02, 0xff, 0xff});  // delta (255, 255)
  }
  stream.insert(stream.end(), {0x00, 0x02, 30, 31, 0x03, 0x02, 0x00, 0x01});  // to (8190, 8191)
  const bmpfix::Bytes file = bmpfix::write(bmpfix::detail::rle(bmpfix::kRle8, side, side, stream));
  // The file is tiny while its picture takes 8192 x 8192 x 3 = 201326592 bytes, so the size of the
  // data says nothing about the size of the image.
  ASSERT_LT(file.size(), 256u);
  Decoded d(file);
  ASSERT_NE(d.image, nullptr) << d.message;
  ASSERT_EQ(d.image->sizeX, side);
  ASSERT_EQ(d.image->sizeY, side);
  const std::vector<std::uint32_t> palette = bmpfix::detail::rlePalette();
  const std::size_t pixels = static_cast<std::size_t>(side) * side;
  const unsigned char* data = d.image->data;
  // Pixels that the stream never sets come out as palette entry 0.
  const Bytes background = toBytes({palette[0]});
  EXPECT_EQ(Bytes(data, data + 3), background) << "first pixel";
  // Half of the pixels is 4096 whole rows, so this is the first pixel of row 4096, which the
  // deltas pass over.
  EXPECT_EQ(Bytes(data + 3 * (pixels / 2), data + 3 * (pixels / 2) + 3), background)
      << "middle pixel";
  EXPECT_EQ(Bytes(data + 3 * (pixels - 3), data + 3 * (pixels - 2)), background)
      << "pixel before the run";
  // Rows run from the bottom up, so the last six bytes of the data are the two rightmost pixels of
  // the top row.
  EXPECT_EQ(Bytes(data + 3 * (pixels - 2), data + 3 * pixels), toBytes({palette[2], palette[2]}))
      << "the run's two pixels";
}

TEST(BmpDecode, RunLengthBoundIsOnThePixelCountInAnyShape) {
  // A stream that is only an end-of-bitmap: valid in any shape, every pixel colour-table entry 0.
  // Long and thin pictures within the pixel count decode; one row or column more than the count
  // allows is memory refused.
  struct Shape {
    int width, height;
    bool decodes;
  };
  const Shape shapes[] = {{16384, 2, true},     {2, 16384, true},     {65536, 1, true},
                          {16384, 4097, false}, {4097, 16384, false}, {1 << 26, 2, false}};
  const std::vector<std::uint32_t> palette = bmpfix::detail::rlePalette();
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    Decoded d(
        bmpfix::write(bmpfix::detail::rle(bmpfix::kRle8, shape.width, shape.height, {0x00, 0x01})));
    if (!shape.decodes) {
      EXPECT_EQ(d.image, nullptr);
      EXPECT_STREQ(d.message, kDibOutOfMemory);
      continue;
    }
    ASSERT_NE(d.image, nullptr) << d.message;
    EXPECT_EQ(d.image->sizeX, shape.width);
    EXPECT_EQ(d.image->sizeY, shape.height);
    const std::size_t pixels = static_cast<std::size_t>(shape.width) * shape.height;
    const Bytes background = toBytes({palette[0]});
    for (std::size_t at : {std::size_t{0}, pixels / 2, pixels - 1}) {
      EXPECT_EQ(Bytes(d.image->data + 3 * at, d.image->data + 3 * at + 3), background)
          << "pixel " << at;
    }
  }
}

TEST(BmpDecode, StoredFirstRowOfBlueComesFirstAsRgb) {
  // 4 x 2, 24 bits: the first stored row pure blue, the second pure red.
  bmpfix::Bitmap b;
  b.width = 4;
  b.height = 2;
  b.bitCount = 24;
  // Colours are written as 0xRRGGBB, so 0x0000ff is blue. A row of four pixels is 12 bytes,
  // already a multiple of four, so padding plays no part here.
  b.bits = bmpfix::packRows(24, 4,
                            {0x0000ff, 0x0000ff, 0x0000ff, 0x0000ff,  //
                             0xff0000, 0xff0000, 0xff0000, 0xff0000});
  Decoded d(bmpfix::write(b));
  ASSERT_NE(d.image, nullptr);
  const Bytes want = {0,   0, 255, 0,   0, 255, 0,   0, 255, 0,   0, 255,  // bottom row: blue
                      255, 0, 0,   255, 0, 0,   255, 0, 0,   255, 0, 0};
  EXPECT_EQ(Bytes(d.image->data, d.image->data + want.size()), want);
}

TEST(BmpDecode, EightBitPaletteComesOutInRgbOrder) {
  // Stored entries are blue, green, red, unused; each channel distinct so a swap shows.
  bmpfix::Bitmap b;
  b.width = 4;
  b.height = 1;
  b.bitCount = 8;
  // Three entries instead of the 256 that eight bits can address, so the pixel data starts right
  // after the third.
  b.colorsUsed = 3;
  b.palette = {0x112233, 0xa0b0c0, 0x0f1e2d};
  b.bits = bmpfix::packRows(8, 4, {2, 0, 1, 2});
  const Bytes file = bmpfix::write(b);
  // The palette starts after the 14-byte file header and the 40-byte info header. Its first entry
  // is 0x112233, whose blue is 0x33.
  ASSERT_EQ(file[54], 0x33);  // the writer stores blue first, as the format wants
  Decoded d(file);
  ASSERT_NE(d.image, nullptr);
  // The indices 2, 0, 1, 2 taken through the palette: the first and last pixels are both entry 2,
  // 0x0f1e2d.
  const Bytes want = {0x0f, 0x1e, 0x2d, 0x11, 0x22, 0x33, 0xa0, 0xb0, 0xc0, 0x0f, 0x1e, 0x2d};
  EXPECT_EQ(Bytes(d.image->data, d.image->data + want.size()), want);
}

TEST(BmpDecode, EveryPrefixOfAFileDecodesOrFailsCleanly) {
  // Cutting a file anywhere must give an image or one of the messages, never a read past the
  // cut (the sanitizer build checks that). Only the unpadded end of the last row may go.
  const std::vector<DecodeCase> cases = bmpfix::decodeCases();
  int checked = 0;
  for (const DecodeCase& c : cases) {
    if (c.outcome != Outcome::Decode) {
      continue;
    }
    // Runs from no bytes at all to one byte short of the whole file. The table test above covers
    // the whole file.
    for (std::size_t size = 0; size < c.file.size(); size++) {
      // A block of exactly `size` bytes, so reading one more is an error the sanitizer sees.
      std::vector<unsigned char> prefix(c.file.begin(), c.file.begin() + size);
      const char* message = nullptr;
      // For the cut at 0 the vector is empty and its data pointer may be null, so that pairing is
      // tried as well.
      AUX_RGBImageRec* image = dibDecode(prefix.data(), prefix.size(), &message);
      if (image == nullptr) {
        EXPECT_TRUE(isDecoderMessage(message)) << c.name << " cut at " << size;
      } else {
        // An image from a cut file must still have the full dimensions of the case: missing data
        // may not shrink the picture.
        EXPECT_EQ(image->sizeX, c.width) << c.name << " cut at " << size;
        EXPECT_EQ(image->sizeY, c.height) << c.name << " cut at " << size;
      }
      dibFree(image);
      checked++;
    }
  }
  EXPECT_GT(checked, 1000);
}

TEST(BmpDecode, NullBytesAndNullMessageAreSafe) {
  const char* message = nullptr;
  // The size claims 100 bytes that are not there, so the pointer has to be tested before anything
  // is read.
  EXPECT_EQ(dibDecode(nullptr, 100, &message), nullptr);
  EXPECT_STREQ(message, kDibUnknownFormat);
  const Bytes bad = {'B', 'M', 0};
  // The file has the right signature but ends inside its header, so decoding fails with a message
  // to report and no place to put it.
  EXPECT_EQ(dibDecode(bad.data(), bad.size(), nullptr), nullptr);
  dibFree(nullptr);
}

// The table test compares against these constants themselves, so it would accept any wording. Only
// literal texts show that one has changed.
TEST(BmpDecode, MessagesAreWordForWord) {
  EXPECT_STREQ(kDibOpenFailed, "Failed to open DIB file %s.\n");
  EXPECT_STREQ(kDibUnknownFormat, "Unknown DIB file format.");
  EXPECT_STREQ(kDibOutOfMemory, "Out of memory.");
  EXPECT_STREQ(kDibConversionError, "Image file conversion error.");
}

// ---------------------------------------------------------------------------------------------
// Loading from files, with the messages on standard error.

struct FileCase {
  const char* name;
  Bytes contents;
  const char* stderrText;  // null: must load
};

TEST(BmpFileLoad, ReportsEachFailureTitledError) {
  const std::string dir = outputDir();
  bmpfix::Bitmap good;
  good.width = 3;
  good.height = 2;
  good.bits = bmpfix::packRows(24, 3, {1, 2, 3, 4, 5, 6});
  bmpfix::Bitmap v5 = good;
  v5.headerSize = bmpfix::kV5Header;
  bmpfix::Bitmap noPixels = good;
  // Two rows of three 24-bit pixels need at least 18 bytes, so with four left the headers are
  // whole but the pixel data is cut short.
  noPixels.bits.resize(4);
  const FileCase cases[] = {
      {"bmp_load_good.bmp", bmpfix::write(good), nullptr},
      {"bmp_load_v5.bmp", bmpfix::write(v5), "Error: Unknown DIB file format.\n"},
      {"bmp_load_cut.bmp", bmpfix::write(noPixels), "Error: Image file conversion error.\n"},
      {"bmp_load_empty.bmp", {}, "Error: Unknown DIB file format.\n"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    writeFile(path, c.contents);
    // Capturing starts once the file is written, so the text holds only what the loader prints.
    testing::internal::CaptureStderr();
    AUX_RGBImageRec* image = auxDIBImageLoadA(path.c_str());
    // Taken before any ASSERT, as one that returned early would leave standard error captured for
    // the tests that follow.
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.stderrText == nullptr) {
      ASSERT_NE(image, nullptr);
      // A load that succeeds must also be silent.
      EXPECT_EQ(err, "");
      EXPECT_EQ(image->sizeX, 3);
      EXPECT_EQ(image->sizeY, 2);
      // The first two pixels of the bottom row, 0x000001 and 0x000002, each with its value in the
      // blue channel, which comes third.
      EXPECT_EQ(Bytes(image->data, image->data + 6), (Bytes{0, 0, 1, 0, 0, 2}));
    } else {
      EXPECT_EQ(image, nullptr);
      EXPECT_EQ(err, c.stderrText);
    }
    dibFree(image);
  }
}

TEST(BmpFileLoad, UnreadableFileGivesTheOpenMessageWithItsPath) {
  const std::string missing = outputDir() + "/no_such_texture.bmp";
  std::remove(missing.c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(auxDIBImageLoadA(missing.c_str()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Failed to open DIB file " + missing + " (No such file or directory).\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(auxDIBImageLoadA(nullptr), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Failed to open DIB file (null).\n");
}

// --- Files that are not regular, and files longer than their bitmap -----------------------------
//
// Each load runs in a child process, so that a loader that reads without end, or blocks, cannot
// take the test's memory or hold it: the child has ten seconds, and (outside the sanitizers,
// whose shadow memory a limit on the address space would refuse) a gigabyte of address space
// more than it had.

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct ChildLoad {
  std::string status;  // "loaded", "refused", or how the child ended otherwise
  std::string err;     // what the loader wrote on standard error
  long grownKiB = 0;   // how much the child's resident memory grew over the load
};

// Loads `path` with auxDIBImageLoadA in a child; `asUser`, when not -1, is the user the child
// becomes first (the test runs as root), and then loads nothing where that user cannot reach the
// file's folder, answering "unreachable".
ChildLoad loadInChild(const std::string& path, int asUser = -1) {
  // Named by this process: the cases that may skip run beside the others, as a test of their own.
  const std::string own = std::to_string(getpid());
  const std::string errPath = outputDir() + "/bmp_child_stderr-" + own + ".txt";
  const std::string rssPath = outputDir() + "/bmp_child_rss-" + own + ".txt";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    if (!kSanitized) {
      rlimit limit{};
      getrlimit(RLIMIT_AS, &limit);
      std::ifstream statm("/proc/self/statm");
      long pages = 0;
      statm >> pages;
      limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{1} << 30);
      setrlimit(RLIMIT_AS, &limit);
    }
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0) {
      _exit(3);
    }
    if (asUser != -1) {
      if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(asUser)) != 0 ||
          setuid(static_cast<uid_t>(asUser)) != 0) {
        _exit(4);
      }
      const std::string folder = path.substr(0, path.rfind('/') + 1);
      if (access(folder.c_str(), X_OK) != 0) {
        _exit(5);
      }
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    AUX_RGBImageRec* image = auxDIBImageLoadA(path.c_str());
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::FILE* rss = std::fopen(rssPath.c_str(), "w");
    if (rss != nullptr) {
      std::fprintf(rss, "%ld\n", after.ru_maxrss - before.ru_maxrss);
      std::fclose(rss);
    }
    _exit(image != nullptr ? 0 : 1);
  }
  ChildLoad result;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) {
    result.status = "not started";
    return result;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) <= 1) {
    result.status = WEXITSTATUS(status) == 0 ? "loaded" : "refused";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 5) {
    result.status = "unreachable";
  } else if (WIFEXITED(status)) {
    result.status = "exited with status " + std::to_string(WEXITSTATUS(status));
  } else {
    result.status = "killed by signal " + std::to_string(WTERMSIG(status));
  }
  std::ifstream err(errPath);
  result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::ifstream rss(rssPath);
  rss >> result.grownKiB;
  return result;
}

// A Unix socket bound at `path`, left for the test to close.
int bindSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "cannot bind a socket at " << path;
  }
  return fd;
}

TEST(BmpFileLoad, AFileThatIsNotRegularIsRefusedAtOnceSayingWhatItIs) {
  const std::string dir = outputDir() + "/bmp_not_regular";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/folder.bmp");
  std::filesystem::create_symlink("/dev/zero", dir + "/zero.bmp");
  std::filesystem::create_symlink("/dev/urandom", dir + "/urandom.bmp");
  ASSERT_EQ(mkfifo((dir + "/fifo.bmp").c_str(), 0644), 0);
  const int socketFd = bindSocket(dir + "/socket.bmp");
  struct Case {
    const char* file;
    const char* kind;
  };
  const Case cases[] = {{"zero.bmp", "a character device"},
                        {"urandom.bmp", "a character device"},
                        {"fifo.bmp", "a FIFO"},
                        {"socket.bmp", "a socket"},
                        {"folder.bmp", "a folder"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir + "/" + c.file;
    const ChildLoad load = loadInChild(path);
    EXPECT_EQ(load.status, "refused");
    EXPECT_EQ(load.err, "Error: DIB file " + path + " is not a regular file but " + c.kind + ".\n");
    // What the child's first message and the sanitizers' own bookkeeping touch is a megabyte or
    // so; a loader that read such a file would take hundreds.
    EXPECT_LT(load.grownKiB, 16 * 1024) << "KiB of memory for a file refused";
  }
  close(socketFd);
}

TEST(BmpFileLoad, NoMoreIsReadThanTheHeadersDeclare) {
  bmpfix::Bitmap small;
  small.width = 3;
  small.height = 2;
  small.bits = bmpfix::packRows(24, 3, {1, 2, 3, 4, 5, 6});
  const Bytes bitmap = bmpfix::write(small);
  // Eight gigabytes, all but the bitmap at the start a hole that takes no disk: a loader that
  // read the whole file would want all of it in memory.
  const std::string longFile = outputDir() + "/bmp_long_file.bmp";
  writeFile(longFile, bitmap);
  ASSERT_EQ(truncate(longFile.c_str(), off_t{8} << 30), 0);
  const ChildLoad load = loadInChild(longFile);
  EXPECT_EQ(load.status, "loaded") << load.err;
  EXPECT_EQ(load.err, "");
  EXPECT_LT(load.grownKiB, 16 * 1024) << "KiB of memory for a bitmap of 3 x 2 pixels";
  std::remove(longFile.c_str());

  // Headers that declare more than the file holds: 4096 x 4096 pixels, of which a hundred bytes
  // are there; and run-length bits whose stream ends before the picture does.
  bmpfix::Bitmap cut;
  cut.width = 4096;
  cut.height = 4096;
  cut.bits.assign(100, 0x55);
  bmpfix::Bitmap cutRle;
  cutRle.width = 64;
  cutRle.height = 64;
  cutRle.bitCount = 8;
  cutRle.compression = bmpfix::kRle8;
  cutRle.colorsUsed = 2;
  cutRle.palette = {0x000000, 0xffffff};
  cutRle.bits = {0x04, 0x01, 0x00, 0x00, 0x04, 0x01};
  for (const Bytes& file : {bmpfix::write(cut), bmpfix::write(cutRle)}) {
    const std::string path = outputDir() + "/bmp_declares_more.bmp";
    writeFile(path, file);
    const ChildLoad more = loadInChild(path);
    EXPECT_EQ(more.status, "refused");
    EXPECT_EQ(more.err, "Error: Image file conversion error.\n");
  }
}

// The user the tests can become to be refused a file: nobody, whose id is the same on every
// Debian system.
constexpr int kNobody = 65534;

TEST(BmpFileLoadAsAnotherUser, AFileTheUserMayNotReadSaysPermissionDenied) {
  const std::string path = outputDir() + "/bmp_unreadable.bmp";
  bmpfix::Bitmap b;
  b.width = 1;
  b.height = 1;
  b.bits = bmpfix::packRows(24, 1, {7});
  writeFile(path, bmpfix::write(b));
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  // Root reads any file: a child that is root becomes nobody first, to whom the file is closed.
  // Any other user is refused a file of mode 0000.
  int user = -1;
  if (geteuid() == 0) {
    user = kNobody;
  } else {
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
  }
  const ChildLoad load = loadInChild(path, user);
  if (load.status == "unreachable") {
    GTEST_SKIP() << "nobody cannot reach the test output folder, so the file cannot be refused "
                    "for its own permissions";
  }
  EXPECT_EQ(load.status, "refused");
  EXPECT_EQ(load.err, "Error: Failed to open DIB file " + path + " (Permission denied).\n");
  chmod(path.c_str(), 0644);
}

// A file loads as its bytes decode: its reading stops where its headers say the bitmap ends, and
// never short of a byte the decoder reads, whatever the headers say of the bits' place. Every
// fixture of the decode table (odd offsets, short tables, cut streams, broken headers), a bitmap
// whose bits start inside the colour table it declares in full, which the decoder reads past the
// bits' offset, and the longest run-length stream a picture can need.
TEST(BmpFileLoad, EachFixtureLoadsFromAFileAsItsBytesDecode) {
  std::vector<DecodeCase> cases = bmpfix::decodeCases();
  bmpfix::Bitmap overlap = bmpfix::detail::palettised(8, false, bmpfix::detail::palette256(),
                                                      bmpfix::detail::indices8());
  overlap.overrideOffBits = true;
  overlap.offBits = 14 + bmpfix::kInfoHeader;  // right after the headers, where the table starts
  cases.push_back(bmpfix::detail::decodes("bits inside the table", overlap, {}));
  // The longest stream a run-length picture can need: a run of one pixel in every two bytes, the
  // end of each row and of the bitmap; longer than the headers and the largest colour table, all
  // of which a file is read for whatever its headers say.
  constexpr int kRunsWide = 32;
  constexpr int kRunsHigh = 24;
  Bytes runsOfOne;
  for (int y = 0; y < kRunsHigh; y++) {
    for (int x = 0; x < kRunsWide; x++) {
      runsOfOne.insert(runsOfOne.end(), {1, static_cast<unsigned char>((x + y) % 4)});
    }
    runsOfOne.insert(runsOfOne.end(), {0, 0});
  }
  runsOfOne.insert(runsOfOne.end(), {0, 1});
  cases.push_back(bmpfix::detail::decodes(
      "runs of one pixel", bmpfix::detail::rle(bmpfix::kRle8, kRunsWide, kRunsHigh, runsOfOne),
      {}));
  const std::string path = outputDir() + "/bmp_fixture_load.bmp";
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path, c.file);
    const Decoded bytes(c.file);
    const char* message = nullptr;
    AUX_RGBImageRec* loaded = dibLoadFile(path.c_str(), &message);
    if (bytes.image == nullptr) {
      EXPECT_EQ(loaded, nullptr);
      EXPECT_STREQ(message, bytes.message);
    } else if (loaded == nullptr) {
      ADD_FAILURE() << "the file is refused with \"" << message << "\", its bytes decode";
    } else {
      EXPECT_EQ(loaded->sizeX, bytes.image->sizeX);
      EXPECT_EQ(loaded->sizeY, bytes.image->sizeY);
      const std::size_t size = static_cast<std::size_t>(loaded->sizeX) * loaded->sizeY * 3;
      if (loaded->sizeX == bytes.image->sizeX && loaded->sizeY == bytes.image->sizeY) {
        EXPECT_EQ(std::memcmp(loaded->data, bytes.image->data, size), 0);
      }
    }
    dibFree(loaded);
  }
  std::remove(path.c_str());
}

TEST(BmpFileLoad, LargeFileIsReadWhole) {
  // Bigger than the loader's first read buffer, so it must grow it.
  const int width = 300;
  const int height = 200;
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < width * height; i++) {
    // The product wraps around in unsigned arithmetic. As the multiplier is odd and there are
    // fewer than 2^24 pixels, all 60000 colours differ, so a block that is lost, repeated or moved
    // by the reading shows. Pixel 1, for example, is 0x3779b1.
    pixels.push_back(static_cast<std::uint32_t>(i * 2654435761u) & 0xffffff);
  }
  bmpfix::Bitmap b;
  b.width = width;
  b.height = height;
  // 200 rows of 900 bytes, 180000 bytes of pixels in all.
  b.bits = bmpfix::packRows(24, width, pixels);
  const std::string path = outputDir() + "/bmp_load_large.bmp";
  writeFile(path, bmpfix::write(b));
  AUX_RGBImageRec* image = auxDIBImageLoadA(path.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(firstDifference(image->data, toBytes(pixels), width, 0), "");
  dibFree(image);
}

// ---------------------------------------------------------------------------------------------
// BMP Suite: good, questionable and bad files with the decodes they must give.

struct Ppm {
  int width = 0;
  int height = 0;
  Bytes rgb;  // rows top first
};

// Reads a binary PPM of 8-bit samples; if it cannot, says why.
testing::AssertionResult readPpm(const std::string& path, Ppm* ppm) {
  Bytes bytes;
  if (!readFile(path, &bytes)) {
    return testing::AssertionFailure() << "cannot read " << path;
  }
  std::size_t pos = 0;
  auto skipSpace = [&] {
    while (pos < bytes.size() && (std::isspace(bytes[pos]) || bytes[pos] == '#')) {
      if (bytes[pos] == '#') {
        while (pos < bytes.size() && bytes[pos] != '\n') {
          pos++;
        }
      } else {
        pos++;
      }
    }
  };
  auto number = [&] {
    skipSpace();
    long v = 0;
    while (pos < bytes.size() && std::isdigit(bytes[pos])) {
      v = v * 10 + (bytes[pos++] - '0');
    }
    return v;
  };
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
    return testing::AssertionFailure()
           << path << " is not a binary PPM (" << bytes.size() << " bytes, no P6 first)";
  }
  pos = 2;
  ppm->width = static_cast<int>(number());
  ppm->height = static_cast<int>(number());
  const long maxval = number();
  pos++;  // the single whitespace before the samples
  const std::size_t need = static_cast<std::size_t>(ppm->width) * ppm->height * 3;
  if (maxval != 255 || bytes.size() < pos + need) {
    return testing::AssertionFailure()
           << path << " holds " << bytes.size() << " bytes for " << ppm->width << " x "
           << ppm->height << " pixels of samples up to " << maxval << ": it needs " << pos + need
           << " bytes and samples up to 255";
  }
  ppm->rgb.assign(bytes.begin() + pos, bytes.begin() + pos + need);
  return testing::AssertionSuccess();
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  // An empty field between two tabs is kept, but one after a final tab is not: "a", tab, tab, "b"
  // gives three fields, while "a", tab gives one.
  while (std::getline(in, field, '\t')) {
    fields.push_back(field);
  }
  return fields;
}

TEST(BmpConformance, MeetsEveryLineOfTheSuiteExpectations) {
  const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
  if (source == nullptr) {
    GTEST_SKIP() << "HOVERDRIFT_SOURCE_DIR is not set, so the BMP Suite cannot be found";
  }
  const std::string suite = std::string(source) + "/../shared/bmpsuite";
  std::ifstream expect(suite + "/EXPECT.tsv");
  if (!expect) {
    GTEST_SKIP() << "BMP Suite not found at " << suite << " (EXPECT.tsv missing)";
  }
  int lines = 0;
  std::string line;
  while (std::getline(expect, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const std::vector<std::string> f = splitTabs(line);
    ASSERT_GE(f.size(), 3u) << line;
    const std::string& file = f[0];
    const std::string& expected = f[1];
    const std::string note = f.size() > 3 ? f[3] : "";
    SCOPED_TRACE(file + " (" + expected + ")");
    lines++;

    Bytes bytes;
    ASSERT_TRUE(readFile(suite + "/" + file, &bytes)) << "cannot read " << file;
    Decoded d(bytes);

    if (expected == "decode") {
      ASSERT_NE(d.image, nullptr) << d.message;
      const int tolerance = std::atoi(f[2].c_str());
      std::string name = file.substr(file.find('/') + 1);
      name = name.substr(0, name.rfind('.'));
      Ppm ref;
      ASSERT_TRUE(readPpm(suite + "/ref/" + name + ".ppm", &ref)) << "no reference for " << file;
      ASSERT_EQ(d.image->sizeX, ref.width);
      ASSERT_EQ(d.image->sizeY, ref.height);
      // The reference runs top-down, the decode bottom-up.
      Bytes bottomUp;
      for (int y = ref.height - 1; y >= 0; y--) {
        const auto row = ref.rgb.begin() + static_cast<std::size_t>(y) * ref.width * 3;
        bottomUp.insert(bottomUp.end(), row, row + ref.width * 3);
      }
      EXPECT_EQ(firstDifference(d.image->data, bottomUp, ref.width, tolerance), "");
    } else if (expected == "reject") {
      EXPECT_EQ(d.image, nullptr);
      EXPECT_TRUE(isDecoderMessage(d.message));
      if (!note.empty() && note[0] == '"') {
        const std::string quoted = note.substr(1, note.find('"', 1) - 1);
        EXPECT_STREQ(d.message, quoted.c_str());
      }
    } else if (expected == "any") {
      if (d.image == nullptr) {
        EXPECT_TRUE(isDecoderMessage(d.message));
      } else {
        // Nothing far beyond what the file could describe.
        EXPECT_GT(d.image->sizeX, 0);
        EXPECT_GT(d.image->sizeY, 0);
        EXPECT_LE(static_cast<double>(d.image->sizeX) * d.image->sizeY, 256.0 * bytes.size());
      }
    } else {
      ADD_FAILURE() << "unknown expectation " << expected;
    }
  }
  EXPECT_GT(lines, 0);
  std::printf("checked %d BMP Suite files\n", lines);
}

}  // namespace
