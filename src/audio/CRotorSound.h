// The rotor sound played through OpenAL: one device, one context, one source fed by a few queued
// buffers that RotorSynth fills. The listener is placed as the camera and the source as the
// helicopter; OpenAL does the panning and the fall with distance.
//
// Every call returns at once: update() only sets parameters and refills the buffers OpenAL has
// finished playing, it never waits for the device. No device at all is an ordinary case (over
// ssh, in a container): open() answers false and every other call does nothing. A device that
// goes away later (ALC_EXT_disconnect) is let go of at the next update(), and the program goes
// on silent.
#ifndef HOVERDRIFT_AUDIO_CROTORSOUND_H
#define HOVERDRIFT_AUDIO_CROTORSOUND_H

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <vector>

#include "audio/CRotorSynth.h"

class RotorSound {
 public:
  // Where the sound is heard from and where it comes from, in world units.
  struct Placement {
    float eye[3];     // the listener: the camera's eye
    float at[3];      // the point the camera looks at
    float up[3];      // the camera's up vector
    float source[3];  // the helicopter
  };

  // Queued buffers while the rotors turn, and their length: up to kQueuedBlocks * kBlockSamples
  // samples (240 ms) are ahead of what is heard, enough to ride out the feeding thread's being
  // held up on a busy machine (RotorFeeder) without a gap. A change of speed is heard that much
  // later than it is drawn, which the slow spin-up and spin-down hide; muting does not wait for
  // it.
  static constexpr int kQueuedBlocks = 6;
  static constexpr int kBlockSamples = 882;  // 40 ms at RotorSynth::kSampleRate
  // The distance, in world units, at which the sound has its full loudness: about the camera's
  // distance at start. Farther away it falls as OpenAL's inverse distance model has it.
  static constexpr float kReferenceDistance = 8.0f;

  RotorSound() = default;
  RotorSound(const RotorSound&) = delete;
  RotorSound& operator=(const RotorSound&) = delete;
  ~RotorSound() { close(); }

  // Opens the default device, with OpenAL Soft's own logging off unless ALSOFT_LOGLEVEL says
  // otherwise, and the sound library's messages kept off the terminal. False when there is no
  // device to play on (none at all, or OpenAL Soft's "No Output" null device).
  bool open();
  bool isOpen() const { return device_ != nullptr; }

  // The rotor speed now (degrees per millisecond; 0 when the rotors stand) and where the sound
  // is heard from. Refills and queues the buffers that have been played; with the speed at 0 one
  // last block falls to silence and then nothing more is queued, so the source runs dry and the
  // mixer has nothing to do while the helicopter stands. True while the device is there; false
  // once it has gone (then the sound is closed) or was never opened.
  bool update(double speed, const Placement& placement);

  // True while the rotors stand and the last block has fallen to silence: update() then queues
  // nothing more until the speed rises again.
  bool fallenSilent() const { return synth_.speed() <= 0; }

  // Muted, the source plays at no gain at once, and the sound runs on unheard, so that unmuting
  // brings it back at once where it stands.
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  // Lets go of the source, the buffers, the context and the device. Safe to call again.
  void close();

 private:
  // Fills one buffer from the synth at `speed` and queues it.
  void queueBlock(ALuint buffer, double speed);
  // True if the device reports that it has gone.
  bool deviceLost() const;

  // One spare beyond those queued: the block that falls to silence when the rotors stop.
  static constexpr int kBuffers = kQueuedBlocks + 1;

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint source_ = 0;
  ALuint buffers_[kBuffers] = {};
  std::vector<ALuint> free_;  // buffers not queued
  bool canTellDisconnect_ = false;
  bool muted_ = false;
  RotorSynth synth_;
  float block_[kBlockSamples] = {};
  std::int16_t pcm_[kBlockSamples] = {};
};

#endif  // HOVERDRIFT_AUDIO_CROTORSOUND_H
