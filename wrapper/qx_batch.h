// How the wrapper qx runs QX3_TEMP.BAT: line by line as a DOS batch file would run, the programs
// through the POSIX shell, up to the "qx" line that starts the launcher again.
#pragma once
#include <functional>
#include <string>
#include <vector>

// What running a batch does to the world; the wrapper fills these, tests record them.
struct BatchActions {
  std::function<int(const std::string&)> changeDirectory;   // 0 when the directory was changed
  std::function<int(const std::string&)> runShell;          // runs a command line, its status
  std::function<void(const std::string&)> report;           // a message for the user
};

constexpr int BATCH_RESTART = 0;   // a "qx" line ended the batch
constexpr int BATCH_ENDED = 1;     // the batch ran out without one

// Runs `lines` in order. On BATCH_RESTART `restartArguments` holds the words after "qx".
int RunBatchLines(const std::vector<std::string>& lines, const BatchActions& actions,
                  std::vector<std::string>& restartArguments);
