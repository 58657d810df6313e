// Whole-file writes through fsync, replacement of a file by rename, and appends that can be undone.
#include "system/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "system/file_identity.h"
#include "system/sibling_path.h"
#include "system/write_steps.h"

namespace {

std::string NameOf(const std::string& path) { return path.substr(DirectoryPart(path).size()); }

// Writes all of `bytes` at the file's offset; false on any failure.
bool WriteFully(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

// Writes the whole content from the start of the file, `length` bytes of it, and flushes the file
// to the disk; false on any failure.
bool WriteFromStart(int fd, const ContentWriter& write, off_t& length) {
  if (lseek(fd, 0, SEEK_SET) != 0) return false;
  if (!write([fd](std::string_view bytes) { return WriteFully(fd, bytes); })) return false;
  length = lseek(fd, 0, SEEK_CUR);
  return length >= 0 && fsync(fd) == 0;
}

// A new file at `path` that fails rather than open whatever already stands there, link or not.
int OpenNew(const std::string& path, mode_t mode) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Writes the whole content to the new file `fd` stands for at `path`, `length` bytes of it; a
// partly written file is removed again.
int WriteAndClose(int fd, const std::string& path, const ContentWriter& write, off_t& length) {
  if (fd < 0) return 1;
  WriteStep();
  bool ok = WriteFromStart(fd, write, length);
  ok = close(fd) == 0 && ok;
  if (ok) WriteStep();
  if (!ok) unlink(path.c_str());
  return ok ? 0 : 1;
}

// Flushes the directory that holds `path`, so that a rename in it is on the disk too.
int SyncDirectoryOf(const std::string& path) {
  int fd = open((DirectoryPart(path) + ".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 1;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok ? 0 : 1;
}

// The file the path names in the end, through every symbolic link; false for a dangling link, a
// loop of links or a missing file.
bool FinalTarget(const std::string& path, std::string& target) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return false;
  target = resolved;
  std::free(resolved);
  return true;
}

// Gives the temporary file the old file's owner and group where this process may (root editing
// another user's file), and its permission bits.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM) return false;
    // An ordinary user may still give it the group, when a member of it.
    if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) return false;
  }
  return fchmod(fd, old.st_mode & 07777) == 0;
}

// Beside a file overwritten in place: the complete new text while the overwrite runs, and the
// record of its length, written once the copy is whole, that tells the copy may be used.
std::string OverwriteCopyOf(const std::string& target) { return target + ".new~"; }
std::string OverwriteRecordOf(const std::string& target) { return target + ".len~"; }

// The name beside which an overwrite in place keeps its copy, on the file itself (an extended
// attribute), so that a writer through another of its names finds and completes it. Where the
// file system keeps no such attribute, only that name finds it.
constexpr char OVERWRITE_NAME_ATTRIBUTE[] = "user.qxmenu.overwrite";

void MarkOverwrite(int fd, const std::string& target) {
  std::string absolute = target.empty() || target[0] == '/' ? target : std::filesystem::absolute(target).string();
  fsetxattr(fd, OVERWRITE_NAME_ATTRIBUTE, absolute.data(), absolute.size(), 0);
}
void UnmarkOverwrite(const std::string& target) { removexattr(target.c_str(), OVERWRITE_NAME_ATTRIBUTE); }

// The other name of the file `target` beside which an overwrite of it was left, or empty.
std::string OverwriteNameOf(const std::string& target) {
  char name[4096];
  ssize_t length = getxattr(target.c_str(), OVERWRITE_NAME_ATTRIBUTE, name, sizeof name);
  if (length <= 0) return "";
  std::string other(name, static_cast<size_t>(length));
  struct stat mine {}, theirs {};
  // Only another name of this very file counts; a stale mark goes.
  if (other == target || stat(target.c_str(), &mine) != 0 || stat(other.c_str(), &theirs) != 0 ||
      mine.st_dev != theirs.st_dev || mine.st_ino != theirs.st_ino) {
    if (other != target) UnmarkOverwrite(target);
    return "";
  }
  return other;
}

