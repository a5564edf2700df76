/*
 * Multiplexes the Ogg pages of several encoder streams into a set of outputs on a thread of its
 * own, and tells observers (the seek index among them) of key pages and the header size. Streams
 * and outputs are added before Start. Start marks the manager started and runs Run on a new
 * thread. Run writes every header page, then keeps taking the page of the stream with the smallest
 * current time until every stream has ended, then closes outputs and observers. Failures are
 * collected as flags and reasons under failureMutex_, and only the first one raised reaches the
 * failure listener.
 */
#include "keStreamManager.h"

#include <new>
#include <system_error>

#include <cstddef>

#include "orvexa/keAVSeekIndex.h"
#include "orvexa/keByteCountOutputStream.h"
#include "keOggPage.h"
#include "keOggStreamInterfaces.h"
#include "keStreamHandler.h"
#include "platform/keMemoryRoom.h"
#include "platform/keThreadStart.h"
#include "platform/keThreadName.h"

namespace {

constexpr const char kNoMemoryForPagesText[] = "there is not enough memory to write its pages";

}  // namespace

// The byte counter is the first output and sees every page written, so its count gives the offsets
// for seek entries and the header size.
keStreamManager::keStreamManager()
    : byteCounter_(new keByteCountOutputStream()),
      seekIndex_(new keAVSeekIndex()),
      mutex_(false, "Stream Manager Mutex"),
      log_(keCreateLog("keStreamManager")) {
  outputs_.push_back(byteCounter_);
  observers_.push_back(seekIndex_);
}

keStreamManager::~keStreamManager() {
  // The thread is joined first because Run uses the handlers, outputs and observers freed below.
  if (thread_.joinable()) thread_.join();
  for (keStreamHandler* handler : handlers_) delete handler;
  handlers_.clear();
  // Outputs other than the byte counter are not deleted here, while observers, the seek index
  // included, are.
  outputs_.clear();
  for (keStreamPageObserver* observer : observers_) delete observer;
  observers_.clear();
  delete byteCounter_;
  mutex_.Close();
  delete log_;
}

void keStreamManager::AddStream(keEncoderStream* encoder) {
  if (encoder == nullptr) return;
  keMutexLock lock(mutex_);
  // Once started, the thread walks handlers_ without the lock, so a late stream is refused and
  // noted as a stream failure.
  if (started_) {
    NoteFailure(true, "a stream was added to a profile after its encode had started");
    return;
  }
  handlers_.push_back(new keStreamHandler(encoder));
}

void keStreamManager::AddOutput(keOutputStream* out) {
  if (out == nullptr) return;
  keMutexLock lock(mutex_);
  if (started_) {
    NoteFailure(false, "an output was added to a profile after its encode had started");
    return;
  }
  outputs_.push_back(out);
}

void keStreamManager::SetFailureListener(std::function<void(const std::string&)> listener) {
  keMutexLock lock(mutex_);
  failureListener_ = std::move(listener);
}

void keStreamManager::Start() {
  {
    keMutexLock lock(mutex_);
    // A second Start does nothing, and from here on AddStream and AddOutput refuse.
    if (started_) return;
    started_ = true;
  }
  try {
    thread_ = kePlatform::StartThread([this] {
      kePlatform::SetCurrentThreadName("Stream Manager");
      try {
        Run();
      } catch (const std::bad_alloc&) {
        kePlatform::ReleaseMemoryRoom();
        FailWithoutMemory();
      }
    });
  } catch (const std::system_error& error) {
    try {
      FailAndClose(std::string("its stream manager thread cannot be started: ") + error.what());
    } catch (const std::bad_alloc&) {
      // Not even the reason could be had: the outputs close all the same,
      // or the output, which waits for them, would wait for ever.
      kePlatform::ReleaseMemoryRoom();
      FailWithoutMemory();
    }
  }
}

void keStreamManager::FailAndClose(const std::string& reason) {
  // Out of threads or memory: the profile fails with the reason, and its
  // outputs close so that nobody waits for them.
  NoteFailure(false, reason);
  RaiseFailure(reason);
  finished_ = true;
  for (keOutputStream* out : outputs_) out->Close();
  for (keStreamPageObserver* observer : observers_) observer->Close();
}

void keStreamManager::FailWithoutMemory() noexcept {
  try {
    // Building the reason can throw bad_alloc; if it does, the fallback below still marks the
    // failure and closes everything.
    FailAndClose(kNoMemoryForPagesText);
    return;
  } catch (const std::bad_alloc&) {
  }
  // Not even the reason could be kept: the failure is, and every output and
  // observer closes all the same (they allocate nothing to close).
  noMemoryForReason_ = true;
  finished_ = true;
  for (keOutputStream* out : outputs_) out->Close();
  for (keStreamPageObserver* observer : observers_) observer->Close();
}

void keStreamManager::Run() {
  for (keStreamHandler* handler : handlers_) handler->Start();
  for (keStreamPageObserver* observer : observers_) observer->OnStreamStart();
  for (keOutputStream* out : outputs_) out->Prepare();

  WriteHeaderPages();
  // Read right after the headers, the counter's total is the header pages' size in one output.
  for (keStreamPageObserver* observer : observers_) observer->OnHeaderSize(byteCounter_->GetBytesWritten());

  while (!handlers_.empty()) currentTime_ = Step();

  finished_ = true;
  for (keOutputStream* out : outputs_) {
    out->Close();
    // Checked after Close, so a failure raised while closing is also noted.
    if (out->HasFailed()) NoteFailure(false, out->GetFailureReason());
  }
  for (keStreamPageObserver* observer : observers_) observer->Close();
}

