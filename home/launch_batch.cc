// The one rule of a command line that runs a batch file.
#include "home/launch_batch.h"

#include <strings.h>

#include <string>

bool NamesBatchFile(std::string_view commandLine) {
  std::string_view program = commandLine.substr(0, commandLine.find_first_of(" \t"));
  constexpr std::string_view BAT = ".bat";
  return program.size() >= BAT.size() &&
         strcasecmp(std::string(program.substr(program.size() - BAT.size())).c_str(), BAT.data()) == 0;
}
