// Fuzzes the wrapper's batch runner on random lines: it runs nothing that is not in the batch,
// never more than one action a line, and hands on only words of the batch as restart arguments.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "wrapper/qx_batch.h"

namespace {

bool InSomeLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<std::string> done;
  BatchActions actions;
  actions.changeDirectory = [&](const std::string& dir) {
    done.push_back(dir);
    return static_cast<int>(dir.size() % 2);
  };
  actions.runShell = [&](const std::string& command) {
    done.push_back(command);
    return 0;
  };
  actions.report = [](const std::string&) {};
  std::vector<std::string> restart;
  int result = RunBatchLines(lines, actions, restart);
  if (result != BATCH_RESTART && result != BATCH_ENDED) std::abort();
  if (done.size() > lines.size()) std::abort();
  for (const std::string& action : done)
    if (!InSomeLine(lines, action)) std::abort();
  for (const std::string& word : restart)
    if (!InSomeLine(lines, word)) std::abort();
  return 0;
}
