// A source that has to be read through (a program or transport stream, read
// to its end for the streams a later part brings and the whole join's
// length), probed from the main window: the window answers clicks and keys
// while it reads, shows that it reads, shows the facts and then the preview
// when the read ends, and lets Encode wait for them; a source chosen during
// the read is the one shown, and closing the window ends the read at once.
// Every read is held (HeldReads) until the test has seen the window during
// it, whatever the machine's speed.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/mediactrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "EncodeTestSupport.h"
#include "MainWindowEncode.h"
#include "ModalExpectations.h"
#include "SourceRead.h"
#include "TestMedia.h"
#include "platform/kePath.h"

namespace {

const char kSourceTitle[] = "Choose your source file name ";
const char kSourceWildcard[] =
    "Files (avi,mpg,mpeg,mov,mp4,3gp,mp3,wav,flv)|*.avi;*.mpg;*.mpeg;*.mov;*.mp4;*.3gp;*.mp3;*.wav;*.flv|"
    "All files (*.*)|*.*";

class SourceReadFromTheWindow : public MainWindowEncode {
 protected:
  std::vector<std::string> Facts() const {
    std::vector<std::string> shown;
    for (const wxTextCtrl* fact : FactFields()) shown.push_back(fact->GetValue().utf8_string());
    return shown;
  }
  std::vector<wxTextCtrl*> FactFields() const {
    return {frame->widthText, frame->heightText,        frame->durationText,
            frame->fpsText,   frame->audioChannelsText, frame->audioSampleRateText};
  }
  /// Every fact field shows the busy pointer, or none does.
  bool FactsShowBusyPointer(bool busy) const {
    for (const wxTextCtrl* fact : FactFields()) {
      if (fact->GetCursor().IsOk() != busy) return false;
    }
    return true;
  }
  wxString Status() const { return frame->statusBar->GetStatusText(1); }
  /// True once no read is going and every reading thread has been joined.
  bool ReadsOver() const { return !frame->encodeControl.IsReadingSource() && SourceRead::ThreadsAlive() == 0; }

  /// A real click in the middle of `window`.
  static void Click(wxWindow* window) {
    const wxRect rect = window->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    wxYield();
    mouse.MouseClick();
    wxYield();
  }
};

}  // namespace

TEST_F(SourceReadFromTheWindow, TheWindowAnswersAClickAndAKeyWhileASourceIsReadAndEncodeWaitsForIt) {
  // The preview is loaded once the facts are shown, never before.
  std::vector<std::string> factsAtPreview;
  if (frame->mediaCtrl) {
    frame->mediaCtrl->Bind(wxEVT_MEDIA_LOADED, [&](wxMediaEvent& event) {
      factsAtPreview = Facts();
      event.Skip();
    });
  }
  HeldReads held;
  frame->startTimeText->ChangeValue("");
  // The sound comes with the second part: only the reading finds it.
  const std::string source = TestMedia::Path("join_v_av.mpg");
  const std::string reading = "Reading " + kePlatform::FileNameOf(source) + "...";
  TypeInput(source);
  ASSERT_TRUE(frame->encodeControl.IsReadingSource());
  EXPECT_EQ(Facts()[0], "0");
  EXPECT_EQ(Facts()[1], "0");
  EXPECT_EQ(Facts()[2], "0:0");
  EXPECT_EQ(Status(), reading);
  EXPECT_TRUE(FactsShowBusyPointer(true));

  // A click and a key, as a person gives them, are handled while it reads.
  const bool deinterlace = frame->deinterlaceCheck->IsChecked();
  Click(frame->deinterlaceCheck);
  EXPECT_TRUE(WaitUntil([&] { return frame->deinterlaceCheck->IsChecked() != deinterlace; }, 10.0));
  Click(frame->startTimeText);
  frame->startTimeText->SetFocus();
  wxYield();
  wxUIActionSimulator keys;
  keys.Char('7');
  EXPECT_TRUE(WaitUntil([&] { return frame->startTimeText->GetValue() == "7"; }, 10.0))
      << frame->startTimeText->GetValue();
  frame->startTimeText->ChangeValue("0");

  // Encode waits for the source's facts: nothing is asked yet (a dialog no
  // test expects fails it).
  ClickEncode();
  EXPECT_TRUE(frame->encodeControl.IsReadingSource()) << "held: the read cannot have ended";
  EXPECT_EQ(Status(), reading + " Encoding starts once it is read.");
  EXPECT_TRUE(factsAtPreview.empty());

  // Let go: the facts land, then the Encode that waited asks to start.
  wxTEST_DIALOG(
      {
        held.Release();
        ASSERT_TRUE(WaitUntil([&] { return ReadsOver(); }, 60.0));
      },
      ExpectEditionMessage("Start encoding ?", wxID_NO));
  const std::vector<std::string> facts = {"160", "120", "00:00:15", "25.00", "Stereo", "44100"};
  EXPECT_EQ(Facts(), facts);
  EXPECT_TRUE(frame->encodeButton->IsEnabled());
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(FactsShowBusyPointer(false));
  if (frame->mediaCtrl) {
    EXPECT_TRUE(WaitUntil([&] { return !factsAtPreview.empty(); }, 15.0));
    EXPECT_EQ(factsAtPreview, facts);
  }
}

