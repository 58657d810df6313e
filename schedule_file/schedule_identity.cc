// The identity record, appended to and never rewritten: a line added whole by one write is the
// only change it ever sees, and the first line of a schedule's name is its identity.
#include "schedule_file/schedule_identity.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "machine/dos_text.h"
#include "system/sibling_path.h"

namespace {

constexpr size_t NAME_DIGITS = 32;

std::string RecordPath(const std::string& realPath) { return SiblingPath(realPath, SCHEDULE_IDENTITY_NAME); }

std::string_view FileName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsHexName(std::string_view text) {
  if (text.size() != NAME_DIGITS) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The first whole line of the record for the schedule named `fileName`; an empty name when none.
KeptIdentity FindIdentity(const std::string& record, std::string_view fileName) {
  std::string_view rest = record;
  for (size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (line.size() <= NAME_DIGITS + 1 || line[NAME_DIGITS] != ' ' || !IsHexName(line.substr(0, NAME_DIGITS))) continue;
    std::string_view madeAt = line.substr(NAME_DIGITS + 1);
    if (FileName(madeAt) == fileName) return KeptIdentity{std::string(line.substr(0, NAME_DIGITS)), std::string(madeAt)};
  }
  return KeptIdentity{};
}

KeptIdentity ReadIdentityOf(const std::string& realPath) {
  std::string record;
  if (!ReadFileBytes(RecordPath(realPath), record)) return KeptIdentity{};
  return FindIdentity(record, FileName(realPath));
}

// 32 hexadecimal digits of the system's random source; empty when it gives none.
std::string RandomName() {
  unsigned char bytes[NAME_DIGITS / 2];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return "";
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string name;
  for (unsigned char b : bytes) {
    name.push_back(DIGITS[b >> 4]);
    name.push_back(DIGITS[b & 15]);
  }
  return name;
}

// Appends the line of a new identity in one write, after a line end when a write cut short left
// the last line without one; true when it was written whole and is on the disk.
bool AppendIdentity(const std::string& realPath, const std::string& name) {
  int fd = open(RecordPath(realPath).c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::string line = name + " " + realPath + "\n";
  off_t size = lseek(fd, 0, SEEK_END);
  char last = '\n';
  if (size > 0 && pread(fd, &last, 1, size - 1) != 1) last = '\n';
  if (last != '\n') line.insert(0, "\n");
  bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
  return close(fd) == 0 && written;
}

}  // namespace

std::string ScheduleRealPath(const std::string& schedulePath) {
  std::error_code error;
  std::string real = std::filesystem::weakly_canonical(schedulePath, error).string();
  return error || real.empty() ? schedulePath : real;
}

KeptIdentity ReadScheduleIdentity(const std::string& schedulePath) { return ReadIdentityOf(ScheduleRealPath(schedulePath)); }

KeptIdentity MakeScheduleIdentity(const std::string& schedulePath) {
  std::string realPath = ScheduleRealPath(schedulePath);
  KeptIdentity kept = ReadIdentityOf(realPath);
  if (!kept.name.empty()) return kept;
  std::string name = RandomName();
  if (name.empty() || realPath.find('\n') != std::string::npos || !AppendIdentity(realPath, name)) return KeptIdentity{};
  // Another program may have written its line first: the first one stands.
  return ReadIdentityOf(realPath);
}
