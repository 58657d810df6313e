// The programs' command lines read the Unix way: long options from a table of each program,
// "--" ending the options, the rest as operands; --help and --version answered for all three.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One option of a program besides --help and --version, written "--name" or, with a value,
// "--name VALUE" or "--name=VALUE".
struct OptionSpec {
  std::string_view name;        // without the "--"
  std::string_view valueName;   // "FILE" and the like; empty when the option takes no value
};

// What a program tells the reader of its command line.
struct ProgramSpec {
  std::string_view name;                 // as in messages: "planedt"
  std::vector<OptionSpec> options;
  std::string (*help)(const std::string& programPath);   // the whole --help text
};

struct CommandLine {
  std::string programPath;                                    // argv[0]
  std::vector<std::pair<std::string, std::string>> options;   // name and value, in order given
  std::vector<std::string> operands;

  // The value of the option `name` given last, or nullptr when it was not given.
  const std::string* Option(std::string_view name) const;
  // The program path followed by the operands, as argc/argv for code that takes them so.
  std::vector<const char*> ProgramAndOperands() const;
};

// What a program's run gives back: its exit status, and a message for standard error that must
// wait until the program has given the terminal back (empty for none).
struct ProgramEnd {
  int exitCode;
  std::string message;
};

constexpr int RUN_PROGRAM = -1;   // the program is to do its work with the command line read

// Reads argv. RUN_PROGRAM with `line` filled; otherwise the exit code to end with at once: 0
// after --help or --version printed their text on standard output, 2 after an unknown option or
// a missing value was reported on standard error. Nothing but the output is touched.
int ReadCommandLine(const ProgramSpec& program, int argc, const char* const* argv, CommandLine& line);
