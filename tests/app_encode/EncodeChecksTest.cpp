// The checks before a run: each in its order with its own text, the
// overwrite questions (output and page), and the refusals that keep the
// source and an existing output safe: nothing is emptied or removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EncodeSession.h"
#include "EncodeTestFrame.h"
#include "EncodeTestSupport.h"
#include "FolderChecksums.h"
#include "ModalExpectations.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestMedia.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh window whose input is the test clip and whose output is out.osq inside
// its own temporary folder, so that the first check is expected to pass.
class EncodeChecks : public ::testing::Test {
 protected:
  // ChangeValue sets the text without sending a text event, so no input probe runs here.
  void SetUp() override {
    frame = new EncodeTestFrame;
    frame->input->ChangeValue(TestMedia::Path("av.avi"));
    frame->output->ChangeValue(dir.File("out.osq"));
  }
  // The loops call TearDown and then SetUp so that each case gets a new window, while dir stays
  // the same folder for every case.
  void TearDown() override { CloseFrame(frame); }

  // Binds the control to the window and runs CheckParameters on the current field values. Any
  // dialog it raises is matched by the wxTEST_DIALOG around the call.
  bool Check() {
    frame->control.SetWindow(frame->Window());
    return frame->control.CheckParameters(frame->control.ReadEncodeFields());
  }
  // The name defaults to the output, so out.htm can be passed to reach the page beside it.
  void WriteOutput(const std::string& bytes, const char* name = "out.osq") { WriteWholeFile(dir.File(name), bytes); }
  std::string ReadOutput(const char* name = "out.osq") { return ReadWholeFile(dir.File(name)); }

  TempDir dir;
  EncodeTestFrame* frame = nullptr;
};

// One arrangement and the refusal it must raise. An icon of 0 means no icon is asserted, which is
// how the field refusals under the caption "Message" are checked.
struct Case {
  const char* what;
  std::function<void(EncodeTestFrame&, TempDir&)> arrange;
  const char* message;  ///< null: every check passes, no dialog
  const char* caption = kEditionCaption;
  long icon = wxICON_ERROR;
};

// Sets a field without a text event, like the SetUp lines.
void Field(wxTextCtrl* field, const wxString& value) { field->ChangeValue(value); }

}  // namespace

