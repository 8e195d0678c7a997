// What OpenAL Soft's WAV writer (its `wave` backend) records: the configuration that has it record
// the program's sound, and reading the recording, a RIFF file of 16-bit integer samples, PCM or
// WAVE_FORMAT_EXTENSIBLE, any number of channels. The writer fills in the chunk sizes only when
// the device closes, so a file read while the program runs holds whatever follows the data
// chunk's header, in whole frames.
#ifndef HOVERDRIFT_TESTS_SUPPORT_WAVEREAD_H
#define HOVERDRIFT_TESTS_SUPPORT_WAVEREAD_H

#include <string>
#include <vector>

namespace wave {

struct Recording {
  int channels = 0;
  int sampleRate = 0;
  std::size_t frames = 0;
  std::vector<float> samples;  // interleaved, -1..1

  // Channel `c` of frames [from, to), clipped to what there is.
  std::vector<float> channel(int c, std::size_t from, std::size_t to) const;
  // The mean of all channels of frames [from, to).
  std::vector<float> mono(std::size_t from, std::size_t to) const;
  // The longest run of frames in [from, to) whose every channel is at most `silence` in size.
  std::size_t longestSilence(std::size_t from, std::size_t to, double silence) const;
};

// The sample rate the writer is set to record at (writerConfig).
constexpr int kWriterRate = 44100;

// An OpenAL Soft configuration file's text (ALSOFT_CONF) that has the program's sound recorded
// into `file` by the WAV writer: 16-bit stereo at kWriterRate, with no dither (so that silence is
// 0) and plain pan-pot stereo (no HRTF, so that a sound on the left is louder on the left).
std::string writerConfig(const std::string& file);

// Reads the file at `path`. An empty error means it was read; otherwise it says what was wrong
// (no file yet, not RIFF, not 16-bit, no data chunk).
Recording read(const std::string& path, std::string* error);

// The frames written so far, from the file's size and its first bytes alone: cheap enough to
// mark "now" in a recording of many seconds, however slow the test program runs.
std::size_t framesSoFar(const std::string& path, std::string* error);

}  // namespace wave

#endif  // HOVERDRIFT_TESTS_SUPPORT_WAVEREAD_H
