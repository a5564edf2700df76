// Everything a folder holds, for tests that show a refusal changed nothing:
// every file's size and checksum, every link's target, every folder below.
#pragma once

#include <map>
#include <string>

/// Path relative to `dir` -> "file <size> <checksum>", "link -> <target>",
/// "folder" or "other", for everything below `dir` (links not followed).
std::map<std::string, std::string> FolderChecksums(const std::string& dir);
