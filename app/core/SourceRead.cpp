#include "SourceRead.h"

#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "dshow/keMediaInfo.h"
#include "keFactory.h"

namespace {

// The tests' hold, shared by every read.
struct Hold {
  std::mutex mutex;
  std::condition_variable changed;
  bool on = false;
};

Hold& TheHold() {
  static Hold hold;
  return hold;
}

std::atomic<int> gThreadsAlive{0};

SourceProbe Unprobed(const std::string& why) {
  SourceProbe probe;
  probe.problem = "cannot be probed: " + why;
  probe.unreadable = true;
  return probe;
}

}  // namespace

SourceRead::SourceRead(std::string path, Ended ended) : path_(std::move(path)), ended_(std::move(ended)) {
  threaded_ = true;
  try {
    thread_ = std::thread([this] { Read(); });
    ++gThreadsAlive;
  } catch (const std::system_error&) {
    threaded_ = false;
    Read();
  }
}

SourceRead::~SourceRead() {
  Abandon();
  if (thread_.joinable()) {
    thread_.join();
    --gThreadsAlive;
  }
}

bool SourceRead::WaitForQuickResult() {
  std::unique_lock<std::mutex> lock(mutex_);
  // A file read through always goes on past this wait, however short it
  // is: which way a source goes depends on the file, never on the timing.
  changed_.wait(lock, [&] { return done_ || GoesOnLocked(); });
  return !GoesOnLocked();
}

bool SourceRead::GoesOnLocked() const { return readingThrough_ && threaded_; }

SourceProbe SourceRead::Result() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return result_;
}

void SourceRead::Abandon() {
  stop_ = true;
  // Under the hold's lock, so that a read about to wait on it sees the stop.
  Hold& hold = TheHold();
  std::lock_guard<std::mutex> lock(hold.mutex);
  hold.changed.notify_all();
}

void SourceRead::HoldReads(bool on) {
  Hold& hold = TheHold();
  std::lock_guard<std::mutex> lock(hold.mutex);
  hold.on = on;
  hold.changed.notify_all();
}

int SourceRead::ThreadsAlive() { return gThreadsAlive; }

void SourceRead::Read() {
  keReadThroughControl control;
  control.stop = &stop_;
  control.starting = [this] {
    std::lock_guard<std::mutex> lock(mutex_);
    readingThrough_ = true;
    changed_.notify_all();
  };
  SourceProbe probe;
  // Nothing may leave the thread: whatever stops the probe is its answer.
  try {
    keFactory factory;
    probe = ProbeSource(factory, path_, &control);
  } catch (const std::bad_alloc&) {
    probe = Unprobed("there is not enough memory");
  } catch (const std::exception& error) {
    probe = Unprobed(error.what());
  }

  bool goesOn = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    goesOn = GoesOnLocked();
  }
  // Only a read the GUI thread does not wait for is held.
  if (goesOn) {
    Hold& hold = TheHold();
    std::unique_lock<std::mutex> lock(hold.mutex);
    hold.changed.wait(lock, [&] { return !hold.on || stop_; });
  }

  {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(probe);
    done_ = true;
    changed_.notify_all();
  }
  if (goesOn && ended_) ended_();
}
