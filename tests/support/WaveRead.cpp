/*
 * Writes the settings for a recording and decodes the file that results, even while it is still
 * growing. readLayout() walks the chunks to find the format and the first sample's byte; read()
 * then converts everything after that byte, while framesSoFar() works out a count from the file's
 * size. Errors come back as text, with an empty Recording or 0 beside them. The Recording methods
 * then cut, mix or scan the interleaved samples by frame number.
 */
#include "support/WaveRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace wave {

std::string writerConfig(const std::string& file) {
  return "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " +
         std::to_string(kWriterRate) +
         "\ndither = false\nhrtf = false\nstereo-mode = speakers\n[wave]\nfile = " + file + "\n";
}

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;  // four-letter name, 32-bit size
constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr int kPcmTag = 1;
constexpr int kExtensibleTag = 0xFFFE;
constexpr int kBitsPerSample = 16;
constexpr float kFullScale = 32768.0f;

// Each byte goes through unsigned char first: where plain char is signed, 0x80 would otherwise
// extend its sign over the higher bytes.
std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The result is 0 to 65535; read() narrows it to int16_t for samples, so that 0xFFFF becomes -1.
int le16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

}  // namespace

std::vector<float> Recording::channel(int c, std::size_t from, std::size_t to) const {
  to = std::min(to, frames);
  std::vector<float> out;
  // A range that starts at or after its clipped end gives an empty vector. Frame f of channel c
  // lies at f * channels + c, so frame 3 of a stereo recording's right channel is samples[7].
  for (std::size_t f = from; f < to; f++) {
    out.push_back(samples[f * channels + c]);
  }
  return out;
}

std::vector<float> Recording::mono(std::size_t from, std::size_t to) const {
  to = std::min(to, frames);
  std::vector<float> out;
  for (std::size_t f = from; f < to; f++) {
    float sum = 0;
    for (int c = 0; c < channels; c++) {
      sum += samples[f * channels + c];
    }
    out.push_back(sum / channels);
  }
  return out;
}

std::size_t Recording::longestSilence(std::size_t from, std::size_t to, double silence) const {
  to = std::min(to, frames);
  std::size_t longest = 0, run = 0;
  for (std::size_t f = from; f < to; f++) {
    bool silent = true;
    for (int c = 0; c < channels; c++) {
      silent = silent && std::fabs(samples[f * channels + c]) <= silence;
    }
    // One channel above the threshold is enough to end the run, so a sound on one side only is not
    // silence.
    run = silent ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

namespace {

// Where the samples start and what they are, from the file's first bytes.
struct Layout {
  int channels = 0;
  int sampleRate = 0;
  std::size_t dataAt = 0;  // the first sample's byte
};

// Reads the chunks before the samples from `b` (the whole file, or as much of its start as holds
// them). An empty answer means `layout` is filled in.
std::string readLayout(const std::string& path, const std::string& b, Layout* layout) {
  // Bytes 4 to 7, the RIFF size, are not looked at, since they hold no true value before the
  // writer closes.
  if (b.size() < kRiffHeaderBytes || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    return path + " is not a RIFF WAVE file";
  }
  std::size_t at = kRiffHeaderBytes;
  bool haveFormat = false;
  while (at + kChunkHeaderBytes <= b.size()) {
    const std::string name = b.substr(at, 4);
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + kChunkHeaderBytes;
    if (name == "fmt ") {
      // The first 16 bytes hold every field used here; the longer extensible form is stepped over
      // by its size.
      if (size < 16 || body + 16 > b.size()) {
        return "short format chunk";
      }
      const int tag = le16(b, body);
      layout->channels = le16(b, body + 2);
      layout->sampleRate = static_cast<int>(le32(b, body + 4));
      const int bits = le16(b, body + 14);
      if ((tag != kPcmTag && tag != kExtensibleTag) || bits != kBitsPerSample ||
          layout->channels < 1) {
        return "not 16-bit integer samples";
      }
      haveFormat = true;
    } else if (name == "data") {
      // The frame size comes from the format, so samples cannot be interpreted until it has been
      // read.
      if (!haveFormat) {
        return "data before the format";
      }
      // The data chunk's own size is ignored, for it may not be filled in yet.
      layout->dataAt = body;
      return "";
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
  }
  return path + " has no data chunk yet";
}

// The chunks before the samples fit in this many bytes in what OpenAL Soft writes.
constexpr std::size_t kHeaderBytes = 4096;

}  // namespace

Recording read(const std::string& path, std::string* error) {
  Recording r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return r;
  }
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Layout layout;
  *error = readLayout(path, b, &layout);
  if (!error->empty()) {
    return r;
  }
  r.channels = layout.channels;
  r.sampleRate = layout.sampleRate;
  // The size is filled in only at close: take everything that follows, in whole frames.
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(r.channels);
  // The division drops a frame still being written: 10 bytes of stereo data are 2 frames of 4
  // bytes, and 2 bytes are left out.
  r.frames = (b.size() - layout.dataAt) / frameBytes;
  r.samples.resize(r.frames * r.channels);
  for (std::size_t i = 0; i < r.samples.size(); i++) {
    const auto v = static_cast<std::int16_t>(le16(b, layout.dataAt + 2 * i));
    // -32768 becomes exactly -1, and 32767 falls just short of 1.
    r.samples[i] = v / kFullScale;
  }
  return r;
}

std::size_t framesSoFar(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return 0;
  }
  std::string head(kHeaderBytes, '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  // Cut to what was really read, so that the zeros that filled the buffer are not parsed as chunks
  // in a short file.
  head.resize(static_cast<std::size_t>(in.gcount()));
  Layout layout;
  *error = readLayout(path, head, &layout);
  std::error_code sizeError;
  // The error_code form reports a failure here instead of throwing into the test.
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!error->empty() || sizeError || size < layout.dataAt) {
    if (error->empty()) {
      *error = "cannot tell the size of " + path;
    }
    return 0;
  }
  // With stereo samples starting at byte 44, a file of 1044 bytes holds 1000 / 4 = 250 frames.
  return static_cast<std::size_t>(size - layout.dataAt) /
         (2 * static_cast<std::size_t>(layout.channels));
}

}  // namespace wave
