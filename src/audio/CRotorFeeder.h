// The rotor sound fed from a thread of its own. The program's steps publish the rotor speed and
// where the sound is heard from and comes from; the thread reads the latest of them every few
// milliseconds and keeps OpenAL's queue of buffers full (RotorSound), whatever the frame rate
// and however long a frame takes: a slow frame, a busy machine or an X server that makes the
// drawing wait no longer empties the queue. The synthesis is a plain function of the speed and
// the time, so the thread needs nothing else.
//
// Once started, the thread alone calls OpenAL. What the steps publish is taken under a small lock
// held only to copy a few numbers: publishing never waits for the thread's work, and the thread
// never waits for the drawing. While the rotors stand and the sound has fallen silent the thread
// sleeps until a publication sets them turning, so a program that waits for input uses no
// processor for its sound.
#ifndef HOVERDRIFT_AUDIO_CROTORFEEDER_H
#define HOVERDRIFT_AUDIO_CROTORFEEDER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/CRotorSound.h"

class RotorFeeder {
 public:
  // How often the thread tops the queue up while the rotors turn: a few of the 40 ms blocks are
  // always queued ahead of what is heard.
  static constexpr std::chrono::milliseconds kPeriod{10};
  // The thread's name, as ps, top and gdb show it.
  static const char* const kThreadName;

  RotorFeeder() = default;
  RotorFeeder(const RotorFeeder&) = delete;
  RotorFeeder& operator=(const RotorFeeder&) = delete;
  ~RotorFeeder() { stop(); }

  // Opens the default device (RotorSound::open), muted from the start if `muted`, and starts the
  // thread. False when there is no device to play on: then no thread runs, and every other call
  // only keeps what it is given.
  bool start(bool muted);

  // The rotor speed now (degrees per millisecond; 0 when the rotors stand) and where the sound is
  // heard from, for the blocks the thread fills from now on. Returns at once.
  void publish(double speed, const RotorSound::Placement& placement);

  // Muted, the source plays at no gain, at once (the thread is woken for it).
  void setMuted(bool muted);
  bool muted() const;

  // True once the thread has found the device gone: the sound is closed and the thread has ended.
  bool deviceLost() const { return lost_.load(); }
  // True from start() until stop(), whether or not the device has gone since.
  bool started() const { return thread_.joinable(); }

  // Ends the thread, waits for it, and lets go of the sound. Safe to call again, and without a
  // start().
  void stop();

 private:
  // The thread: copies what was published, feeds the sound, sleeps a period or until woken.
  void run();

  RotorSound sound_;  // the thread's alone while it runs
  std::thread thread_;

  // What the steps and the keys publish, and the thread reads.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  double speed_ = 0;
  RotorSound::Placement placement_ = {};
  bool muted_ = false;
  bool stopping_ = false;
  bool woken_ = false;  // something the thread must act on at once: a mute, a speed from 0

  std::atomic<bool> lost_{false};
};

#endif  // HOVERDRIFT_AUDIO_CROTORFEEDER_H
