// Whether a file could be written, asked without changing anything: an
// existing file keeps every byte (an older output or page must stay until
// the run has something to replace it with), and nothing is left where there
// was nothing. Whether a new file can be made in a folder is asked by making
// one without a name, which the system reclaims; only on a file system that
// cannot make such a file is a hidden name, ".ostrel-check-" and 16 hex
// digits, made and removed again at once, and never in a folder that lets
// files be created but not removed (chattr +a), which would keep it for good.
//
// A name reached through a symbolic link is asked about where the link
// leads, as it is written there.
#pragma once

#include <string>

/// True when `path` can be opened for writing: an existing file is opened
/// without truncation and closed untouched; for a missing one, a file can be
/// made in the folder it would go to (CanCreateFileIn).
[[nodiscard]] bool CanOpenForWriting(const std::string& path);

/// True when a file written whole at `path` (as the HTML page is) may take
/// its place: nothing is there yet and a file can be made in its folder, or
/// a regular file that its owner left writable, that this process may
/// replace in its folder (MayReplaceInItsFolder) and that can be opened for
/// writing. Else false with `reason`, words that follow "cannot be written: "
/// ("it is a folder", "it is read-only", "it is a symbolic link to ...,
/// whose folder does not exist", the system's reason). Nothing is changed. A
/// read-only file is refused whoever asks: the superuser could write it, but
/// its owner protected it.
[[nodiscard]] bool CanReplaceFile(const std::string& path, std::string* reason);

/// The output's rule for a file in a sticky folder (a shared /tmp), asked of
/// any file an encode replaces, from the same platform check as the output's
/// (kePlatform::StickyFolderKeepsFromReplacing): only the file's owner, the
/// folder's owner and the superuser may replace it there, whatever its mode
/// bits say. (Where
/// fs.protected_regular is on, the system refuses anyone else even to open
/// it for writing with creation, as a page is written.) False for another
/// user's file there, with `reason` as for CanReplaceFile ("it belongs to
/// "daemon" and its folder "/tmp" is sticky (...)"); true for a file this
/// process may replace, one not there yet and one in any other folder.
[[nodiscard]] bool MayReplaceInItsFolder(const std::string& path, std::string* reason);

/// True when a new file could be made in `folder`, found without naming one:
/// the folder's attributes first (an immutable folder takes nothing), then a
/// file without a name made there and closed, which the system reclaims.
/// Where the file system cannot make one, CanCreateNamedFileIn answers. Else
/// false with `reason`, as for CanReplaceFile.
[[nodiscard]] bool CanCreateFileIn(const std::string& folder, std::string* reason);

/// CanCreateFileIn's answer where files cannot be made without a name: in a
/// folder that would keep a name for good (append-only), the folder's
/// permissions alone decide; elsewhere a hidden name is made and removed,
/// and a name that cannot be removed again is a refusal that names it.
[[nodiscard]] bool CanCreateNamedFileIn(const std::string& folder, std::string* reason);
