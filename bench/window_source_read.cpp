// Types a source's path into the main window's Input field, one character
// per turn of the event loop as a user's keys come, and measures how long
// the window goes without handling events until the source's facts are
// shown: the longest gap between the heartbeats of a 10 ms timer (and idle
// events), from the first key to a second after the facts appear, which
// covers the preview's loading too. An event queued with the last key (as a
// click or a key typed right after it) says how long it waited to be
// handled. Needs a display (xvfb-run).
//
//   window_source_read --input F [--runs N] [--cold] [--no-preview]
//
// --cold drops the page cache before each run (root only), as after a
// reboot or for a disk the file was never read from. Prints one line per run:
//   run N: facts after R s, longest event gap G ms, event after the last key handled after H ms, duration D
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WindowBenchStart.h"
#include "mainFrame.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// A source the window will not encode ends the run: its message is noted.
class BenchHook : public wxModalDialogHook {
 public:
  BenchHook() { Register(); }
  ~BenchHook() override { Unregister(); }
  wxString message;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) message = box->GetMessage();
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

// Every event the GUI thread handles while it lives, as times.
class Heartbeat : public wxTimer {
 public:
  std::vector<Clock::time_point> beats;
  void Notify() override { beats.push_back(Clock::now()); }
};

bool DropPageCache() {
  sync();
  const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, "3", 1) == 1;
  close(fd);
  return written;
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "window_source_read: %s\nusage: window_source_read --input F [--runs N] [--cold] [--no-preview]\n", why);
  return 2;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  std::string input;
  int runs = 1;
  bool cold = false;
  bool preview = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--input" && i + 1 < argc) input = argv[++i];
    else if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--cold") cold = true;
    else if (arg == "--no-preview") preview = false;
    else return Usage(("unknown argument " + arg).c_str());
  }
  if (input.empty()) return Usage("--input is required");
  input = std::filesystem::absolute(input).string();

  const std::string home = StartWindowBench("window_source_read", argv, "");
  if (home.empty()) return 1;

  int failures = 0;
  {
    BenchHook hook;
    if (!preview) mainFrame::SetMediaBackend("wxNoSuchMediaBackend");
    auto* frame =
        new mainFrame(nullptr, ID_MAIN_FRAME, "Ostrel", wxDefaultPosition, wxSize(900, 700), mainFrame::DefaultStyle());
    frame->Show();
    for (int i = 0; i < 20; ++i) wxYield();

    Heartbeat heartbeat;
    frame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
      heartbeat.beats.push_back(Clock::now());
      event.Skip();
    });
    for (int run = 1; run <= runs; ++run) {
      frame->inputPathText->ChangeValue("");
      frame->durationText->ChangeValue("-");
      hook.message.clear();
      if (cold && !DropPageCache()) {
        std::fprintf(stderr, "window_source_read: cannot drop the page cache (root only)\n");
        return 1;
      }
      heartbeat.beats.clear();
      heartbeat.Start(10);
      const Clock::time_point firstKey = Clock::now();
      Clock::time_point lastKey;
      Clock::time_point queuedHandled;
      const wxString path = wxString::FromUTF8(input);
      for (size_t k = 0; k < path.length(); ++k) {
        if (k + 1 == path.length()) {
          // Queued before the last key is handled, as a click that follows it.
          frame->CallAfter([&] { queuedHandled = Clock::now(); });
          lastKey = Clock::now();
        }
        frame->inputPathText->AppendText(wxString(path[k]));
        wxYield();
      }
      auto landed = [&] {
        const wxString shown = frame->durationText->GetValue();
        return !hook.message.empty() || (shown != "-" && shown != "0:0");
      };
      const Clock::time_point deadline = Clock::now() + std::chrono::minutes(10);
      while (!landed() && Clock::now() < deadline) {
        wxYield();
        wxMilliSleep(1);
      }
      const Clock::time_point facts = Clock::now();
      while (Clock::now() < facts + std::chrono::seconds(1)) {
        wxYield();
        wxMilliSleep(1);
      }
      heartbeat.Stop();
      if (!landed() || !hook.message.empty()) {
        ++failures;
        std::fprintf(stderr, "window_source_read: run %d: %s\n", run,
                     hook.message.empty() ? "no facts within 10 minutes" : hook.message.utf8_string().c_str());
        continue;
      }
      std::vector<Clock::time_point> marks = heartbeat.beats;
      marks.push_back(firstKey);
      std::sort(marks.begin(), marks.end());
      double longest = 0.0;
      for (size_t i = 1; i < marks.size(); ++i) longest = std::max(longest, Milliseconds(marks[i] - marks[i - 1]));
      std::printf(
          "run %d: facts after %.2f s, longest event gap %.0f ms, event after the last key handled after %.0f ms, "
          "duration %s\n",
          run, Milliseconds(facts - lastKey) / 1000.0, longest, Milliseconds(queuedHandled - lastKey),
          frame->durationText->GetValue().utf8_string().c_str());
      std::fflush(stdout);
    }
    frame->Destroy();
    for (int i = 0; i < 5; ++i) wxYield();
  }
  delete wxConfigBase::Set(nullptr);
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::filesystem::remove_all(home);
  return failures == 0 ? 0 : 1;
}
