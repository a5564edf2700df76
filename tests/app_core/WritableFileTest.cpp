// The writability test before a run: it must leave an existing output byte
// for byte as it was and leave nothing where there was nothing (an
// append-only folder would keep any name made there), and ask a page the
// output's question about sticky folders.
#include "WritableFile.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "FolderChecksums.h"
#include "ScopedFileAttribute.h"
#include "AsAnotherUser.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "platform/keFileKind.h"

TEST(WritableFileTest, AskingChangesNothing) {
  TempDir dir;
  const std::string older = dir.File("clip.osq");
  ASSERT_TRUE(WriteWholeFile(older, "older output"));
  struct stat before {};
  ASSERT_EQ(stat(older.c_str(), &before), 0);

  EXPECT_TRUE(CanOpenForWriting(older));
  EXPECT_EQ(ReadWholeFile(older), "older output");
  struct stat after {};
  ASSERT_EQ(stat(older.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  EXPECT_TRUE(CanOpenForWriting(dir.File("new.osq")));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"clip.osq"}) << "the probe of a new file is not left behind";

  // Through a link, where it leads: a file there, or one not there yet.
  ASSERT_EQ(symlink("clip.osq", dir.File("link.osq").c_str()), 0);
  ASSERT_EQ(symlink("later.osq", dir.File("dangling.osq").c_str()), 0);
  EXPECT_TRUE(CanOpenForWriting(dir.File("link.osq")));
  EXPECT_TRUE(CanOpenForWriting(dir.File("dangling.osq")));
  EXPECT_EQ(ReadWholeFile(older), "older output");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"clip.osq", "dangling.osq", "link.osq"}));
}

TEST(WritableFileTest, WhatCannotBeWrittenIsRefused) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("folder.osq").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe.osq").c_str(), 0644), 0);
  struct Case {
    const char* what;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"a folder", dir.File("folder.osq")},
      {"a pipe nobody reads (no wait)", dir.File("pipe.osq")},
      {"a missing folder", dir.File("none/clip.osq")},
      {"a link into a missing folder", dir.File("lost.osq")},
      {"a loop of links", dir.File("loop.osq")},
  };
  ASSERT_EQ(symlink("none/clip.osq", dir.File("lost.osq").c_str()), 0);
  ASSERT_EQ(symlink("loop.osq", dir.File("loop.osq").c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(CanOpenForWriting(c.path));
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"folder.osq", "loop.osq", "lost.osq", "pipe.osq"}));
}

// A file written whole after the run (the page): refused with the words a
// user reads, for what would hang the writer, would not be a file, or was
// protected by its owner, also when the superuser asks; nothing is changed.
TEST(WritableFileTest, AFileToReplaceWholeMustBeAWritableRegularFileOrNothingYet) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("folder.htm").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe.htm").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", dir.File("device.htm").c_str()), 0);
  ASSERT_TRUE(WriteWholeFile(dir.File("locked.htm"), "older page"));
  ASSERT_EQ(chmod(dir.File("locked.htm").c_str(), 0444), 0);
  ASSERT_TRUE(WriteWholeFile(dir.File("older.htm"), "older page"));
  ASSERT_EQ(mkdir(dir.File("pages").c_str(), 0755), 0);
  ASSERT_TRUE(WriteWholeFile(dir.File("pages/linked.htm"), "older page"));
  ASSERT_EQ(symlink("pages/linked.htm", dir.File("linked.htm").c_str()), 0);
  ASSERT_EQ(symlink("pages/later.htm", dir.File("dangling.htm").c_str()), 0);
  ASSERT_EQ(symlink("none/talk.htm", dir.File("lost.htm").c_str()), 0);
  ASSERT_EQ(symlink("loop.htm", dir.File("loop.htm").c_str()), 0);
  const std::string lost =
      "it is a symbolic link to \"" + dir.File("none/talk.htm") + "\", whose folder does not exist";
  struct Case {
    const char* what;
    std::string path;
    const char* reason;  ///< null: it may be written
  };
  const std::vector<Case> cases = {
      {"nothing yet", dir.File("new.htm"), nullptr},
      {"a writable file", dir.File("older.htm"), nullptr},
      {"a folder", dir.File("folder.htm"), "it is a folder"},
      {"a pipe", dir.File("pipe.htm"), "it is a named pipe (FIFO)"},
      {"a device through a link", dir.File("device.htm"), "it is a character device"},
      {"a read-only file", dir.File("locked.htm"), "it is read-only"},
      {"a missing folder", dir.File("none/talk.htm"), "No such file or directory"},
      {"a link to a page", dir.File("linked.htm"), nullptr},
      {"a link to a page not yet there", dir.File("dangling.htm"), nullptr},
      {"a link into a missing folder", dir.File("lost.htm"), lost.c_str()},
      {"a loop of links", dir.File("loop.htm"),
       "it is a symbolic link that leads to no file: its links go round in a loop or are too many"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_EQ(CanReplaceFile(c.path, &reason), c.reason == nullptr);
    EXPECT_EQ(reason, c.reason ? c.reason : "");
  }
  EXPECT_EQ(ReadWholeFile(dir.File("older.htm")), "older page");
  EXPECT_EQ(ReadWholeFile(dir.File("locked.htm")), "older page");
  EXPECT_EQ(ReadWholeFile(dir.File("pages/linked.htm")), "older page");
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"dangling.htm", "device.htm", "folder.htm", "linked.htm", "locked.htm",
                                      "loop.htm", "lost.htm", "older.htm", "pages", "pipe.htm"}));
  EXPECT_EQ(FolderChecksums(dir.File("pages")).size(), 1u) << "nothing made where the links lead";
}

