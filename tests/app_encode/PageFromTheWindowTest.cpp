// The HTML page from the main window, with real files: a page that would
// replace the source or the output (by name, symbolic or hard link, before
// either exists) is refused before any question, and a page that cannot be
// written (a folder, a pipe, a device, a read-only file, a link into no
// folder or in a loop) is refused before the run; in every case nothing is
// written, nothing is made, and the window stays idle. A page reached
// through a link is written where the link leads, as the output is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EncodeTestSupport.h"
#include "FolderChecksums.h"
#include "MainWindowEncode.h"
#include "OrvexaContainerReader.h"
#include "ScopedFileAttribute.h"
#include "ModalExpectations.h"
#include "TestFiles.h"
#include "TestMedia.h"

namespace fs = std::filesystem;

namespace {

// Each case writes into a folder of its own, "Generate HTML page" ticked.
class PageFromTheWindow : public MainWindowEncode {
 protected:
  void SetUp() override {
    MainWindowEncode::SetUp();
    frame->htmlPageCheck->SetValue(true);
  }
  void OutputInto(const TempDir& dir) { frame->outputPathText->ChangeValue(wxString::FromUTF8(dir.File("talk.osq"))); }
  void ExpectIdleAndNothingWritten(const TempDir& dir, const std::vector<std::string>& entries) {
    EXPECT_FALSE(frame->runningCheck->IsChecked());
    EXPECT_EQ(frame->encodeControl.GetSession(), nullptr);
    EXPECT_EQ(dir.Entries(), entries);
    EXPECT_TRUE(temp.Entries().empty());
  }
};

/// The process acts as another user (root only) for the scope's length:
/// every thread asks the system as that user, and is root again after.
class ActingAs {
 public:
  ActingAs(uid_t uid, gid_t gid) : held_(setegid(gid) == 0 && seteuid(uid) == 0) {}
  ~ActingAs() {
    if (seteuid(0) != 0 || setegid(0) != 0) ADD_FAILURE() << "root again: " << std::strerror(errno);
  }
  bool Held() const { return held_; }

 private:
  bool held_;
};

}  // namespace

TEST_F(PageFromTheWindow, APageThatWouldReplaceTheSourceIsRefusedBeforeAnyQuestion) {
  const std::string media = ReadWholeFile(TestMedia::Path("av.mp4"));
  ASSERT_FALSE(media.empty());
  struct Case {
    const char* what;
    std::function<std::string(TempDir&)> source;  ///< makes the source, returns the path typed
  };
  const std::vector<Case> cases = {
      {"the source is named like the page",
       [&](TempDir& d) {
         WriteWholeFile(d.File("talk.htm"), media);
         return d.File("talk.htm");
       }},
      {"the page a hard link to the source",
       [&](TempDir& d) {
         WriteWholeFile(d.File("clip.mp4"), media);
         fs::create_hard_link(d.File("clip.mp4"), d.File("talk.htm"));
         return d.File("clip.mp4");
       }},
      {"the page a symbolic link to the source",
       [&](TempDir& d) {
         WriteWholeFile(d.File("clip.mp4"), media);
         fs::create_symlink(d.File("clip.mp4"), d.File("talk.htm"));
         return d.File("clip.mp4");
       }},
  };
  std::string source;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    source = c.source(dir);
    // An older output too: its question would come first, were it asked.
    WriteWholeFile(dir.File("talk.osq"), "older output");
    OutputInto(dir);
    TypeInput(source);
    ASSERT_TRUE(frame->encodeButton->IsEnabled()) << "the source probes as media";
    const std::vector<std::string> before = dir.Entries();
    wxTEST_DIALOG(
        ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
        ExpectEditionMessage("The HTML page talk.htm is the input file: choose another output file name", wxID_OK)
            .Icon(wxICON_ERROR));
    EXPECT_EQ(ReadWholeFile(source), media);
    EXPECT_EQ(ReadWholeFile(dir.File("talk.osq")), "older output");
    ExpectIdleAndNothingWritten(dir, before);
  }

  // Without the page a source named like it encodes, and stays as it was.
  TempDir dir;
  WriteWholeFile(dir.File("talk.htm"), media);
  OutputInto(dir);
  TypeInput(dir.File("talk.htm"));
  frame->htmlPageCheck->SetValue(false);
  wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                ExpectEditionMessage("Finished Encoding    \n\nTotal Time:     ", wxID_OK).Prefix());
  EXPECT_EQ(ReadWholeFile(dir.File("talk.htm")), media);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"talk.htm", "talk.osq"}));
}