void keStreamManager::WriteHeaderPages() {
  // Every stream's first page (its beginning-of-stream page) comes before
  // any other page, as Ogg requires of a multiplexed stream.
  for (keOutputStream* out : outputs_) {
    // For each output, all first pages come before the rest. With streams A and B of three header
    // pages each, the order is A0, B0, A1, A2, B1, B2.
    for (keStreamHandler* handler : handlers_) {
      keOggPageSource* source = handler->GetPageSource();
      if (source->GetHeaderPageCount() > 0) source->GetHeaderPage(0)->WriteTo(out);
    }
    for (keStreamHandler* handler : handlers_) {
      keOggPageSource* source = handler->GetPageSource();
      const int32_t count = source->GetHeaderPageCount();
      for (int32_t i = 1; i < count; ++i) source->GetHeaderPage(i)->WriteTo(out);
    }
  }
}

int64_t keStreamManager::Step() {
  // The caller keeps handlers_ non-empty. With times 120, 80 and 80, index 1 is chosen.
  size_t chosen = 0;
  int64_t smallest = handlers_[0]->GetCurrentTime();
  for (size_t i = 1; i < handlers_.size(); ++i) {
    const int64_t time = handlers_[i]->GetCurrentTime();
    if (time < smallest) {  // strictly: the earlier registered wins a tie
      smallest = time;
      chosen = i;
    }
  }
  keStreamHandler* handler = handlers_[chosen];
  keOggPageSource* source = handler->GetPageSource();

  // The page is only peeked at first, so the seek entry's offset is the count before this page is
  // written, which is where the page starts.
  keOggPage* page = source->PeekPage();
  if (page->IsKey()) {
    const int64_t offset = byteCounter_->GetBytesWritten();
    const int64_t timeMs = handler->UnitsToMs(page->GetKeyPosition());
    for (keStreamPageObserver* observer : observers_)
      observer->AddEntry(offset, static_cast<uint32_t>(page->GetSerial()), page->GetKeyPosition(), timeMs);
  }
  for (keOutputStream* out : outputs_) {
    page->WriteTo(out);
    // A failing output does not stop the page going to the other outputs; RaiseFailure fires only
    // once.
    if (out->HasFailed()) RaiseFailure(out->GetFailureReason());
  }

  page = source->TakePage();
  handler->PageTaken(page->GetUnitCount(), page->IsEndOfStream());
  delete page;

  if (handler->IsEnded()) {
    NoteStreamEnd(handler);
    delete handler;
    // The ended handler is removed, and the chosen time is still returned for currentTime_.
    handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(chosen));
  }
  return smallest;
}

void keStreamManager::NoteStreamEnd(keStreamHandler* handler) {
  keEncoderStream* encoder = handler->GetEncoder();
  if (encoder->HasFailed()) {
    NoteFailure(true, encoder->GetFailureReason());
    RaiseFailure(encoder->GetFailureReason());
  } else if (handler->GetUnitCount() == 0) {
    keMutexLock lock(failureMutex_);
    if (emptyStream_.empty())
      emptyStream_ = "its " + encoder->GetStreamKind() + " holds no " + encoder->GetUnitName() + " at all";
  }
}

void keStreamManager::RaiseFailure(const std::string& reason) {
  if (failureRaised_) return;
  failureRaised_ = true;
  std::function<void(const std::string&)> listener;
  {
    keMutexLock lock(mutex_);
    // The listener is copied under mutex_ and called after the lock is released.
    listener = failureListener_;
  }
  if (listener) listener(reason.empty() ? "an encoder or output failed" : reason);
}

void keStreamManager::NoteFailure(bool ofStream, std::string reason) {
  // An empty reason is replaced by a default that tells a stream from an output.
  if (reason.empty()) reason = ofStream ? "an encoder failed" : "an output failed";
  keMutexLock lock(failureMutex_);
  (ofStream ? streamFailed_ : outputFailed_) = true;
  failures_.push_back(reason);
  log_->Log(reason.c_str());
}

bool keStreamManager::HasFailedStream() {
  keMutexLock lock(failureMutex_);
  return streamFailed_;
}

bool keStreamManager::HasFailedOutput() {
  keMutexLock lock(failureMutex_);
  return outputFailed_ || noMemoryForReason_;
}

std::string keStreamManager::GetEmptyStreamReason() {
  keMutexLock lock(failureMutex_);
  return emptyStream_;
}

std::string keStreamManager::GetFailureReason() {
  // The fixed text takes precedence over the stored reasons. Otherwise the reasons are joined, so
  // "a" and "b" give "a; b".
  if (noMemoryForReason_) return kNoMemoryForPagesText;
  keMutexLock lock(failureMutex_);
  std::string joined;
  for (const std::string& reason : failures_) {
    if (!joined.empty()) joined += "; ";
    joined += reason;
  }
  return joined;
}