// Where a name made would stay for good (an append-only folder) or cannot be
// made at all (an immutable one), the answer comes without one: with a file
// without a name, and where the file system cannot make one, from the
// folder's attributes and permissions.
TEST(WritableFileTest, NoNameIsMadeInAFolderThatWouldKeepIt) {
  TempDir appending;
  TempDir fixed;
  TempDir plain;
  ASSERT_TRUE(WriteWholeFile(appending.File("older.osq"), "older output"));
  ScopedFileAttribute appendOnly(appending.Path(), ScopedFileAttribute::kAppendOnly);
  ScopedFileAttribute immutable(fixed.Path(), ScopedFileAttribute::kImmutable);
  if (!appendOnly.Held() || !immutable.Held()) GTEST_SKIP() << appendOnly.Failure() << immutable.Failure();
  const std::string stuck =
      "its folder \"" + fixed.Path() + "\" is immutable (nothing in it can be created, renamed or removed)";
  struct Case {
    const char* what;
    std::function<bool(const std::string& folder, std::string* reason)> ask;
    bool tellsWhy = true;
  };
  const std::vector<Case> cases = {
      {"CanCreateFileIn", CanCreateFileIn},
      {"CanCreateNamedFileIn, as without files without a name", CanCreateNamedFileIn},
      {"CanReplaceFile",
       [](const std::string& folder, std::string* why) { return CanReplaceFile(folder + "/n.htm", why); }},
      {"CanOpenForWriting",
       [](const std::string& folder, std::string*) { return CanOpenForWriting(folder + "/n.osq"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = FolderChecksums(appending.Path());
    std::string reason;
    EXPECT_TRUE(c.ask(appending.Path(), &reason)) << reason;
    EXPECT_TRUE(c.ask(plain.Path(), &reason)) << reason;
    EXPECT_EQ(FolderChecksums(appending.Path()), before);
    EXPECT_TRUE(plain.Entries().empty());
    reason.clear();
    EXPECT_FALSE(c.ask(fixed.Path(), &reason));
    EXPECT_EQ(reason, c.tellsWhy ? stuck : "");
  }
}

// In a sticky folder (a shared /tmp) only a file's owner, the folder's owner
// and the superuser may replace a file; where fs.protected_regular is on the
// system refuses anyone else even the opening with creation a page is written
// with, though the opening without it, which the page's check used to make,
// succeeds. The page is asked what the output is asked, and answered alike.
TEST(WritableFileTest, AnotherUsersPageInAStickyFolderIsRefusedAsTheOutputIs) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  constexpr uid_t kOther = 1;  // the files' owner
  constexpr uid_t kUser = 65534;
  constexpr gid_t kUserGroup = 65534;
  TempDir dir;
  ASSERT_TRUE(MakeFilesInStickyAndOpenFolders(dir, "htm", "older page", kOther, kUser, kUserGroup));
  // A link in a folder of the user's own leads to their page.
  ASSERT_EQ(symlink(dir.File("sticky/theirs.htm").c_str(), dir.File("open/link.htm").c_str()), 0);
  struct Case {
    const char* name;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"sticky/theirs.htm", true}, {"open/link.htm", true},    {"sticky/mine.htm", false},
      {"sticky/new.htm", false},   {"open/theirs.htm", false},
  };
  std::vector<std::string> paths;
  for (const Case& c : cases) paths.push_back(dir.File(c.name));
  const std::vector<std::string> page = AnswersAs(kUser, kUserGroup, paths, MayReplaceInItsFolder);
  const std::vector<std::string> whole = AnswersAs(kUser, kUserGroup, paths, CanReplaceFile);
  const std::vector<std::string> output = AnswersAs(kUser, kUserGroup, paths, kePlatform::CheckOutputFile);
  ASSERT_EQ(page.size(), cases.size());
  ASSERT_EQ(whole.size(), cases.size());
  ASSERT_EQ(output.size(), cases.size());
  const std::string says = "it belongs to \"daemon\" and its folder \"" + dir.File("sticky") +
                           "\" is sticky (only a file's owner, or the folder's, may replace or remove it there)";
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_EQ(page[k], cases[k].refused ? says : "");
    EXPECT_EQ(whole[k], page[k]);
    // The output's words around the same reason.
    EXPECT_EQ(output[k].empty(), !cases[k].refused) << output[k];
    if (cases[k].refused) {
      EXPECT_NE(output[k].find("cannot be replaced: " + says + "."), std::string::npos) << output[k];
    }
  }
  // The superuser may replace any file there; nothing was changed.
  std::string reason;
  EXPECT_TRUE(MayReplaceInItsFolder(dir.File("sticky/theirs.htm"), &reason)) << reason;
  EXPECT_EQ(ReadWholeFile(dir.File("sticky/theirs.htm")), "older page");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"open", "sticky"}));
}
