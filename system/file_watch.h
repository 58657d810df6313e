// A watch on one file through inotify, so that a program learns of another's write without
// looking at the file every second: its directory (a new file renamed over the name, as every
// whole replacement does) and the file itself (written in place, also through a link).
#pragma once
#include <string>

struct FileWatch {
  int fd = -1;          // the inotify descriptor, to wait on with the program's input; -1 none
  std::string path;
  std::string name;     // the last part of the path, as the directory's events name it
  int fileWatch = -1;
};

// False when no watch can be had (no inotify, no directory): the caller looks each time then.
bool StartFileWatch(FileWatch& watch, const std::string& path);
// Takes the events that came (without waiting); true when any concerns the file. The watch then
// follows the file that now stands at the name.
bool TakeFileWatchEvents(FileWatch& watch);
void StopFileWatch(FileWatch& watch);
