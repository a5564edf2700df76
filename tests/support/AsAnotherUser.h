// Asking a check as another user would: in a child process that takes that
// user's identity, so that the system's own rules for them (a sticky folder,
// fs.protected_regular) apply. Needs root.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class TempDir;

/// What `ask` answers for each path as user `uid` of group `gid` gets it: ""
/// where it accepts, its reason ("refused" when it gives none) where it
/// refuses; empty when the child could not take the identity or answer.
std::vector<std::string> AnswersAs(uid_t uid, gid_t gid, const std::vector<std::string>& paths,
                                   const std::function<bool(const std::string&, std::string*)>& ask);

/// In `dir` (made 0755): a sticky folder "sticky" (01777, as a shared /tmp)
/// and a plain one "open" (0777), holding "sticky/theirs.EXT" and
/// "open/theirs.EXT" of user `other` and "sticky/mine.EXT" of `user`, each
/// 0666 with `content`, all of group `group`. False when a step fails.
bool MakeFilesInStickyAndOpenFolders(const TempDir& dir, const std::string& extension, const std::string& content,
                                     uid_t other, uid_t user, gid_t group);
