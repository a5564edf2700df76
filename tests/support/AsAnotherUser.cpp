/*
 * Runs checks in a forked child that has taken another user's identity, and carries the answers
 * back to the parent through a pipe, one line per path. It also lays out a sticky folder and an
 * open folder holding files of two owners, for checks that depend on who owns what.
 */
#include "AsAnotherUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "TestFiles.h"

std::vector<std::string> AnswersAs(uid_t uid, gid_t gid, const std::vector<std::string>& paths,
                                   const std::function<bool(const std::string&, std::string*)>& ask) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // Supplementary groups go first and the group before the user: once setuid drops root, the
    // child could no longer change either.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    std::string answers;
    for (const std::string& path : paths) {
      std::string reason;
      // A refusal with no reason becomes "refused", so it can still be told apart from an
      // acceptance, which writes an empty line.
      if (!ask(path, &reason)) answers += reason.empty() ? "refused" : reason;
      answers += '\n';
    }
    const bool sent = write(channel[1], answers.data(), answers.size()) == static_cast<ssize_t>(answers.size());
    _exit(sent ? 0 : 3);
  }
  close(channel[1]);
  std::string answers;
  char block[4096];
  // Reading until end of file only ends because the parent closed its own write end first;
  // otherwise read would never return 0.
  for (ssize_t got; (got = read(channel[0], block, sizeof block)) > 0;) answers.append(block, static_cast<size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that did not exit with 0 (identity not taken, or a short write) gives an empty result
  // instead of partial answers.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<std::string> lines;
  // Only text ended by a newline becomes a line. Each path wrote one, so a full answer has one
  // line per path.
  for (size_t from = 0, end; (end = answers.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(answers.substr(from, end - from));
  return lines;
}

bool MakeFilesInStickyAndOpenFolders(const TempDir& dir, const std::string& extension, const std::string& content,
                                     uid_t other, uid_t user, gid_t group) {
  // dir must be searchable by the other user, who reaches the folders through it from the child.
  if (chmod(dir.Path().c_str(), 0755) != 0) return false;
  for (const std::string name : {"sticky", "open"}) {
    if (mkdir(dir.File(name).c_str(), 0700) != 0) return false;
    if (chmod(dir.File(name).c_str(), name == "sticky" ? 01777 : 0777) != 0) return false;
  }
  for (const std::string stem : {"sticky/theirs", "sticky/mine", "open/theirs"}) {
    const std::string path = dir.File(stem + "." + extension);
    if (!WriteWholeFile(path, content) || chmod(path.c_str(), 0666) != 0) return false;
    // Stems containing "mine" go to `user`; the others go to `other`.
    if (chown(path.c_str(), stem.find("mine") == std::string::npos ? other : user, group) != 0) return false;
  }
  return true;
}
