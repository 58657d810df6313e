// The absolute directory of a program, found as the shell found the program, and the launcher's
// home: the directory of its files, beside the programs in a portable copy, per user otherwise.
#pragma once
#include <string>

// The directory of `programPath` (the path the program was started by) with a "/" at its end.
// A path without "/" is looked up through PATH as the shell would; the result is absolute.
std::string ProgramDirectory(const std::string& programPath);

enum HomeKind {
  HOME_BESIDE_PROGRAMS,   // a portable copy: the programs' directory is writable or holds QX3_MENU.CFG
  HOME_FROM_QX_HOME,      // $QX_HOME, which always wins
  HOME_PER_USER,          // ${XDG_CONFIG_HOME:-~/.config}/qxmenu/: a copy in a directory not writable
  HOME_INSTALLED,         // the same directory for a copy that cmake --install put there
};

struct LauncherHome {
  std::string directory;   // absolute, ending with "/"
  HomeKind kind = HOME_BESIDE_PROGRAMS;
};

// The file by which cmake --install marks the programs in `programDirectory` as installed (under
// the prefix's share directory).
std::string InstallMarkPath(const std::string& programDirectory);

// Where the launcher, qx and planedt started from `programDirectory` keep the launcher's files:
// $QX_HOME; per user for an installed copy (the install step's mark is found); beside the
// programs when their directory is writable or holds QX3_MENU.CFG; else per user. Only looks;
// nothing is created.
LauncherHome FindLauncherHome(const std::string& programDirectory);

// Creates a home that is not beside the programs, with its missing parents (mode 0700, as for
// a configuration directory). 0 when the directory is there afterwards, else the errno.
int CreateLauncherHome(const LauncherHome& home);

// For --help: the directory on one line, why it is the one in use on the next.
std::string DescribeLauncherHome(const LauncherHome& home);
