// What a path names, before the engine reads or writes it.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedFileAttribute.h"
#include "AsAnotherUser.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "platform/keFileKind.h"
#include "platform/keUnnamedFile.h"

namespace {

/// A small file system mounted at `folder` with one file in it, then made
/// read-only, for the length of a test (needs the right to mount).
class ReadOnlyMount {
 public:
  // Each step runs only if the one before it worked, and the first failure is kept in failure_.
  // The file is written while the mount is still writable, and only then remounted read-only, so
  // the test has an existing file for the check to refuse.
  explicit ReadOnlyMount(const std::string& folder) : folder_(folder) {
    mkdir(folder_.c_str(), 0755);
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      failure_ = std::string("cannot mount a file system: ") + std::strerror(errno);
      return;
    }
    // This is set as soon as the mount succeeds, so the destructor unmounts even when writing the
    // file or remounting fails.
    mounted_ = true;
    if (!WriteWholeFile(folder_ + "/o.osq", "older") ||
        mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      failure_ = std::string("cannot make it read-only: ") + std::strerror(errno);
  }
  ~ReadOnlyMount() {
    // MNT_DETACH detaches the mount even if something still uses it. This object is declared after
    // the test's TempDir, so it is destroyed first and leaves a plain folder behind.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  const std::string& Failure() const { return failure_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string failure_;
};

}  // namespace

TEST(keFileKind, OnlyARegularFileIsASource) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir.File("clip.mp4"), "x"));
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // The link's target is relative, so it resolves against the link's own folder and link.mp4 leads
  // to clip.mp4 in dir. A link to a regular file is accepted as one.
  ASSERT_EQ(symlink("clip.mp4", dir.File("link.mp4").c_str()), 0);
  struct Case {
    std::string path;
    bool accepted;
    const char* says;
  };
  const std::vector<Case> cases = {
      {dir.File("clip.mp4"), true, ""},
      {dir.File("link.mp4"), true, ""},
      {dir.File("pipe"), false, "is a named pipe (FIFO): only a regular file can be encoded."},
      {dir.Path(), false, "is a folder"},
      {"/dev/zero", false, "is a character device"},
      {dir.File("missing.mp4"), false, "does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason;
    EXPECT_EQ(kePlatform::CheckSourceFile(c.path, &reason), c.accepted);
    if (!c.accepted) {
      // Every refusal must start with the quoted path followed by a space, and the case's phrase
      // must appear somewhere in the reason.
      EXPECT_EQ(reason.find("The source file \"" + c.path + "\" "), 0u) << reason;
      EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    }
  }
}

TEST(keFileKind, AnOutputLinkLeadsToItsTarget) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  // sub/real.osq and sub/abs.osq are never created, so every link here dangles. The expected
  // results show the links must still be followed to the names they give.
  ASSERT_EQ(symlink("sub/real.osq", dir.File("link.osq").c_str()), 0);
  ASSERT_EQ(symlink("link.osq", dir.File("chain.osq").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("sub/abs.osq").c_str(), dir.File("sub/absolute.osq").c_str()), 0);
  // Dangling or not, a link names the file it leads to.
  EXPECT_EQ(kePlatform::ResolveOutputPath(dir.File("link.osq")), dir.File("sub/real.osq"));
  // chain.osq leads to link.osq, which leads to sub/real.osq: two hops end at the same name as
  // one.
  EXPECT_EQ(kePlatform::ResolveOutputPath(dir.File("chain.osq")), dir.File("sub/real.osq"));
  // An absolute target is taken as it stands, not relative to the link's folder sub.
  EXPECT_EQ(kePlatform::ResolveOutputPath(dir.File("sub/absolute.osq")), dir.File("sub/abs.osq"));
  // A missing name that is not a link comes back unchanged.
  EXPECT_EQ(kePlatform::ResolveOutputPath(dir.File("plain.osq")), dir.File("plain.osq"));
}

