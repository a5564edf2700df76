// Runs from the window held at a known point for the tests that watch them:
// what a test sees of a run must not depend on how fast the machine encodes.
#pragma once

#include <wx/timer.h>

#include <functional>

class EncodeSession;

/// Holds every run started while it lives: its container, once complete,
/// waits (EncodeSession::HoldNewSessions) until Release or a cancel, so
/// that a test watching a run from the window sees it going, whatever the
/// machine's speed. A run still held after `seconds` is released with a
/// failure: a test that never gets to release fails instead of hanging.
class HeldRuns : public wxTimer {
 public:
  /// `session`: the window's session of the current run, or null.
  explicit HeldRuns(std::function<EncodeSession*()> session, double seconds = 120.0);
  ~HeldRuns() override;
  /// Lets the current run end (the test's hold only: a cancel question's
  /// stays). Once; later calls do nothing.
  void Release();
  void Notify() override;

 private:
  std::function<EncodeSession*()> session_;
  bool released_ = false;
};
