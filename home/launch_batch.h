// The line forms of QX3_TEMP.BAT: what the launcher writes and qx reads, defined once for both.
#pragma once
#include <string_view>

inline constexpr std::string_view ECHO_OFF_LINE = "echo off";   // the first line; means nothing to qx
inline constexpr std::string_view CD_WORD = "cd";               // "cd DIRECTORY"
// "command /c FILE.BAT ARGUMENTS": the entry's program is a batch file.
inline constexpr std::string_view COMMAND_WORD = "command";
inline constexpr std::string_view COMMAND_RUN_SWITCH = "/c";
// "qx PAGE ENTRY [MODE]", the last line: the launcher started again where it was.
inline constexpr std::string_view RESTART_WORD = "qx";

// Whether a command line runs a batch file: its first word ends in ".bat", in any case. The
// launcher writes such a line after "command /c", and qx runs its file as a script.
bool NamesBatchFile(std::string_view commandLine);