// Where two fields are bad, only the first refusal in the check order is shown: the input comes
// before the output folder, crop top before start time, and crop bottom before crop left. Only
// plain unsigned digits are taken, so "-5", "+1", "1e3", "5.0", " 5" and "" are each refused, and
// the .osq extension must match in case.
TEST_F(EncodeChecks, EachCheckInItsOrderWithItsText) {
  const std::vector<Case> cases = {
      {"input missing", [](auto& f, auto& d) { Field(f.input, d.File("none.avi")); }, "Input file not found"},
      {"input missing comes first",
       [](auto& f, auto& d) {
         Field(f.input, d.File("none.avi"));
         Field(f.output, "/no/such/dir/out.osq");
       },
       "Input file not found"},
      {"output folder missing", [](auto& f, auto&) { Field(f.output, "/no/such/dir/out.osq"); },
       "Output dir does not exist"},
      {"output without a folder", [](auto& f, auto&) { Field(f.output, "out.osq"); }, "Output dir does not exist"},
      {"extension differs in case", [](auto& f, auto& d) { Field(f.output, d.File("out.OSQ")); },
       "Invalid output file name: e.g. mymedia.osq"},
      {"no extension at all", [](auto& f, auto& d) { Field(f.output, d.File("out")); },
       "Invalid output file name: e.g. mymedia.osq"},
      {"illegal character", [](auto& f, auto& d) { Field(f.output, d.File("out(1).osq")); },
       "Output file name contains illegal characters", "Message", 0},
      {"crop top signed", [](auto& f, auto&) { Field(f.cropTop, "-5"); }, "Crop on top: only integer value", "Message",
       0},
      {"crop top before start",
       [](auto& f, auto&) {
         Field(f.startTime, "x");
         Field(f.cropTop, "1e3");
       },
       "Crop on top: only integer value", "Message", 0},
      {"crop right empty", [](auto& f, auto&) { Field(f.cropRight, ""); }, "Crop on right: only integer value",
       "Message", 0},
      {"crop bottom before left",
       [](auto& f, auto&) {
         Field(f.cropLeft, "5.0");
         Field(f.cropBottom, " 5");
       },
       "Crop on bottom: only integer value", "Message", 0},
      {"crop left decimal", [](auto& f, auto&) { Field(f.cropLeft, "5.0"); }, "Crop on left: only integer value",
       "Message", 0},
      {"start time", [](auto& f, auto&) { Field(f.startTime, "1e3"); }, "Start Time: only integer value", "Message", 0},
      {"end time", [](auto& f, auto&) { Field(f.endTime, "+1"); }, "End Time: only integer value", "Message", 0},
      {"start equals end",
       [](auto& f, auto&) {
         Field(f.startTime, "10");
         Field(f.endTime, "10");
       },
       "Start time or End time incorrect"},
      {"start after end",
       [](auto& f, auto&) {
         Field(f.startTime, "5");
         Field(f.endTime, "3");
       },
       "Start time or End time incorrect"},
      {"start 10, end of source", [](auto& f, auto&) { Field(f.startTime, "10"); }, nullptr},
      {"whole source", [](auto&, auto&) {}, nullptr},
      {"a range",
       [](auto& f, auto&) {
         Field(f.startTime, "3");
         Field(f.endTime, "5");
       },
       nullptr},
      {"accented letters and folders with blanks",
       [](auto& f, auto& d) {
         fs::create_directory(d.File("mes vidéos"));
         Field(f.output, wxString::FromUTF8(d.File("mes vidéos/clip_1.osq")));
       },
       nullptr},
  };
  // Every case starts from a fresh window, and dir is shared across the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.arrange(*frame, dir);
    bool passed = false;
    if (c.message) {
      // A refusal offers only OK and must carry the case's caption. The icon is added to the
      // expectation only when the case sets one.
      const ExpectMessage refusal = ExpectMessage(c.message, wxID_OK).Caption(c.caption);
      wxTEST_DIALOG(passed = Check(), c.icon ? refusal.Icon(c.icon) : refusal);
      EXPECT_FALSE(passed);
    } else {
      // A passing case must show no dialog; the optional expectation accepts a call that shows
      // none at all.
      wxTEST_DIALOG(passed = Check(), ExpectEditionMessage("(no dialog)", wxID_OK).Optional());
      EXPECT_TRUE(passed);
    }
    // No case creates the output, whether the checks pass or fail: checking never opens it for
    // writing.
    EXPECT_FALSE(fs::exists(dir.File("out.osq")));
  }
}

// Agreeing to overwrite changes nothing yet: the older output stays byte for
// byte until a complete new container replaces it, so a later refusal
// costs the user nothing.
TEST_F(EncodeChecks, AnExistingOutputIsKeptWhateverTheAnswer) {
  // The existing file triggers the overwrite question. Answering No refuses the run and leaves the
  // content as it was.
  WriteOutput("previous encode");
  bool passed = true;
  wxTEST_DIALOG(passed = Check(),
                ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_NO).Icon(wxICON_QUESTION));
  EXPECT_FALSE(passed);
  EXPECT_EQ(ReadOutput(), "previous encode");

  wxTEST_DIALOG(passed = Check(), ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES));
  EXPECT_TRUE(passed);
  EXPECT_EQ(ReadOutput(), "previous encode");

  // The overwrite question comes before the time-field checks, so a bad end time is refused only
  // after Yes. The folder still holds nothing but out.osq, so the checks leave no side file
  // behind.
  frame->endTime->ChangeValue("x");
  wxTEST_DIALOG(passed = Check(), ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES),
                ExpectMessage("End Time: only integer value", wxID_OK).Caption("Message"));
  EXPECT_FALSE(passed);
  EXPECT_EQ(ReadOutput(), "previous encode");
  EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"out.osq"});
}