TEST_F(PageFromTheWindow, APageThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const std::string source = TestMedia::Path("av.mp4");
  struct Case {
    const char* what;
    std::function<void(TempDir&)> arrange;
    const char* why;
    bool asked = false;  ///< an existing file: the page's question comes first
  };
  std::vector<Case> cases = {
      {"a folder", [](TempDir& d) { fs::create_directory(d.File("talk.htm")); }, "it is a folder"},
      {"a named pipe", [](TempDir& d) { mkfifo(d.File("talk.htm").c_str(), 0644); }, "it is a named pipe (FIFO)"},
      {"a device, through a link", [](TempDir& d) { fs::create_symlink("/dev/null", d.File("talk.htm")); },
       "it is a character device"},
      {"a read-only file",
       [](TempDir& d) {
         WriteWholeFile(d.File("talk.htm"), "older page");
         chmod(d.File("talk.htm").c_str(), 0444);
       },
       "it is read-only", true},
      {"a loop of links", [](TempDir& d) { fs::create_symlink("talk.htm", d.File("talk.htm")); },
       "it is a symbolic link that leads to no file: its links go round in a loop or are too many"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TypeInput(source);
    WriteWholeFile(dir.File("talk.osq"), "older output");
    c.arrange(dir);
    OutputInto(dir);
    const std::vector<std::string> before = dir.Entries();
    const std::string refusal = std::string("The HTML page talk.htm cannot be written: ") + c.why + ".";
    if (c.asked) {
      wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                    ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES),
                    ExpectEditionMessage("HTML page talk.htm already exists: overwrite it ?", wxID_YES),
                    ExpectEditionMessage(refusal, wxID_OK).Icon(wxICON_ERROR));
      EXPECT_EQ(ReadWholeFile(dir.File("talk.htm")), "older page");
    } else {
      wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                    ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES),
                    ExpectEditionMessage(refusal, wxID_OK).Icon(wxICON_ERROR));
    }
    EXPECT_EQ(ReadWholeFile(dir.File("talk.osq")), "older output");
    ExpectIdleAndNothingWritten(dir, before);
    chmod(dir.File("talk.htm").c_str(), 0644);
  }
}

