// The choice of the schedule cache's directory: the home first, then the user's private places.
#include "launcher/cache_place.h"

#include <cstdlib>

#include "home/home_files.h"
#include "system/file_identity.h"
#include "system/private_directory.h"

namespace {

// The user's own places for a home's cache: the runtime directory (kept in memory, cleared at
// logout), then a private temporary directory.
std::string RuntimeBase() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && runtime[0] == '/' ? std::string(runtime) + "/qxmenu" : "";
}

std::string TemporaryBase() {
  const char* temporary = std::getenv("TMPDIR");
  std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
  return base + "/qxmenu-" + std::to_string(CurrentUserId());
}

}  // namespace

std::string ScheduleCacheDirectory(const std::string& home) {
  if (DirectoryWritable(home)) return home;
  FileIdentity identity = IdentityOfPath(home);
  if (!identity.known) return home;
  // Two homes never share a folder: each is named after its own directory.
  std::string folder = std::to_string(identity.device) + "-" + std::to_string(identity.inode);
  for (const std::string& base : {RuntimeBase(), TemporaryBase()}) {
    if (!base.empty() && MakePrivateDirectory(base) && MakePrivateDirectory(base + "/" + folder))
      return base + "/" + folder + "/";
  }
  return home;
}

std::string ScheduleCachePath(const std::string& home) { return ScheduleCacheDirectory(home) + SCHEDULE_CACHE_FILE; }

bool ScheduleCacheCanBeKept(const std::string& home) { return DirectoryWritable(ScheduleCacheDirectory(home)); }
