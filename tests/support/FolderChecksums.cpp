/*
 * Walks a folder tree without following links and describes each entry by its kind: a file by its
 * size and a 64-bit FNV-1a checksum of its bytes, a link by its target, and folders and anything
 * else by name only. Entries are keyed by path relative to the root, so two walks compare entry by
 * entry.
 */
#include "FolderChecksums.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "TestFiles.h"

namespace {

// FNV-1a: enough to tell one content from another in a test's folder.
std::string Checksum(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  char text[17];
  // Sixteen hex digits plus the terminating zero fill text exactly.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

std::map<std::string, std::string> FolderChecksums(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      entries[name] = "link -> " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_directory(status)) {
      entries[name] = "folder";
    } else if (fs::is_regular_file(status)) {
      const std::string bytes = ReadWholeFile(entry.path().string());
      entries[name] = "file " + std::to_string(bytes.size()) + " " + Checksum(bytes);
    } else {
      entries[name] = "other";
    }
  }
  return entries;
}
