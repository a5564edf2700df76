// The probe of one source on a thread of its own, for the main window. Most
// files are probed in a moment, but a program or transport stream is read to
// its end (for the streams a later part of a join brings and the whole
// join's length), which takes time in proportion to the file: seconds for a
// few GB from the page cache, a minute from a USB disk. The window must go
// on handling its events meanwhile, and a new source, or the window's end,
// must end the reading at once.
//
//   GUI thread                                reading thread
//   ----------                                --------------
//   SourceRead(path, ended): starts  ------>  opens and probes the file
//   WaitForQuickResult() waits for the first
//   of:  the probe complete  <-------------   (most files: mp4, avi, ...)
//          true: Result() now, as before;
//          ended is never called
//        the reading through starting <----   reads the file to its end
//          false (however short the file):    (held while HoldReads is on)
//          back to the window's events        result kept
//   Abandon() (a new source, the end) ---->   ends at its next packet
//   <--------------------------------------   ended(): its last act, after
//   Result() unless abandoned; destroyed      the result or the abandon
//   destructor: Abandon, then join.
//
// `ended` runs on the reading thread, and only for a read that went on past
// WaitForQuickResult: it must hand the news to the GUI thread (post an event
// that names the read) and touch nothing else. Whoever receives it may take
// Result() and destroy the read: the thread has nothing left to do but
// return, so the join is immediate.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "SourceProbe.h"

class SourceRead {
 public:
  using Ended = std::function<void()>;

  /// Starts probing `path` on a thread of its own. Where no thread can be
  /// had, the probe is made here and now, as it was before threads.
  SourceRead(std::string path, Ended ended);
  /// Abandons the read and joins its thread.
  ~SourceRead();
  SourceRead(const SourceRead&) = delete;
  SourceRead& operator=(const SourceRead&) = delete;

  /// Waits until the probe is complete (true: Result() holds it) or has
  /// started reading the file through (false: `ended` will tell when it is
  /// complete). Once only.
  bool WaitForQuickResult();
  /// The probe's answer: after WaitForQuickResult gave true, or after `ended`
  /// for a read that was not abandoned.
  SourceProbe Result() const;
  /// Ends the reading at its next packet (or its hold); its result is then
  /// of no use. Any thread, any number of times.
  void Abandon();
  bool IsAbandoned() const { return stop_; }
  const std::string& Path() const { return path_; }

  /// For tests that watch the window while it reads: reads that go on to read
  /// a file through keep their result from `ended` while the hold is on,
  /// whatever the machine's speed, until it is turned off or they are
  /// abandoned.
  static void HoldReads(bool hold);
  /// How many reads have a thread that has not been joined yet.
  static int ThreadsAlive();

 private:
  void Read();
  /// The read goes on past WaitForQuickResult, `ended` due at its end: the
  /// file is read through on a thread of its own.
  bool GoesOnLocked() const;

  const std::string path_;
  const Ended ended_;
  std::atomic<bool> stop_{false};
  bool threaded_ = false;  ///< the read has a thread of its own
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool readingThrough_ = false;  ///< the file is being read through
  bool done_ = false;            ///< result_ is complete
  SourceProbe result_;
  std::thread thread_;
};
