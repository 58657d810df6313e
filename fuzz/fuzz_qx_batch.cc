// Fuzzes the wrapper's batch runner on random batches of directory, drive, "echo off" and "qx"
// lines: the script is valid shell that enters exactly the directories of the cd lines before the
// "qx" line, each as written whatever its bytes, and the restart hands on the words of that line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/temp_dir.h"
#include "wrapper/qx_batch.h"

namespace {

const char* const KINDS[] = {"cd ", "CD\t", "@cd ", "echo off", "@ECHO OFF", "B:", "qx "};

std::string Trimmed(std::string text) {
  text = text.substr(0, text.find('\0'));
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Runs the script with a cd that only writes the path it is given; the paths, NUL-separated.
std::string EnteredDirectories(const std::string& script) {
  static TempDir directory("fuzz-qx-batch");
  directory.Write("script", "cd() { printf '%s\\0' \"$3\"; }\n" + script);
  FILE* shell = popen(("/bin/sh " + directory.File("script") + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, shell)) > 0) output.append(buffer, got);
  int status = pclose(shell);
  if (status != 0) std::abort();   // a syntax error, or a line that ran something
  return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines, payloads;
  std::string expected;
  bool restarted = false;
  std::vector<std::string> restartWords;
  size_t i = 0;
  while (i < size) {
    int kind = data[i++] % (sizeof KINDS / sizeof KINDS[0]);
    std::string payload;
    while (i < size && data[i] != '\n') payload += static_cast<char>(data[i++]);
    ++i;
    std::string line = KINDS[kind];
    if (kind <= 2 || kind == 6) line += payload;
    lines.push_back(line);
    std::string directory = Trimmed(payload);
    if (kind <= 2 && !restarted && !directory.empty())
      expected += (directory[0] == '/' ? directory : "./" + directory) + '\0';
    if (kind == 6 && !restarted) {
      restarted = true;
      std::string words = Trimmed(payload);
      size_t at = 0;
      while (at < words.size()) {
        size_t blank = words.find_first_of(" \t", at);
        if (blank == std::string::npos) blank = words.size();
        if (blank > at) restartWords.push_back(words.substr(at, blank - at));
        at = blank + 1;
      }
    }
  }
  std::string script;
  std::vector<std::string> restart;
  BatchEnd result = BuildBatchScript(lines, script, restart);
  if (result != (restarted ? BatchEnd::RESTART : BatchEnd::ENDED)) std::abort();
  if (restarted && restart != restartWords) std::abort();
  if (EnteredDirectories(script) != expected) std::abort();
  return 0;
}