// Copies `count` bytes from `source` to `fd` at their offsets; false on any failure.
bool CopyBytes(int source, int fd, off_t count) {
  char buffer[64 * 1024];
  while (count > 0) {
    ssize_t got = read(source, buffer, static_cast<size_t>(std::min<off_t>(count, sizeof buffer)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || !WriteFully(fd, std::string_view(buffer, static_cast<size_t>(got)))) return false;
    count -= got;
  }
  return true;
}

// Copies the first `length` bytes of the file `copy` over the file `fd` stands for, cuts that
// file to the length and flushes it to the disk; false on any failure. It goes over in two
// halves, a step between them, as a kill in the middle of a long write leaves it.
bool OverwriteFromCopy(int fd, const std::string& copy, off_t length) {
  int source = open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (source < 0) return false;
  bool ok = lseek(fd, 0, SEEK_SET) == 0 && CopyBytes(source, fd, length / 2) && fsync(fd) == 0;
  if (ok) WriteStep();
  ok = ok && CopyBytes(source, fd, length - length / 2) && ftruncate(fd, length) == 0 && fsync(fd) == 0;
  close(source);
  if (ok) WriteStep();
  return ok;
}

// The length the record beside `target` holds, -1 when there is none or it was cut short (it was
// then written before the overwrite began).
off_t RecordedLength(const std::string& target) {
  int fd = open(OverwriteRecordOf(target).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[32] = {};
  ssize_t count = read(fd, text, sizeof text - 1);
  close(fd);
  if (count < 3 || text[count - 2] != '\r' || text[count - 1] != '\n') return -1;
  char* end = nullptr;
  long long length = std::strtoll(text, &end, 10);
  return end == text + count - 2 && length >= 0 ? static_cast<off_t>(length) : -1;
}

// A file with more than one name: a rename would leave the others with the old text, so the file
// itself is overwritten. The complete copy is kept beside it under a name the clean-up of
// temporaries keeps, with the record of its length, until the file is whole again, so that a kill
// in between leaves what the next writer under the lock completes. Space for the new length is
// taken before the first byte changes where the file system can, so a full disk stops it there.
// Should the overwrite still fail, the copy is renamed into the place, so the name holds the new
// text whole (the other names then keep the old one).
int OverwriteLinkedFile(int fd, const std::string& target, const std::string& temporary, off_t length) {
  std::string copy = OverwriteCopyOf(target);
  if (std::rename(temporary.c_str(), copy.c_str()) != 0) {
    unlink(temporary.c_str());
    return 1;
  }
  SyncDirectoryOf(copy);
  WriteStep();
  MarkOverwrite(fd, target);
  if (WriteWholeFile(OverwriteRecordOf(target), std::to_string(length) + "\r\n") != 0) {
    RemoveFlushed(copy);
    UnmarkOverwrite(target);
    return 1;
  }
  SyncDirectoryOf(copy);
  // Only now: taking the space gives the file a new modification time, and a move's journal must
  // see the file unchanged as long as the overwrite may still be dropped.
  if (length > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP) {
    RemoveFlushed(OverwriteRecordOf(target));
    RemoveFlushed(copy);
    UnmarkOverwrite(target);
    return 1;
  }
  if (OverwriteFromCopy(fd, copy, length)) {
    UnmarkOverwrite(target);
    RemoveFlushed(OverwriteRecordOf(target));
    RemoveFlushed(copy);
    return 0;
  }
  if (std::rename(copy.c_str(), target.c_str()) != 0) return 1;
  RemoveFlushed(OverwriteRecordOf(target));
  SyncDirectoryOf(target);
  return 0;
}

}  // namespace

ContentWriter WriterOf(const std::string& content) {
  return [&content](const ContentPut& put) { return put(content); };
}

int CreateExclusive(const std::string& path, mode_t mode) {
  // A file a crash left, or a link planted at the name, goes first; a directory there stays and
  // makes the create fail.
  unlink(path.c_str());
  return OpenNew(path, mode);
}

int WriteWholeFile(const std::string& path, const std::string& content) {
  off_t length = 0;
  return WriteAndClose(CreateExclusive(path, 0666), path, WriterOf(content), length);
}

int WriteNewFile(const std::string& path, const std::string& content, mode_t mode) {
  off_t length = 0;
  return WriteAndClose(OpenNew(path, mode), path, WriterOf(content), length);
}

namespace {

enum TemporaryName { TEMPORARY_BY_NAME, TEMPORARY_UNIQUE };

// The replacement through a temporary file in the final target's directory, named `temporary`
// (anything standing there goes first) or `temporary` and six characters of its own.
int ReplaceThrough(const std::string& path, const std::string& temporary, TemporaryName naming,
                   const ContentWriter& write) {
  std::string target;
  if (!FinalTarget(path, target)) return 1;
  // The rename needs only the directory's permission; the file's own protection is asked here.
  int original = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  if (original < 0 || fstat(original, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (original >= 0) close(original);
    return 1;
  }
  std::string part = DirectoryPart(target) + NameOf(temporary);
  int fd = -1;
  if (naming == TEMPORARY_BY_NAME) fd = CreateExclusive(part, 0600);
  if (naming == TEMPORARY_UNIQUE) {
    part += "XXXXXX";
    // mkostemp() makes it with O_EXCL, so a link standing at the name it picks is never followed.
    fd = mkostemp(part.data(), O_CLOEXEC | O_NOFOLLOW);
  }
  bool ok = fd >= 0 && TakeOwnerAndMode(fd, info);
  if (fd >= 0 && !ok) {
    close(fd);
    unlink(part.c_str());
  }
  off_t length = 0;
  // A failed write has removed its temporary already; errno stays that of the write, for the
  // message that says why.
  if (!ok || WriteAndClose(fd, part, write, length) != 0) {
    int error = errno;
    close(original);
    errno = error;
    return 1;
  }
  if (info.st_nlink > 1) {
    int result = OverwriteLinkedFile(original, target, part, length);
    close(original);
    return result;
  }
  close(original);
  if (std::rename(part.c_str(), target.c_str()) != 0) {
    unlink(part.c_str());
    return 1;
  }
  WriteStep();
  // The new file is in place whatever the directory's flush gives; it only makes the rename last.
  SyncDirectoryOf(target);
  return 0;
}

}  // namespace

int ReplaceWholeFile(const std::string& path, const std::string& temporary, const std::string& content) {
  return ReplaceThrough(path, temporary, TEMPORARY_BY_NAME, WriterOf(content));
}

int ReplaceThroughUniqueTemporary(const std::string& path, const std::string& prefix, const std::string& content) {
  return ReplaceThrough(path, prefix, TEMPORARY_UNIQUE, WriterOf(content));
}

int ReplaceThroughUniqueTemporaryWith(const std::string& path, const std::string& prefix, const ContentWriter& write) {
  return ReplaceThrough(path, prefix, TEMPORARY_UNIQUE, write);
}

namespace {

// CompleteUnfinishedOverwrite for the copy and record beside the name `target`.
int CompleteOverwriteBeside(const std::string& target) {
  std::string copy = OverwriteCopyOf(target);
  if (!NameTaken(OverwriteRecordOf(target))) {
    // The copy alone: the overwrite had not begun, the file still holds its old text whole.
    if (NameTaken(copy)) RemoveFlushed(copy);
    UnmarkOverwrite(target);
    return 0;
  }
  off_t length = RecordedLength(target);
  struct stat info {};
  bool copyThere = lstat(copy.c_str(), &info) == 0;
  // A copy that is not the one recorded is not used, nor the file touched; both wait for a look.
  if (length >= 0 && copyThere && (!S_ISREG(info.st_mode) || info.st_size != length)) return 1;
  // Without its copy the record outlived a copy renamed into the place: the file is whole.
  if (length >= 0 && copyThere) {
    int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    bool done = fd >= 0 && OverwriteFromCopy(fd, copy, length);
    if (fd >= 0) close(fd);
    if (!done) return 1;
  }
  UnmarkOverwrite(target);
  // A record cut short was written before the overwrite began; it and the copy go.
  RemoveFlushed(OverwriteRecordOf(target));
  if (NameTaken(copy)) RemoveFlushed(copy);
  return 0;
}

}  // namespace

int CompleteUnfinishedOverwrite(const std::string& path) {
  std::string target;
  if (!FinalTarget(path, target)) return 0;
  // An overwrite left through another name of the file is completed first, from its copy there.
  std::string other = OverwriteNameOf(target);
  if (!other.empty() && CompleteOverwriteBeside(other) != 0) return 1;
  return CompleteOverwriteBeside(target);
}

bool OverwriteUnfinished(const std::string& path) {
  std::string target;
  return FinalTarget(path, target) && (NameTaken(OverwriteRecordOf(target)) || NameTaken(OverwriteCopyOf(target)) ||
                                       !OverwriteNameOf(target).empty());
}

void RemoveLeftOverTemporaries(const std::string& path, const std::string& prefix) {
  std::string target;
  if (!FinalTarget(path, target)) return;
  std::string directory = DirectoryPart(target);
  std::string namePrefix = NameOf(prefix);
  DIR* listing = opendir((directory + ".").c_str());
  if (listing == nullptr) return;
  while (const struct dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name.compare(0, namePrefix.size(), namePrefix) != 0) continue;
    // Only files and links go: a directory of that name is not one of ours.
    struct stat info {};
    std::string left = directory + name;
    if (left != target && lstat(left.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(left.c_str());
  }
  closedir(listing);
}

int RemoveFlushed(const std::string& path) {
  if (unlink(path.c_str()) != 0) return 1;
  WriteStep();
  SyncDirectoryOf(path);
  return 0;
}

int AppendFlushed(const std::string& path, const std::string& content, long& lengthBefore, mode_t mode) {
  lengthBefore = -1;
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  // Made only where nothing stands: O_EXCL fails on a link that leads nowhere.
  if (fd < 0 && errno == ENOENT) fd = OpenNew(path, mode);
  if (fd < 0) return 1;
  off_t end = lseek(fd, 0, SEEK_END);
  lengthBefore = end;
  // In two halves, the first handed to the system before the second: a stop between them leaves
  // the torn append that a kill during a long write leaves.
  size_t half = content.size() / 2;
  std::string_view text(content);
  bool ok = end >= 0 && WriteFully(fd, text.substr(0, half));
  if (ok) WriteStep();
  ok = ok && WriteFully(fd, text.substr(half)) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) WriteStep();
  return ok ? 0 : 1;
}

mode_t PermissionBitsOf(const std::string& path, mode_t otherwise) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : otherwise;
}

int TruncateBack(const std::string& path, long length) {
  if (length < 0) return 1;
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  bool ok = ftruncate(fd, length) == 0 && fsync(fd) == 0;
  close(fd);
  return ok ? 0 : 1;
}
