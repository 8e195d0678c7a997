#include "support/WaveRead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace wave {

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;  // four-letter name, 32-bit size
constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr int kPcmTag = 1;
constexpr int kExtensibleTag = 0xFFFE;
constexpr int kBitsPerSample = 16;
constexpr float kFullScale = 32768.0f;

std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

int le16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

}  // namespace

std::vector<float> Recording::channel(int c, std::size_t from, std::size_t to) const {
  to = std::min(to, frames);
  std::vector<float> out;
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

Recording read(const std::string& path, std::string* error) {
  Recording r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return r;
  }
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < kRiffHeaderBytes || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    *error = path + " is not a RIFF WAVE file";
    return r;
  }
  std::size_t at = kRiffHeaderBytes;
  bool haveFormat = false;
  while (at + kChunkHeaderBytes <= b.size()) {
    const std::string name = b.substr(at, 4);
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + kChunkHeaderBytes;
    if (name == "fmt ") {
      if (size < 16 || body + 16 > b.size()) {
        *error = "short format chunk";
        return r;
      }
      const int tag = le16(b, body);
      r.channels = le16(b, body + 2);
      r.sampleRate = static_cast<int>(le32(b, body + 4));
      const int bits = le16(b, body + 14);
      if ((tag != kPcmTag && tag != kExtensibleTag) || bits != kBitsPerSample || r.channels < 1) {
        *error = "not 16-bit integer samples";
        return r;
      }
      haveFormat = true;
    } else if (name == "data") {
      if (!haveFormat) {
        *error = "data before the format";
        return r;
      }
      // The size is filled in only at close: take everything that follows, in whole frames.
      const std::size_t frameBytes = 2 * static_cast<std::size_t>(r.channels);
      r.frames = (b.size() - body) / frameBytes;
      r.samples.resize(r.frames * r.channels);
      for (std::size_t i = 0; i < r.samples.size(); i++) {
        const auto v = static_cast<std::int16_t>(le16(b, body + 2 * i));
        r.samples[i] = v / kFullScale;
      }
      error->clear();
      return r;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
  }
  *error = path + " has no data chunk yet";
  return r;
}

}  // namespace wave
