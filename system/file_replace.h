// Writing files so that they are either complete on disk or not changed: flushed to the disk
// before they count, put in the place of an old file only by a rename once whole, and grown by an
// append that can be taken back.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

// Opens a new file at `path` for writing (permission bits `mode` less the umask) that is never
// reached through a link: whatever stands at that name (a file, a link planted there) is removed
// first, and the create fails rather than follow or reuse anything that appears meanwhile. The
// descriptor, or -1 (also when a directory stands there).
int CreateExclusive(const std::string& path, mode_t mode);

// Writes `content` as a new file at `path`, put in the place of any file or link of that name,
// flushed to the disk; 0 ok, 1 failed (a partly written file is removed again).
int WriteWholeFile(const std::string& path, const std::string& content);
// The same for a name that must not exist yet: anything standing there (a dangling link
// included) is kept and the write fails. The file gets permission bits `mode` less the umask.
int WriteNewFile(const std::string& path, const std::string& content, mode_t mode = 0666);

// Puts `content` in the place of the existing file `path` names in the end (through any symbolic
// links, which stay links), written first to `temporary`'s file name in that file's directory and
// renamed over it once complete, with the old file's owner and group where this process may set
// them and its permission bits, the rename itself flushed with the directory. A file with more
// than one hard link is overwritten in place once the complete copy is on the disk, so every name
// keeps showing it. A file the user may not write, a dangling link or a loop of links is left
// alone. 0 ok, 1 failed (the file exactly as it was, the temporary gone). A kill during the
// overwrite in place leaves the complete copy and the record of its length beside the file
// ("NAME.new~", "NAME.len~"), which CompleteUnfinishedOverwrite puts right.
int ReplaceWholeFile(const std::string& path, const std::string& temporary, const std::string& content);

// The same through a temporary file of a name no other has, `prefix`'s name and six more
// characters, created anew and never through a symbolic link, so two writers never share one.
// When the temporary file cannot be written, errno says why (a full disk, the file size limit).
int ReplaceThroughUniqueTemporary(const std::string& path, const std::string& prefix, const std::string& content);

// A content too large to build first is handed over piece by piece: the writer gives every piece,
// in order, to `put`, which is false once a write failed; the writer is false when it was.
using ContentPut = std::function<bool(std::string_view)>;
using ContentWriter = std::function<bool(const ContentPut& put)>;
// The writer of `content`, which must outlive it.
ContentWriter WriterOf(const std::string& content);
// ReplaceThroughUniqueTemporary with the content from a writer.
int ReplaceThroughUniqueTemporaryWith(const std::string& path, const std::string& prefix, const ContentWriter& write);

// Under the lock all writers of `path` hold, before anything else reads or writes it: an overwrite
// in place that a kill cut short is completed from the copy beside the file, and a copy whose
// overwrite had not begun is removed. 0 when nothing is left unfinished, 1 when it could not be
// completed (copy and record then stay for the next try, and the file must not be written).
int CompleteUnfinishedOverwrite(const std::string& path);
// Whether such a copy or record is beside the file `path` names: for a reader under a shared lock,
// which then takes the lock alone to complete it.
bool OverwriteUnfinished(const std::string& path);

// Removes the files and links beside the file `path` names in the end whose names start with
// `prefix`'s name: the temporaries of writers that were killed (never that file itself, nor a
// directory). Only for a writer that holds the lock under which all of them write.
void RemoveLeftOverTemporaries(const std::string& path, const std::string& prefix);

// Removes the file, the removal flushed with the directory; 0 ok, 1 failed.
int RemoveFlushed(const std::string& path);

// Appends `content` to `path` and flushes it to the disk; 0 ok, 1 failed. A file a link leads to
// is appended to; a missing one is created with permission bits `mode` less the umask, but a
// link that leads nowhere is a failed append that creates nothing. `lengthBefore` receives the
// file's length before the append (-1 when it could not be opened), to take the append back with.
int AppendFlushed(const std::string& path, const std::string& content, long& lengthBefore, mode_t mode = 0666);

// The permission bits of the file `path` names, for a file made from it (its archive, its
// cache); `otherwise` when it cannot be looked at.
mode_t PermissionBitsOf(const std::string& path, mode_t otherwise = 0666);

// Cuts the file back to `length`, as it was before an append, on the disk; 0 ok, 1 failed (also
// for -1).
int TruncateBack(const std::string& path, long length);
