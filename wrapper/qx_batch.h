// How the wrapper qx runs QX3_TEMP.BAT: its lines before the "qx" line become one POSIX shell
// script, so that variables, functions and the directory carry from one line to the next as they
// did in a DOS batch file; the "qx" line starts the launcher again.
#pragma once
#include <string>
#include <vector>

// How the batch ends: a "qx" line starts the launcher again, or the batch runs out without one.
enum class BatchEnd { RESTART, ENDED };

// Exit statuses of a script whose program was not started: found but not executable, and not
// found (also a directory that cannot be entered, where the program would have been looked for).
constexpr int BATCH_CANNOT_EXECUTE = 126;
constexpr int BATCH_NOT_STARTED = 127;

// The script of `lines` up to their "qx" line. "echo off" and drive lines do nothing; "cd DIR"
// enters DIR as written or stops the script with a message and BATCH_NOT_STARTED; "command /c X.BAT
// ARGS" runs X.BAT with /bin/sh; every other line is shell text as it stands, except one that holds
// a control character other than a tab, which stops the script with a message that shows the line
// with its controls as escapes, and BATCH_NOT_STARTED. When the batch has
// only one such line (the entry's own command line), a program word without "/" that no command
// of that name answers runs the executable file of that name in the directory. On RESTART
// `restartArguments` holds the words after "qx".
BatchEnd BuildBatchScript(const std::vector<std::string>& lines, std::string& script,
                     std::vector<std::string>& restartArguments);

