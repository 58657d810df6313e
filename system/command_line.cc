// Reading the programs' command lines against their option tables.
#include "system/command_line.h"

#include <cstdio>

#ifndef QX_VERSION
#define QX_VERSION "unknown"
#endif

namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_USAGE = 2;

// The pointer leads into the program's own table, so it is good only while that table stands
// unchanged.
const OptionSpec* FindOption(const ProgramSpec& program, std::string_view name) {
  for (const OptionSpec& option : program.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

int UsageError(const ProgramSpec& program, const std::string& message) {
  std::string name(program.name);
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
               message.c_str(), name.c_str());
  return EXIT_USAGE;
}

}  // namespace

// The scan runs on past a match so that a repeated option's last value wins: after "--size=1
// --size=2" it gives "2". An option without a value gives a pointer to an empty string, so null
// alone means it was not given.
const std::string* CommandLine::Option(std::string_view name) const {
  const std::string* value = nullptr;
  for (const auto& [given, text] : options) {
    if (given == name) value = &text;
  }
  return value;
}

// The pointers borrow the strings of this object, which must outlive the result and stay
// unchanged. No null pointer ends the list; its size is the argc.
std::vector<const char*> CommandLine::ProgramAndOperands() const {
  std::vector<const char*> argv = {programPath.c_str()};
  for (const std::string& operand : operands) argv.push_back(operand.c_str());
  return argv;
}

int ReadCommandLine(const ProgramSpec& program, int argc, const char* const* argv, CommandLine& line) {
  line = CommandLine{};
  line.programPath = argc > 0 ? argv[0] : std::string(program.name);
  bool help = false, version = false, optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    // A lone "-" is too short to be an option and counts as an operand. Operands may stand between
    // options.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      line.operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word[1] != '-') return UsageError(program, "unknown option '" + std::string(word) + "'");
    size_t equals = word.find('=');
    // Only the first "=" splits the word: in "--file=a=b" it is at 6, so the name is the 4
    // characters from 2, "file", and the value is "a=b".
    std::string_view name = word.substr(2, equals == std::string_view::npos ? word.npos : equals - 2);
    const OptionSpec* option = FindOption(program, name);
    bool builtIn = name == "help" || name == "version";
    if (option == nullptr && !builtIn) {
      return UsageError(program, "unknown option '--" + std::string(name) + "'");
    }
    bool takesValue = option != nullptr && !option->valueName.empty();
    std::string value;
    if (equals != std::string_view::npos) {
      if (!takesValue) return UsageError(program, "option '--" + std::string(name) + "' takes no value");
      value = word.substr(equals + 1);
    } else if (takesValue) {
      if (i + 1 >= argc) {
        return UsageError(program, "option '--" + std::string(name) + "' needs a value " +
                                       std::string(option->valueName));
      }
      // The next word is the value whatever it looks like, even "--"; stepping `i` keeps the loop
      // from reading it again.
      value = argv[++i];
    }
    // Help and version are only noted here, so a wrong option later in the line still ends in the
    // usage error.
    if (builtIn) {
      help = help || name == "help";
      version = version || name == "version";
    } else {
      line.options.emplace_back(name, value);
    }
  }
  if (help) {
    std::fputs(program.help(line.programPath).c_str(), stdout);
    return EXIT_DONE;
  }
  if (version) {
    std::printf("%s %s\n", std::string(program.name).c_str(), QX_VERSION);
    return EXIT_DONE;
  }
  return RUN_PROGRAM;
}