TEST(keFileKind, OnlyNothingOrAWritableRegularFileIsAnOutput) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir.File("old.osq"), "old"));
  ASSERT_TRUE(WriteWholeFile(dir.File("locked.osq"), "old"));
  ASSERT_EQ(chmod(dir.File("locked.osq").c_str(), 0444), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe.osq").c_str(), 0600), 0);
  // For a link to a device, the reason names the link's target as well as what that target is.
  ASSERT_EQ(symlink("/dev/null", dir.File("null.osq").c_str()), 0);
  // These two links lead to each other and never reach a file, so the check has to stop and refuse
  // rather than follow them for ever.
  ASSERT_EQ(symlink("loop-b.osq", dir.File("loop-a.osq").c_str()), 0);
  ASSERT_EQ(symlink("loop-a.osq", dir.File("loop-b.osq").c_str()), 0);
  struct Case {
    std::string path;
    bool accepted;
    const char* says;
  };
  // The two long names straddle the 255-byte limit on one path component. 251 n's plus ".osq" make
  // 255 bytes and are accepted; 252 plus ".osq" make 256 and are refused with that count.
  std::vector<Case> cases = {
      {dir.File("new.osq"), true, ""},
      {dir.File("old.osq"), true, ""},
      {std::string(dir.Path() + "/") + std::string(251, 'n') + ".osq", true, ""},
      {dir.File("pipe.osq"), false, "is a named pipe (FIFO), not a regular file"},
      {dir.File("null.osq"), false, "(a link to \"/dev/null\") is a character device"},
      {dir.Path(), false, "is a folder"},
      {std::string(dir.Path() + "/") + std::string(252, 'n') + ".osq", false, "has a name of 256 bytes"},
      // The owner's protection holds against the superuser too.
      {dir.File("locked.osq"), false, "is read-only"},
      {dir.File("loop-a.osq"), false, "is a symbolic link that leads to no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason;
    EXPECT_EQ(kePlatform::CheckOutputFile(c.path, &reason), c.accepted) << reason;
    if (!c.accepted) {
      // The prefix stops at the closing quote because what follows differs: either a space and the
      // reason, or a space and the link's target in brackets.
      EXPECT_EQ(reason.find("The output file \"" + c.path + "\""), 0u) << reason;
      EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    }
  }
}

// What the file system forbids is said as such, not as a protection its
// owner set: a read-only file system, a file made immutable or append-only,
// and a folder where a finished output could not be renamed into place
// (found before anything is encoded, not after).
TEST(keFileKind, AnOutputTheFileSystemWillNotReplaceIsRefusedForThatReason) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("appending").c_str(), 0755), 0);
  ASSERT_TRUE(WriteWholeFile(dir.File("appending/o.osq"), "older"));
  ASSERT_TRUE(WriteWholeFile(dir.File("fixed.osq"), "older"));
  ASSERT_TRUE(WriteWholeFile(dir.File("growing.osq"), "older"));
  // The files are written before the attributes go on: an immutable file could no longer be given
  // its content.
  ScopedFileAttribute folder(dir.File("appending"), ScopedFileAttribute::kAppendOnly);
  ScopedFileAttribute fixed(dir.File("fixed.osq"), ScopedFileAttribute::kImmutable);
  ScopedFileAttribute growing(dir.File("growing.osq"), ScopedFileAttribute::kAppendOnly);
  // Setting these attributes needs privileges the test may lack. When any of them did not hold,
  // the test is skipped rather than failed.
  if (!folder.Held() || !fixed.Held() || !growing.Held()) GTEST_SKIP() << folder.Failure() << fixed.Failure();
  struct Case {
    std::string path;
    std::string says;
  };
  const std::vector<Case> cases = {
      {dir.File("appending/new.osq"),
       "cannot be put in place: its folder \"" + dir.File("appending") + "\" is append-only"},
      {dir.File("appending/o.osq"), "is append-only (files can be created in it, but not renamed or removed)"},
      {dir.File("fixed.osq"), "is immutable: it cannot be replaced."},
      {dir.File("growing.osq"), "is append-only: it can be added to, but not replaced."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason;
    EXPECT_FALSE(kePlatform::CheckOutputFile(c.path, &reason));
    EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    EXPECT_EQ(reason.find("owner"), std::string::npos) << reason;
  }
}

TEST(keFileKind, AReadOnlyFileSystemIsSaidToBeOne) {
  TempDir dir;
  const ReadOnlyMount readOnly(dir.File("ro"));
  // Mounting needs privileges. Without them Failure() holds the reason and the test is skipped.
  if (!readOnly.Failure().empty()) GTEST_SKIP() << readOnly.Failure();
  std::string reason;
  EXPECT_FALSE(kePlatform::CheckOutputFile(dir.File("ro/o.osq"), &reason));
  EXPECT_NE(reason.find("is on a read-only file system: it cannot be replaced."), std::string::npos) << reason;
  EXPECT_EQ(reason.find("owner"), std::string::npos) << reason;
  // The folder itself is refused for the same cause, not only the file in it.
  EXPECT_FALSE(kePlatform::CheckWritableFolder(dir.File("ro"), "output", &reason));
  EXPECT_NE(reason.find("is on a read-only file system"), std::string::npos) << reason;
}

// In a sticky folder (a shared /tmp) only a file's owner, the folder's owner
// and the superuser may rename over it, whatever its mode bits allow: another
// user's output there is refused before anything is encoded, not after.
TEST(keFileKind, AnotherUsersOutputInAStickyFolderIsRefusedBeforeEncoding) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  constexpr uid_t kOther = 1;  // the file's owner
  constexpr uid_t kUser = 65534;
  constexpr gid_t kUserGroup = 65534;
  TempDir dir;
  // sticky/theirs.osq and open/theirs.osq belong to kOther, and sticky/mine.osq to kUser, all
  // 0666. Mode bits alone would therefore let kUser write any of them.
  ASSERT_TRUE(MakeFilesInStickyAndOpenFolders(dir, "osq", "older", kOther, kUser, kUserGroup));
  struct Case {
    const char* name;
    const char* says;  // "" where the output is accepted
  };
  const std::vector<Case> cases = {
      {"sticky/theirs.osq", "cannot be replaced: it belongs to "},
      {"sticky/mine.osq", ""},
      {"sticky/new.osq", ""},
      {"open/theirs.osq", ""},
  };
  std::vector<std::string> paths;
  for (const Case& c : cases) paths.push_back(dir.File(c.name));
  // Each check runs in a child that has become kUser. answers[k] belongs to paths[k], and it is ""
  // where the check accepted.
  const std::vector<std::string> answers = AnswersAs(kUser, kUserGroup, paths, kePlatform::CheckOutputFile);
  ASSERT_EQ(answers.size(), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    // An empty expectation means the check must accept: mine.osq is the user's own, new.osq does
    // not exist, and open is not sticky.
    if (*cases[k].says == '\0') {
      EXPECT_EQ(answers[k], "");
      continue;
    }
    // A refusal must begin with the path and the case's phrase, and must also name the sticky
    // folder as the cause.
    EXPECT_EQ(answers[k].find("The output file \"" + paths[k] + "\" " + cases[k].says), 0u) << answers[k];
    EXPECT_NE(answers[k].find("its folder \"" + dir.File("sticky") + "\" is sticky"), std::string::npos) << answers[k];
  }
  // The superuser may replace any file there.
  std::string reason;
  // Back in the parent, which runs as root (checked at the start), the same file is accepted.
  EXPECT_TRUE(kePlatform::CheckOutputFile(dir.File("sticky/theirs.osq"), &reason)) << reason;
}
