// What the streams of one graph run met on their way: failures that cost the
// run its data (a file that cannot be read on), and the places where
// decoding carried on without a part (a damaged packet skipped). Shared by
// the run's stream threads and read by whoever reports the run.
#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "FileTimeline.h"

class StreamProblems {
 public:
  void Fail(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_.empty() && !outOfMemory_) failure_ = reason;
  }
  /// A failure for want of memory. It allocates nothing, so that a thread
  /// that found no memory still records it: lost, the run would pass for
  /// complete with a stream cut short.
  void FailForMemory() noexcept { outOfMemory_ = true; }
  /// A packet of `bytes` at media time `at` that a decoder refused: skipped.
  void DamagedPacket(int64_t at, int64_t bytes) {
    DamagePlace place;
    place.at = std::max<int64_t>(0, at);
    place.bytes = bytes;
    place.certain = true;
    place.kind = DamageKind::DamagedPacket;
    std::lock_guard<std::mutex> lock(mutex_);
    damage_.push_back(place);
  }
  std::string Failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_.empty() && outOfMemory_) return "there is not enough memory to decode the source";
    return failure_;
  }
  /// The places of the packets skipped, in the order they were met.
  std::vector<DamagePlace> Damage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return damage_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_.clear();
    outOfMemory_ = false;
    damage_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::string failure_;
  std::atomic<bool> outOfMemory_{false};
  std::vector<DamagePlace> damage_;
};
