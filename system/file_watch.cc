// inotify watches on a file's directory and on the file, renewed after each change.
#include "system/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace {

// Watches a file by two inotify watches on one non-blocking descriptor: the directory's reports
// changes by name, the file's own reports writes in place. Draining the events sets the file's
// watch again whenever one concerned it.
constexpr uint32_t DIRECTORY_EVENTS = IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_ATTRIB;
constexpr uint32_t FILE_EVENTS = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

void WatchTheFile(FileWatch& watch) {
  // A watch stays with the inode, so after a rename over the name the old one would follow the
  // replaced file.
  if (watch.fileWatch >= 0) inotify_rm_watch(watch.fd, watch.fileWatch);
  watch.fileWatch = inotify_add_watch(watch.fd, watch.path.c_str(), FILE_EVENTS);
}

}  // namespace

bool StartFileWatch(FileWatch& watch, const std::string& path) {
  StopFileWatch(watch);
  size_t slash = path.rfind('/');
  // The slash stays, so "/a" gives directory "/" and name "a".
  std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  watch.path = path;
  watch.name = slash == std::string::npos ? path : path.substr(slash + 1);
  watch.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch.fd < 0) return false;
  if (inotify_add_watch(watch.fd, directory.c_str(), DIRECTORY_EVENTS) < 0) {
    StopFileWatch(watch);
    return false;
  }
  WatchTheFile(watch);
  return true;
}

bool TakeFileWatchEvents(FileWatch& watch) {
  alignas(struct inotify_event) char buffer[4096];
  bool concerned = false;
  ssize_t length;
  while ((length = read(watch.fd, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      bool ofFile = event->wd == watch.fileWatch;
      bool ofName = event->len > 0 && std::strcmp(event->name, watch.name.c_str()) == 0;
      // After a queue overflow events are lost, so a change is assumed.
      if (ofFile || ofName || (event->mask & IN_Q_OVERFLOW) != 0) concerned = true;
      // Records vary in size: `len` counts the name with its padding.
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
  }
  if (concerned) WatchTheFile(watch);
  return concerned;
}

void StopFileWatch(FileWatch& watch) {
  if (watch.fd >= 0) close(watch.fd);
  // Back to -1, so a second stop closes nothing.
  watch = FileWatch{};
}