// Written after the container, a page that leads to the output's file would
// replace the encode with HTML. Refused before any question, whichever name
// is the link and whether or not the file is there yet; every file stays
// byte for byte.
TEST_F(PageFromTheWindow, APageThatWouldReplaceTheOutputIsRefusedBeforeAnyQuestion) {
  struct Case {
    const char* what;
    std::function<void(TempDir&)> arrange;
  };
  const std::vector<Case> cases = {
      {"the page a link to the output",
       [](TempDir& d) {
         WriteWholeFile(d.File("talk.osq"), "older output");
         fs::create_symlink("talk.osq", d.File("talk.htm"));
       }},
      {"the page a link to an output not yet there",
       [](TempDir& d) { fs::create_symlink("talk.osq", d.File("talk.htm")); }},
      {"the output a link to the page",
       [](TempDir& d) {
         WriteWholeFile(d.File("talk.htm"), "older page");
         fs::create_symlink("talk.htm", d.File("talk.osq"));
       }},
      {"the output a link to a page not yet there",
       [](TempDir& d) { fs::create_symlink("talk.htm", d.File("talk.osq")); }},
      {"the page a hard link to the output",
       [](TempDir& d) {
         WriteWholeFile(d.File("talk.osq"), "older output");
         fs::create_hard_link(d.File("talk.osq"), d.File("talk.htm"));
       }},
      {"the page a link to the output, spelt through another folder",
       [](TempDir& d) {
         fs::create_directory(d.File("sub"));
         fs::create_symlink(d.File("sub/../talk.osq"), d.File("talk.htm"));
       }},
      {"both links to one file not yet there",
       [](TempDir& d) {
         fs::create_directory(d.File("sub"));
         fs::create_symlink("sub/video", d.File("talk.osq"));
         fs::create_symlink("sub/video", d.File("talk.htm"));
       }},
      {"the page a link to a link to the output",
       [](TempDir& d) {
         WriteWholeFile(d.File("talk.osq"), "older output");
         fs::create_symlink("talk.osq", d.File("step"));
         fs::create_symlink("step", d.File("talk.htm"));
       }},
  };
  TypeInput(TestMedia::Path("av.mp4"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.arrange(dir);
    OutputInto(dir);
    const auto before = FolderChecksums(dir.Path());
    wxTEST_DIALOG(
        ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
        ExpectEditionMessage("The HTML page talk.htm is the output file: choose another output file name", wxID_OK)
            .Icon(wxICON_ERROR));
    EXPECT_EQ(FolderChecksums(dir.Path()), before);
    ExpectIdleAndNothingWritten(dir, dir.Entries());
  }
}

// The same rule for the page as for the output: a page name that is a link
// is written where the link leads, also to a page not yet there; a link
// into a folder that does not exist is refused, saying what it is.
TEST_F(PageFromTheWindow, APageReachedThroughALinkIsWrittenWhereItLeads) {
  TypeInput(TestMedia::Path("av.mp4"));
  struct Case {
    const char* what;
    bool older;  ///< an older page where the link leads: its question is asked
  };
  for (const Case& c : std::vector<Case>{{"a page not yet there", false}, {"an older page", true}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir.File("pages"));
    if (c.older) WriteWholeFile(dir.File("pages/talk.htm"), "older page");
    fs::create_symlink("pages/talk.htm", dir.File("talk.htm"));
    OutputInto(dir);
    if (c.older) {
      wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                    ExpectEditionMessage("HTML page talk.htm already exists: overwrite it ?", wxID_YES),
                    ExpectEditionMessage("Finished Encoding    \n\nTotal Time:     ", wxID_OK).Prefix(),
                    ExpectEditionMessage("The HTML page talk.htm was written without", wxID_OK).Prefix());
    } else {
      wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                    ExpectEditionMessage("Finished Encoding    \n\nTotal Time:     ", wxID_OK).Prefix(),
                    ExpectEditionMessage("The HTML page talk.htm was written without", wxID_OK).Prefix());
    }
    EXPECT_EQ(fs::read_symlink(dir.File("talk.htm")), "pages/talk.htm") << "the link stays a link";
    EXPECT_NE(ReadWholeFile(dir.File("pages/talk.htm")).find("<param name=\"VideoPath\" value=\"talk.osq\">"),
              std::string::npos);
    EXPECT_TRUE(ReadOrvexaContainerFile(dir.File("talk.osq")).errors.empty());
  }

  TempDir dir;
  fs::create_symlink("nowhere/talk.htm", dir.File("talk.htm"));
  OutputInto(dir);
  const auto before = FolderChecksums(dir.Path());
  wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                ExpectEditionMessage("The HTML page talk.htm cannot be written: it is a symbolic link to \"" +
                                         dir.File("nowhere/talk.htm") + "\", whose folder does not exist.",
                                     wxID_OK)
                    .Icon(wxICON_ERROR));
  EXPECT_EQ(FolderChecksums(dir.Path()), before);
  ExpectIdleAndNothingWritten(dir, {"talk.htm"});
}

