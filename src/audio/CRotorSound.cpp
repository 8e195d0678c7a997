#include "audio/CRotorSound.h"

#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// OpenAL Soft reads its log level once, when it starts; 0 keeps its own messages (such as "could
// not open playback device") off the terminal, where no device is an ordinary case.
const char* const kLogLevelVariable = "ALSOFT_LOGLEVEL";
const char* const kQuietLogLevel = "0";

// OpenAL Soft's null backend plays to nowhere: a device by that name is no device for the user.
const char* const kNullDeviceName = "No Output";

// ALSA, which OpenAL Soft tries when nothing else answers, prints its own complaints (no card, no
// "default" device) on standard error unless the program gives it a handler of its own. ALSA is
// loaded here only to hand it one that says nothing; without ALSA there is nothing to quieten. The
// library stays loaded for the life of the program, as OpenAL Soft keeps it too.
const char* const kAlsaLibrary = "libasound.so.2";
const char* const kAlsaSetErrorHandler = "snd_lib_error_set_handler";
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void sayNothing(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                const char* /*format*/, ...) {}

void quietenAlsa() {
  static bool done = false;
  if (done) {
    return;
  }
  done = true;
  void* alsa = dlopen(kAlsaLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) {
    return;
  }
  auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, kAlsaSetErrorHandler));
  if (setHandler != nullptr) {
    setHandler(sayNothing);
  }
}

// Full scale of a 16-bit sample.
constexpr float kPcmFullScale = 32767.0f;

}  // namespace

bool RotorSound::open() {
  if (device_ != nullptr) {
    return true;
  }
  // The user's own setting wins (0 does not overwrite).
  setenv(kLogLevelVariable, kQuietLogLevel, 0);
  quietenAlsa();
  device_ = alcOpenDevice(nullptr);
  if (device_ == nullptr) {
    return false;
  }
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE) {
    const ALCchar* name = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    if (name != nullptr && std::strcmp(name, kNullDeviceName) == 0) {
      close();
      return false;
    }
  }
  context_ = alcCreateContext(device_, nullptr);
  if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
    close();
    return false;
  }
  canTellDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    close();
    return false;
  }
  alGenBuffers(kBuffers, buffers_);
  if (alGetError() != AL_NO_ERROR) {
    std::fill(std::begin(buffers_), std::end(buffers_), 0);
    close();
    return false;
  }
  free_.assign(std::begin(buffers_), std::end(buffers_));
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alSourcef(source_, AL_REFERENCE_DISTANCE, kReferenceDistance);
  alSourcef(source_, AL_GAIN, muted_ ? 0.0f : 1.0f);
  synth_.reset();
  return true;
}

bool RotorSound::deviceLost() const {
  if (!canTellDisconnect_) {
    return false;
  }
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected == ALC_FALSE;
}

bool RotorSound::update(double speed, const Placement& placement) {
  if (device_ == nullptr) {
    return false;
  }
  if (deviceLost()) {
    close();
    return false;
  }
  const float orientation[6] = {placement.at[0] - placement.eye[0],
                                placement.at[1] - placement.eye[1],
                                placement.at[2] - placement.eye[2],
                                placement.up[0],
                                placement.up[1],
                                placement.up[2]};
  alListenerfv(AL_POSITION, placement.eye);
  alListenerfv(AL_ORIENTATION, orientation);
  alSourcefv(source_, AL_POSITION, placement.source);

  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  alGetError();
  for (; processed > 0; processed--) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    // A failed unqueue leaves `buffer` at 0, which queued would be OpenAL's empty buffer: only a
    // buffer handed back is free again.
    if (alGetError() != AL_NO_ERROR || buffer == 0) {
      break;
    }
    free_.push_back(buffer);
  }
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  const double target = std::max(speed, 0.0);
  while (!free_.empty()) {
    const bool turning = target > 0 && queued < kQueuedBlocks;
    const bool stopping = target <= 0 && synth_.speed() > 0;
    if (!turning && !stopping) {
      break;
    }
    queueBlock(free_.back(), target);
    free_.pop_back();
    queued++;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // At the start, and after a stall that let the queue run dry.
  if (state != AL_PLAYING && queued > 0) {
    alSourcePlay(source_);
  }
  return true;
}

void RotorSound::queueBlock(ALuint buffer, double speed) {
  synth_.fill(speed, block_, kBlockSamples);
  for (int i = 0; i < kBlockSamples; i++) {
    pcm_[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(block_[i], -1.0f, 1.0f) * kPcmFullScale));
  }
  alBufferData(buffer, AL_FORMAT_MONO16, pcm_, sizeof pcm_, RotorSynth::kSampleRate);
  alSourceQueueBuffers(source_, 1, &buffer);
}

void RotorSound::setMuted(bool muted) {
  muted_ = muted;
  if (source_ != 0) {
    alSourcef(source_, AL_GAIN, muted_ ? 0.0f : 1.0f);
  }
}

void RotorSound::close() {
  if (source_ != 0) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    source_ = 0;
  }
  if (buffers_[0] != 0) {
    alDeleteBuffers(kBuffers, buffers_);
    std::fill(std::begin(buffers_), std::end(buffers_), 0);
  }
  free_.clear();
  if (context_ != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
  }
  if (device_ != nullptr) {
    alcCloseDevice(device_);
    device_ = nullptr;
  }
  canTellDisconnect_ = false;
}
