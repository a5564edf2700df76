/*
 * Holds every new encode session while the object lives, and, as a wxTimer started once for
 * `seconds`, reports a failure and releases any run still held when that time runs out.
 */
#include "HeldRuns.h"

#include <gtest/gtest.h>

#include "EncodeSession.h"

HeldRuns::HeldRuns(std::function<EncodeSession*()> session, double seconds) : session_(std::move(session)) {
  EncodeSession::HoldNewSessions(true);
  StartOnce(static_cast<int>(seconds * 1000));
}

HeldRuns::~HeldRuns() {
  Stop();
  EncodeSession::HoldNewSessions(false);
}

void HeldRuns::Release() {
  if (released_) return;
  if (EncodeSession* session = session_()) {
    session->ReleaseFinish();
    released_ = true;
  }
}

void HeldRuns::Notify() {
  if (released_ || !session_()) return;
  ADD_FAILURE() << "the test never let its held run end";
  Release();
}