// Another user's page in a sticky folder (a shared /tmp) can be opened for
// writing but not written over after the run where fs.protected_regular is
// on: as the output would be, it is refused before any question, with the
// older output and page as they were. The window asks it as that user: the
// test takes that user's identity for the Encode command alone.
TEST_F(PageFromTheWindow, AnotherUsersPageInAStickyFolderIsRefusedBeforeAnyQuestion) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  constexpr uid_t kOther = 1;  // the page's owner
  constexpr uid_t kUser = 65534;
  constexpr gid_t kUserGroup = 65534;
  TypeInput(TestMedia::Path("av.mp4"));
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("shared").c_str(), 0700), 0);
  ASSERT_EQ(chmod(dir.File("shared").c_str(), 01777), 0);
  const std::string output = dir.File("shared/talk.osq");
  const std::string page = dir.File("shared/talk.htm");
  // The older output is the user's own: its question would come first, were
  // it asked.
  ASSERT_TRUE(WriteWholeFile(output, "older output"));
  ASSERT_TRUE(WriteWholeFile(page, "older page"));
  ASSERT_EQ(chown(output.c_str(), kUser, kUserGroup), 0);
  ASSERT_EQ(chown(page.c_str(), kOther, kUserGroup), 0);
  ASSERT_EQ(chmod(page.c_str(), 0666), 0);
  frame->outputPathText->ChangeValue(wxString::FromUTF8(output));
  const auto before = FolderChecksums(dir.Path());
  {
    const ActingAs user(kUser, kUserGroup);
    ASSERT_TRUE(user.Held());
    wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                  ExpectEditionMessage("The HTML page talk.htm cannot be written: it belongs to \"daemon\" and its "
                                       "folder \"" +
                                           dir.File("shared") + "\" is sticky",
                                       wxID_OK)
                      .Icon(wxICON_ERROR)
                      .Prefix());
  }
  EXPECT_EQ(FolderChecksums(dir.Path()), before);
  ExpectIdleAndNothingWritten(dir, {"shared"});
}

// A folder that lets files be made but never removed (chattr +a) keeps
// whatever the checks would make there: the output is refused for it, and
// nothing was made, with or without older files to replace.
TEST_F(PageFromTheWindow, AnAppendOnlyFolderIsRefusedWithNothingMadeInIt) {
  TypeInput(TestMedia::Path("av.mp4"));
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "older output and page" : "nothing there yet");
    TempDir dir;
    if (older) {
      WriteWholeFile(dir.File("talk.osq"), "older output");
      WriteWholeFile(dir.File("talk.htm"), "older page");
    }
    ScopedFileAttribute appendOnly(dir.Path(), ScopedFileAttribute::kAppendOnly);
    if (!appendOnly.Held()) GTEST_SKIP() << appendOnly.Failure();
    OutputInto(dir);
    const auto before = FolderChecksums(dir.Path());
    const ExpectMessage refusal =
        ExpectEditionMessage("The output file \"" + dir.File("talk.osq") + "\" cannot be put in place: its folder \"" +
                                 dir.Path() + "\" is append-only",
                             wxID_OK)
            .Icon(wxICON_ERROR)
            .Prefix();
    if (older) {
      wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES),
                    ExpectEditionMessage("Output file already exists: overwrite it ?", wxID_YES),
                    ExpectEditionMessage("HTML page talk.htm already exists: overwrite it ?", wxID_YES), refusal);
    } else {
      wxTEST_DIALOG(ClickEncode(), ExpectEditionMessage("Start encoding ?", wxID_YES), refusal);
    }
    EXPECT_EQ(FolderChecksums(dir.Path()), before);
    ExpectIdleAndNothingWritten(dir,
                                older ? std::vector<std::string>{"talk.htm", "talk.osq"} : std::vector<std::string>{});
  }
}
