#include "WritableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/keFileAttributes.h"
#include "platform/keFileKind.h"
#include "platform/kePath.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool Refuse(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
  return false;
}

bool RefuseWithSystemReason(std::string* reason) { return Refuse(reason, std::strerror(errno)); }

/// Opens the existing file at `path` for writing and closes it untouched:
/// no truncation, and no wait (a pipe without a reader would block).
bool OpensForWriting(const std::string& path, std::string* reason) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return RefuseWithSystemReason(reason);
  close(fd);
  return true;
}

/// Refuses a folder that takes no new file whoever asks: an immutable one
/// refuses even the superuser, who passes every permission check.
bool RefusedAsImmutable(const std::string& folder, std::string* reason) {
  if (!kePlatform::FileAttributesOf(folder).immutable) return false;
  Refuse(reason, "its folder " + Quoted(folder) + " is immutable (nothing in it can be created, renamed or removed)");
  return true;
}

/// A hidden name in `folder` that nothing is likely to use.
std::string ProbeName(const std::string& folder) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char name[40];
  std::snprintf(name, sizeof name, ".ostrel-check-%016llx", static_cast<unsigned long long>(random()));
  return kePlatform::JoinPath(folder, name);
}

}  // namespace

bool CanOpenForWriting(const std::string& path) {
  const std::string target = kePlatform::ResolveOutputPath(path);
  struct stat info {};
  // A link that still leads to a link (a loop) fails to open, as it should.
  if (lstat(target.c_str(), &info) == 0) return OpensForWriting(target, nullptr);
  if (errno != ENOENT) return false;
  return CanCreateFileIn(kePlatform::FolderOf(target), nullptr);
}

bool MayReplaceInItsFolder(const std::string& path, std::string* reason) {
  std::string why;
  if (!kePlatform::StickyFolderKeepsFromReplacing(path, &why)) return true;
  return Refuse(reason, why);
}

bool CanReplaceFile(const std::string& path, std::string* reason) {
  const std::string target = kePlatform::ResolveOutputPath(path);
  struct stat info {};
  if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    return Refuse(reason, "it is a symbolic link that leads to no file: its links go round in a loop or are too many");
  // Asked before anything is opened: writing into a pipe without a reader
  // would wait for ever, and into a device would not make a file at all.
  if (stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return Refuse(reason, "it is " + kePlatform::KindOf(info.st_mode));
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Refuse(reason, "it is read-only");
    if (!MayReplaceInItsFolder(path, reason)) return false;
    // Through the name given, as the page is written.
    return OpensForWriting(path, reason);
  }
  if (errno != ENOENT && errno != ENOTDIR) return RefuseWithSystemReason(reason);
  // Nothing there yet: the page will be made where the name leads.
  const std::string folder = kePlatform::FolderOf(target);
  struct stat folderInfo {};
  if (target != path && (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)))
    return Refuse(reason, "it is a symbolic link to " + Quoted(target) + ", whose folder does not exist");
  return CanCreateFileIn(folder, reason);
}

bool CanCreateFileIn(const std::string& folder, std::string* reason) {
  if (RefusedAsImmutable(folder, reason)) return false;
  // A file without a name: the system reclaims it when it is closed, and no
  // folder, whatever its attributes, keeps anything of it.
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  // Only a file system that cannot make such a file goes on to a name.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return RefuseWithSystemReason(reason);
  return CanCreateNamedFileIn(folder, reason);
}

bool CanCreateNamedFileIn(const std::string& folder, std::string* reason) {
  if (RefusedAsImmutable(folder, reason)) return false;
  if (kePlatform::FileAttributesOf(folder).appendOnly) {
    // Any name made here would stay for good: the permissions answer alone.
    if (access(folder.c_str(), W_OK | X_OK) != 0) return RefuseWithSystemReason(reason);
    return true;
  }
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::string probe = ProbeName(folder);
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return RefuseWithSystemReason(reason);
    close(fd);
    if (unlink(probe.c_str()) != 0)
      return Refuse(reason, "the file " + Quoted(probe) + " made to test its folder cannot be removed: " +
                                std::strerror(errno) + "; remove it by hand");
    return true;
  }
  return RefuseWithSystemReason(reason);
}