// The page beside the output is asked about too, before the run, with the
// output's words; only when a page is to be written.
TEST_F(EncodeChecks, AnExistingPageIsReplacedOnlyWhenTheUserAgrees) {
  // The page shares the output's stem with .htm. It is asked about only while the HTML page box is
  // ticked.
  WriteOutput("older page", "out.htm");
  frame->htmlPage->SetValue(true);
  const char* question = "HTML page out.htm already exists: overwrite it ?";
  bool passed = true;
  wxTEST_DIALOG(passed = Check(), ExpectEditionMessage(question, wxID_NO).Icon(wxICON_QUESTION));
  EXPECT_FALSE(passed);
  wxTEST_DIALOG(passed = Check(), ExpectEditionMessage(question, wxID_YES));
  EXPECT_TRUE(passed);
  EXPECT_EQ(ReadOutput("out.htm"), "older page");

  // Both exist: the output's question first, then the page's.
  WriteOutput("previous encode");
  wxTEST_DIALOG(passed = Check(), ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES),
                ExpectEditionMessage(question, wxID_YES));
  EXPECT_TRUE(passed);

  // With the box cleared only the output is asked about, and both older files stay untouched.
  frame->htmlPage->SetValue(false);
  wxTEST_DIALOG(passed = Check(), ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES));
  EXPECT_TRUE(passed) << "no page, no question about it";
  EXPECT_EQ(ReadOutput(), "previous encode");
  EXPECT_EQ(ReadOutput("out.htm"), "older page");
}

// A folder named like the output raises no overwrite question, only the refusal to open it for
// writing.
TEST_F(EncodeChecks, AnOutputThatCannotBeWrittenIsRefused) {
  // A folder under the output's name cannot be opened for writing.
  fs::create_directory(dir.File("out.osq"));
  bool passed = true;
  wxTEST_DIALOG(
      passed = Check(),
      ExpectEditionMessage("Unable to open output file. (permission, writeable, ...)", wxID_OK).Icon(wxICON_ERROR));
  EXPECT_FALSE(passed);
  // Removed so the read-only file can take the same name.
  fs::remove(dir.File("out.osq"));

  // Permission bits do not stop root, so the refusal could not happen and the rest is skipped.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  WriteOutput("read only");
  // With the file read-only, Yes to the overwrite question still ends in the open refusal, and the
  // content is kept.
  chmod(dir.File("out.osq").c_str(), 0444);
  wxTEST_DIALOG(passed = Check(), ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES),
                ExpectEditionMessage("Unable to open output file. (permission, writeable, ...)", wxID_OK));
  EXPECT_FALSE(passed);
  EXPECT_EQ(ReadOutput(), "read only");
}

// The source is given the output extension so that only the identity check can refuse it.
TEST_F(EncodeChecks, AnOutputNamingTheSourceIsRefusedBeforeAnythingIsOpened) {
  // A source that carries the output extension, under several names.
  const std::string source = dir.File("clip.osq");
  fs::copy_file(TestMedia::Path("av.avi"), source);
  const auto size = fs::file_size(source);
  fs::create_symlink(source, dir.File("link.osq"));
  // The paths differ as text: dot and dot-dot segments, a symbolic link and a hard link. The hard
  // link can only be caught by comparing the files themselves, not the path text.
  fs::create_hard_link(source, dir.File("hard.osq"));
  fs::create_directory(dir.File("sub"));
  const std::vector<std::string> outputs = {source, dir.Path() + "/./clip.osq", dir.Path() + "/sub/../clip.osq",
                                            dir.File("link.osq"), dir.File("hard.osq")};
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    frame->input->ChangeValue(source);
    frame->output->ChangeValue(output);
    bool passed = true;
    wxTEST_DIALOG(passed = Check(),
                  ExpectEditionMessage("The output file is the input file: choose another output file name", wxID_OK)
                      .Icon(wxICON_ERROR));
    EXPECT_FALSE(passed);
    // An unchanged size shows the source was not truncated by an open for writing.
    EXPECT_EQ(fs::file_size(source), size);
  }
  // And the other way round: the source reached through the link.
  frame->input->ChangeValue(dir.File("link.osq"));
  frame->output->ChangeValue(source);
  bool passed = true;
  wxTEST_DIALOG(passed = Check(),
                ExpectEditionMessage("The output file is the input file: choose another output file name", wxID_OK));
  EXPECT_FALSE(passed);
  EXPECT_EQ(fs::file_size(source), size);
}