// The first source, sound alone, would bring the codec message were its
// result to land; the second, chosen while the first is read, is either
// probed at once or read in turn.
TEST_F(SourceReadFromTheWindow, ASourceChosenDuringTheReadIsTheOneShown) {
  struct Case {
    const char* second;
    bool read;  ///< read through too
    std::vector<std::string> facts;
  };
  const std::vector<Case> cases = {
      {"av.mp4", false, {"160", "120", "00:00:02", "25.00", "Stereo", "44100"}},
      {"sync_joined.mpg", true, {"160", "120", "00:00:04", "25.00", "Stereo", "48000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    HeldReads held;
    TypeInput(TestMedia::Path("flash_a5.mpg"));
    ASSERT_TRUE(frame->encodeControl.IsReadingSource());
    const std::string second = TestMedia::Path(c.second);
    wxTEST_DIALOG(frame->encodeControl.ChooseSourceFile(frame->inputPathText, frame->outputPathText, frame),
                  ExpectFile(kSourceTitle, kSourceWildcard, FileChoice::kOpen, second));
    ASSERT_EQ(frame->inputPathText->GetValue().utf8_string(), second);
    EXPECT_EQ(frame->encodeControl.IsReadingSource(), c.read);
    if (!c.read) {
      EXPECT_EQ(Facts(), c.facts) << "shown at once";
      EXPECT_EQ(Status(), "");
    }
    // No message: the first source's result never lands.
    held.Release();
    ASSERT_TRUE(WaitUntil([&] { return ReadsOver(); }, 60.0));
    EXPECT_EQ(Facts(), c.facts);
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(FactsShowBusyPointer(false));
    EXPECT_TRUE(frame->encodeButton->IsEnabled());
  }
}

TEST_F(SourceReadFromTheWindow, ClosingTheWindowDuringAReadEndsItAtOnce) {
  HeldReads held;
  const int before = SourceRead::ThreadsAlive();
  TypeInput(TestMedia::Path("join_v_av.mpg"));
  ASSERT_TRUE(frame->encodeControl.IsReadingSource());
  ASSERT_EQ(SourceRead::ThreadsAlive(), before + 1);
  // Held, the read would never end by itself: the close ends it and joins
  // its thread before the window goes.
  EXPECT_TRUE(frame->Close());
  EXPECT_EQ(SourceRead::ThreadsAlive(), before);
  wxWindow* closed = frame;
  frame = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return !wxTopLevelWindows.Find(closed); }, 10.0));
}
