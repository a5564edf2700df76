// Where writing a path ends up, asked before two files are written side by
// side: a name reached through a symbolic link is written into the link's
// target (ResolveOutputPath), so two different names may lead to one file,
// also one that does not exist yet. Writing the second would destroy the
// first.
#pragma once

#include <string>

namespace kePlatform {

/// True when writing `a` and writing `b` would end in the same file: both
/// name the same existing file (another spelling, a symbolic or a hard link),
/// or, with their links followed, they lead to the same name in the same
/// folder, whether or not a file is there yet. False when a folder they lead
/// into does not exist.
bool IsSameWriteTarget(const std::string& a, const std::string& b);

}  // namespace kePlatform