// With an existing output, no overwrite question is expected, so the stream check comes before
// that question.
TEST_F(EncodeChecks, NoSelectedRowIsRefusedBeforeTheOutputIsTouched) {
  frame->SelectRows({});
  WriteOutput("previous encode");
  bool passed = true;
  wxTEST_DIALOG(passed = Check(),
                ExpectEditionMessage("No stream selected: tick Encode in at least one row of the streams", wxID_OK)
                    .Icon(wxICON_ERROR));
  EXPECT_FALSE(passed);
  EXPECT_EQ(ReadOutput(), "previous encode");
}

// FinishEncoding leaves the done flag set. PrepareEncoding clears it even when its checks then
// fail and it returns null.
TEST_F(EncodeChecks, PrepareWaitsForThePreviousRunAndClearsTheDoneFlag) {
  frame->control.FinishEncoding();  // as a finished worker leaves it
  EXPECT_TRUE(frame->control.IsDone());
  frame->control.SetWindow(frame->Window());
  frame->input->ChangeValue(dir.File("none.avi"));
  bool passed = true;
  wxTEST_DIALOG(passed = frame->control.PrepareEncoding() != nullptr,
                ExpectEditionMessage("Input file not found", wxID_OK));
  EXPECT_FALSE(passed);
  EXPECT_FALSE(frame->control.IsDone());
}

// After the page, the player's files are copied beside it over files of
// their names: with the IIS extension an output may be named like the
// toolbar image, and a name beside the output may be a link to it or the
// source. Refused before any question, each file as it was.
TEST_F(EncodeChecks, APlayerFileCopiedOverTheOutputOrTheSourceIsRefusedBeforeAnyQuestion) {
  // Local type that hides the namespace Case. It has no caption or icon, since every refusal here
  // uses the edition caption and the error icon.
  struct Case {
    const char* what;
    std::function<void(EncodeTestFrame&, TempDir&)> arrange;
    const char* message;  ///< null: passes
  };
  const char* overOutput =
      "The player's file %s, copied beside the page, is the output file: choose another output "
      "file name";
  // Kept as named strings because the cases hold only their c_str pointers, which must stay valid
  // through the loop.
  const std::string imageOverOutput = wxString::Format(overOutput, "ostrel_tb1.jpg").utf8_string();
  const std::string archiveOverOutput = wxString::Format(overOutput, "ostrel.jar").utf8_string();
  const std::vector<Case> cases = {
      {"the IIS output named like the toolbar image",
       [](auto& f, auto& d) {
         // The jpg extension lets the output carry the toolbar image's name. The ticked toolbar is
         // what puts that image among the copied files.
         f.control.SetOutputExtension("jpg");
         f.graphicToolbar->SetValue(true);
         Field(f.output, d.File("ostrel_tb1.jpg"));
       },
       imageOverOutput.c_str()},
      {"the same without the toolbar: no image is copied",
       [](auto& f, auto& d) {
         f.control.SetOutputExtension("jpg");
         Field(f.output, d.File("ostrel_tb1.jpg"));
       },
       nullptr},
      {"a link named like the archive to the output",
       [](auto&, auto& d) {
         WriteWholeFile(d.File("out.osq"), "previous encode");
         fs::create_symlink("out.osq", d.File("ostrel.jar"));
       },
       archiveOverOutput.c_str()},
      {"the source named like the archive",
       [](auto& f, auto& d) {
         fs::copy_file(TestMedia::Path("av.avi"), d.File("ostrel.jar"));
         Field(f.input, d.File("ostrel.jar"));
       },
       "The player's file ostrel.jar, copied beside the page, is the input file: choose another output file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // A separate folder per case keeps the player files' names away from dir. The ticked page
    // makes those files part of the run.
    TempDir folder;
    frame->output->ChangeValue(folder.File("out.osq"));
    frame->htmlPage->SetValue(true);
    c.arrange(*frame, folder);
    // Checksums of every file in the folder are compared after the call, so both refusals and
    // passes must leave each file as it was.
    const auto before = FolderChecksums(folder.Path());
    bool passed = false;
    if (c.message) {
      wxTEST_DIALOG(passed = Check(), ExpectEditionMessage(c.message, wxID_OK).Icon(wxICON_ERROR));
      EXPECT_FALSE(passed);
    } else {
      wxTEST_DIALOG(passed = Check(), ExpectEditionMessage("(no dialog)", wxID_OK).Optional());
      EXPECT_TRUE(passed);
    }
    EXPECT_EQ(FolderChecksums(folder.Path()), before);
  }
}
