/*
 * Passes the newest rotor speed, placement and mute to one thread that feeds the sound. mutex_
 * guards those values, while sound_ goes unlocked: start() uses it before the thread exists,
 * stop() after the join. A thread that lost its device stays joinable, so start() reopens nothing
 * until stop() has run.
 */
#include "audio/CRotorFeeder.h"

#include <pthread.h>

const char* const RotorFeeder::kThreadName = "rotor-feeder";

bool RotorFeeder::start(bool muted) {
  if (started()) {
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    muted_ = muted;
    stopping_ = false;
  }
  sound_.setMuted(muted);
  lost_ = false;
  if (!sound_.open()) {
    return false;
  }
  thread_ = std::thread(&RotorFeeder::run, this);
  pthread_setname_np(thread_.native_handle(), kThreadName);
  return true;
}

void RotorFeeder::publish(double speed, const RotorSound::Placement& placement) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A thread asleep while the rotors stood wakes as they start to turn.
  if (speed > 0 && speed_ <= 0) {
    woken_ = true;
    wake_.notify_one();
  }
  speed_ = speed;
  placement_ = placement;
}

void RotorFeeder::setMuted(bool muted) {
  std::lock_guard<std::mutex> lock(mutex_);
  muted_ = muted;
  woken_ = true;
  wake_.notify_one();
}

bool RotorFeeder::muted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return muted_;
}

void RotorFeeder::stop() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    // Joined outside the lock, which run() must retake before it can see stopping_.
    thread_.join();
  }
  sound_.close();
}

void RotorFeeder::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    const double speed = speed_;
    const RotorSound::Placement placement = placement_;
    const bool muted = muted_;
    // Cleared along with the copy, so a mute or a start from 0 during update() sets it again and
    // the wait below returns at once.
    woken_ = false;
    lock.unlock();
    if (muted != sound_.muted()) {
      sound_.setMuted(muted);
    }
    if (!sound_.update(speed, placement)) {
      // The device has gone, and update() has closed the sound.
      lost_ = true;
      return;
    }
    // At speed 0 the queue is still fed every kPeriod until the sound has fallen silent.
    const bool resting = speed <= 0 && sound_.fallenSilent();
    lock.lock();
    const auto woken = [this] { return stopping_ || woken_; };
    if (resting) {
      wake_.wait(lock, woken);
    } else {
      wake_.wait_for(lock, kPeriod, woken);
    }
  }
}
