#include "keWriteTarget.h"

#include <sys/stat.h>

#include "keFileKind.h"
#include "kePath.h"
#include "keUnnamedFile.h"

namespace kePlatform {

bool IsSameWriteTarget(const std::string& a, const std::string& b) {
  if (IsSameFile(a, b)) return true;
  const std::string targetA = ResolveOutputPath(a);
  const std::string targetB = ResolveOutputPath(b);
  if (FileNameOf(targetA) != FileNameOf(targetB)) return false;
  // The folders compared as files, not as texts: "d/./x" and a link to "d"
  // are the same folder.
  return IsSameFile(FolderOf(targetA), FolderOf(targetB));
}

}  // namespace kePlatform
